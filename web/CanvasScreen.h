#pragma once

#include <cstdint>

#include "demo/seams.h"
#include "raster/Rasteriser.h"
#include "web/page.h"

// The frame in the 8x8 PC font and the VGA palette, put on the page's canvas, which scales
// it to 4:3 with sharp pixels.
class CanvasScreen : public Screen {
public:
    bool open() override { return true; }
    void setTitle(const char* title) override { pageSetTitle(title); }
    bool present(const Cell* frame) override {
        rasteriser.rasteriseRgba(frame, pixels);
        pagePresent(pixels, rasterWidth, rasterHeight);
        return true;
    }
    void close() override {}

private:
    Rasteriser rasteriser{pcFont()};
    uint8_t pixels[rasterWidth * rasterHeight * 4];
};
