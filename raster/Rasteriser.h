#pragma once

#include <cstdint>
#include <string>

#include "layers/Cell.h"
#include "raster/PcFont.h"

// Turns 80x50 cells into a 640x400 picture in the 8x8 PC font and the VGA palette:
// bright backgrounds, never blink.
constexpr int rasterWidth = screenWidth * 8;
constexpr int rasterHeight = screenHeight * 8;

class Rasteriser {
public:
    explicit Rasteriser(const PcFont& font);
    // Writes rasterWidth x rasterHeight pixels, 3 bytes each (R, G, B), row after row.
    void rasterise(const Cell* cells, uint8_t* rgb) const;
    // The same, as 0x00RRGGBB words (what a window texture takes).
    void rasterise(const Cell* cells, uint32_t* xrgb) const;
    // The same in other colours: a word for each of the sixteen, in the attribute's order,
    // written as it is (a video takes its colours ready-made as Y'CbCr).
    void rasterise(const Cell* cells, uint32_t* words, const uint32_t (&palette)[16]) const;
    // The same, as R, G, B, 255 bytes (what a canvas's ImageData takes).
    void rasteriseRgba(const Cell* cells, uint8_t* rgba) const;

private:
    // One row of pixels (0 to rasterHeight - 1) as words of the given palette.
    void rasteriseRow(const Cell* cells, int y, const uint32_t* palette, uint32_t* out) const;

    const PcFont& font;
};

// Writes an RGB picture as a PNG, complete or not at all (see OutputFile). False, with the
// reason, on failure.
bool writePng(const char* path, const uint8_t* rgb, int width, int height, std::string& error);
