#include "trails/TrailLayer.h"

TrailLayer::TrailLayer() {
    scale = 1.0f;
    fixedCamera = 0.0f;
    camX = 0.0f;
    camY = 0.0f;
    glyphOverride = -1.0f;
    root = new TrailNode(40, 25, 0.0f, 1.0f, 0.0f, 8.0f, 1);
}

TrailLayer::~TrailLayer() {
    deleteTree(root);
    root = nullptr;
}

// Settings outside the int range (or NaN) mean no override rather than an undefined cast.
static int glyphSetting(float value) {
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return -1;
    return static_cast<int>(value);
}

void TrailLayer::update(float time) {
    clear(0);
    root->update(time);
    // The drawing addresses an 80x50 grid; a layer resized by someone else gets none.
    if (width != screenWidth || height != screenHeight) return;
    const int glyph = glyphSetting(glyphOverride);
    if (fixedCamera == 0.0f) {
        root->drawFollow(cells, scale, glyph);
    } else {
        root->draw(cells, camX, camY, scale, glyph);
    }
}
