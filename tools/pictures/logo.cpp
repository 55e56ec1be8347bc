// The group's logo, ZOLK: four fat letters filling the screen. The show recolours it and
// reveals it cell by cell, so it speaks only through its glyphs: solid faces, chrome
// stripes widening towards the foot, a shaded drop shadow and a light-shade ground.
#include <cmath>

#include "tools/pictures/pictures.h"

namespace {

// A rounded box, |u|^4 + |v|^4 <= 1.
Shape roundBox(double cx, double cy, double rx, double ry) {
    return [=](double x, double y) {
        const double u = (x - cx) / rx, v = (y - cy) / ry;
        return u * u * u * u + v * v * v * v <= 1.0;
    };
}

const double top = 4.0, bottom = 44.0, bar = 7.0, stem = 6.5;

Shape letterZ(double x0) {
    return either({rectShape(x0, top, x0 + 17, top + bar), rectShape(x0, bottom - bar, x0 + 17, bottom),
                   polygonShape({x0 + 10.5, top + bar, x0 + 17, top + bar, x0 + 6.5, bottom - bar, x0, bottom - bar})});
}

Shape letterO(double x0) {
    return minus(roundBox(x0 + 8.5, (top + bottom) / 2, 8.5, (bottom - top) / 2),
                 roundBox(x0 + 8.5, (top + bottom) / 2, 2.6, (bottom - top) / 2 - bar));
}

Shape letterL(double x0) {
    return either({rectShape(x0, top, x0 + stem, bottom), rectShape(x0, bottom - bar, x0 + 16, bottom)});
}

Shape letterK(double x0) {
    const double mid = (top + bottom) / 2;
    return either({rectShape(x0, top, x0 + stem, bottom),
                   polygonShape({x0 + stem, mid - 4, x0 + 10.5, top, x0 + 17, top, x0 + stem, mid + 3.5}),
                   polygonShape({x0 + stem + 2, mid - 1.5, x0 + 17, bottom, x0 + 10.5, bottom, x0 + stem, mid + 3.5})});
}

}  // namespace

Art makeLogo() {
    const Shape letters = either({letterZ(2.5), letterO(22), letterL(42), letterK(60.5)});
    const Shape shadow = minus(shifted(letters, 1.5, 1.0), letters);
    const Shape halo = grown(either({letters, shadow}), 1.0);
    const double horizon = top + (bottom - top) * 0.45;

    Art art;
    // Ground: light shade on every other row, kept clear of the letters by a margin.
    for (int y = 1; y < 49; y += 2)
        for (int x = 1; x < 79; ++x)
            if (!halo(x + 0.5, y + 0.5)) art.put(x, y, lightShade, 0x0F);
    art.shadeCells(shadow, white, black, 2);
    // Faces: solid above the horizon; below it, pixel rows drop out ever more often.
    art.pixels([&](double x, double y) {
        if (!letters(x, y)) return false;
        if (y < horizon) return true;
        const int row = static_cast<int>((y - horizon) * 2.0);
        const int period = row < 6 ? 6 : row < 14 ? 4 : 2;
        return row % period != period - 1;
    }, white);
    return art;
}
