#pragma once

#include "layers/Cell.h"

// A grid of cells that every picture, working surface and trail of the show is drawn in.
// Fields are plain data: scenes and the drawing operations read them directly.
class Layer {
public:
    unsigned char* cells = nullptr;  // width x height cells, row-major, 2 bytes each
    int width = 0;
    int height = 0;
    int cellCount = 0;
    int byteSize = 0;
    float params[64] = {};
    // Slot 20: the attribute that compositing treats as transparent in this source.
    float& keyAttr = params[20];

    Layer();
    // Virtual so that a trail layer held as a Layer is released whole.
    virtual ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    virtual void update(float time);

    void allocate(int width, int height);
    void clear(int attr);
    void copyTo(Layer& dst) const;
    void copyToFrame(unsigned char* frame, int frameSize = frameBytes) const;
    void setAttr(int attr, int exceptChar);
    void copyAttrs(const Layer& src, int exceptChar);
    void loadRaw(const char* path, int width, int height);

    // Compositing.
    void blit(Layer& dst, int x, int y, float scaleX, float scaleY, int keyChar) const;
    void blitMasked(Layer& dst, int x, int y, float scaleX, float scaleY, const Layer& mask,
                    int maskChar) const;

    // Filters.
    void moveBlock(int x1, int y1, int x2, int y2, int dstX, int dstY, int fillAttr, int fillChar);
    void outline(int attr, int keyChar);

    // Block-letter text.
    void drawBigText(const char* text, int x, int y, int glyphWidth, int glyphHeight, int ch,
                     int attr, int wave);
};
