#include "raster/Rasteriser.h"

#include <cstring>

#include "raster/Palette.h"

namespace {

// For every glyph row byte, an all-ones or all-zero word per pixel, leftmost pixel first:
// a pixel is then background ^ ((foreground ^ background) & mask), with no branch.
struct BitMasks {
    uint32_t forByte[256][8];
    constexpr BitMasks() : forByte() {
        for (int bits = 0; bits < 256; ++bits)
            for (int i = 0; i < 8; ++i) forByte[bits][i] = (bits & (0x80 >> i)) ? 0xFFFFFFFFu : 0u;
    }
};
constexpr BitMasks bitMasks;

}  // namespace

Rasteriser::Rasteriser(const PcFont& glyphs) : font(glyphs) {}

void Rasteriser::rasteriseRow(const Cell* cells, int y, const uint32_t* palette, uint32_t* out) const {
    const Cell* line = cells + (y / 8) * screenWidth;
    const int glyphRow = y % 8;
    for (int cx = 0; cx < screenWidth; ++cx, out += 8) {
        const Cell c = line[cx];
        const uint32_t bg = palette[c.attr >> 4];
        const uint32_t diff = palette[c.attr & 15] ^ bg;
        const uint32_t* mask = bitMasks.forByte[font.rows[c.ch][glyphRow]];
        for (int i = 0; i < 8; ++i) out[i] = bg ^ (diff & mask[i]);
    }
}

void Rasteriser::rasterise(const Cell* cells, uint32_t* xrgb) const { rasterise(cells, xrgb, vgaPalette); }

void Rasteriser::rasterise(const Cell* cells, uint32_t* xrgb, const uint32_t (&palette)[16]) const {
    // Cell by cell: each glyph's eight rows stay at hand.
    for (int cy = 0; cy < screenHeight; ++cy) {
        for (int cx = 0; cx < screenWidth; ++cx) {
            const Cell& c = cells[cy * screenWidth + cx];
            const uint32_t fg = palette[c.attr & 15];
            const uint32_t bg = palette[c.attr >> 4];
            const unsigned char* glyph = font.rows[c.ch];
            uint32_t* out = xrgb + (cy * 8) * rasterWidth + cx * 8;
            for (int r = 0; r < 8; ++r, out += rasterWidth) {
                const unsigned bits = glyph[r];
                for (int b = 0; b < 8; ++b) out[b] = (bits & (0x80u >> b)) ? fg : bg;
            }
        }
    }
}

void Rasteriser::rasterise(const Cell* cells, uint8_t* rgb) const {
    // Row by row through a small buffer that stays in cache, then packed to bytes.
    uint32_t row[rasterWidth];
    for (int y = 0; y < rasterHeight; ++y) {
        rasteriseRow(cells, y, vgaPalette, row);
        for (int x = 0; x < rasterWidth; ++x, rgb += 3) {
            rgb[0] = static_cast<uint8_t>(row[x] >> 16);
            rgb[1] = static_cast<uint8_t>(row[x] >> 8);
            rgb[2] = static_cast<uint8_t>(row[x]);
        }
    }
}

void Rasteriser::rasteriseRgba(const Cell* cells, uint8_t* rgba) const {
    // The palette as words whose bytes in memory are R, G, B, 255 on this machine, so that a
    // row of words is a row of pixels as they are.
    static const struct RgbaPalette {
        uint32_t words[16];
        RgbaPalette() {
            for (int i = 0; i < 16; ++i) {
                const uint8_t bytes[4] = {static_cast<uint8_t>(vgaPalette[i] >> 16),
                                          static_cast<uint8_t>(vgaPalette[i] >> 8), static_cast<uint8_t>(vgaPalette[i]),
                                          255};
                std::memcpy(&words[i], bytes, 4);
            }
        }
    } rgbaPalette;
    uint32_t row[rasterWidth];
    for (int y = 0; y < rasterHeight; ++y, rgba += sizeof row) {
        rasteriseRow(cells, y, rgbaPalette.words, row);
        std::memcpy(rgba, row, sizeof row);
    }
}
