#include <gtest/gtest.h>

#include <vector>

#include "raster/Rasteriser.h"

namespace {

uint32_t pixel(const std::vector<uint32_t>& img, int x, int y) { return img[y * rasterWidth + x]; }

}  // namespace

TEST(Rasteriser, DrawsGlyphBitsInForegroundAndBackground) {
    Cell cells[screenCells];
    for (Cell& c : cells) c = {32, 0};
    cells[0] = {'A', 0x1E};                      // yellow on blue
    cells[1 * screenWidth + 79] = {0xDB, 0xC0};  // full block, black on bright red
    cells[49 * screenWidth + 0] = {0x20, 0xF4};  // blank on bright white
    std::vector<uint32_t> img(rasterWidth * rasterHeight);
    Rasteriser(pcFont()).rasterise(cells, img.data());

    // Top row of the PC 'A' is 0x30: pixels 2 and 3 set.
    EXPECT_EQ(pixel(img, 0, 0), 0x0000AAu);
    EXPECT_EQ(pixel(img, 2, 0), 0xFFFF55u);
    EXPECT_EQ(pixel(img, 3, 0), 0xFFFF55u);
    EXPECT_EQ(pixel(img, 4, 0), 0x0000AAu);
    EXPECT_EQ(pixel(img, 0, 7), 0x0000AAu);  // last row of 'A' is empty
    // A full block shows only its foreground; its bright-red background never shows.
    for (int y = 8; y < 16; ++y)
        for (int x = 632; x < 640; ++x) EXPECT_EQ(pixel(img, x, y), 0x000000u);
    // Bit 7 of the attribute is a bright background, not blink.
    EXPECT_EQ(pixel(img, 0, 392), 0xFFFFFFu);
    EXPECT_EQ(pixel(img, 8, 392), 0x000000u);
}

TEST(Rasteriser, BytesWordsAndCanvasPixelsShowTheSamePicture) {
    // Every glyph in every colour pair somewhere on the screen.
    Cell cells[screenCells];
    for (int i = 0; i < screenCells; ++i)
        cells[i] = {static_cast<unsigned char>(i), static_cast<unsigned char>(i / 256 * 17 + i * 5)};
    std::vector<uint32_t> words(rasterWidth * rasterHeight);
    std::vector<uint8_t> bytes(rasterWidth * rasterHeight * 3);
    std::vector<uint8_t> rgba(rasterWidth * rasterHeight * 4);
    const Rasteriser rasteriser(pcFont());
    rasteriser.rasterise(cells, words.data());
    rasteriser.rasterise(cells, bytes.data());
    rasteriser.rasteriseRgba(cells, rgba.data());
    int differing = 0, differingRgba = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        const uint32_t fromBytes = static_cast<uint32_t>(bytes[3 * i]) << 16 | bytes[3 * i + 1] << 8 | bytes[3 * i + 2];
        if (fromBytes != words[i]) ++differing;
        const uint32_t fromRgba = static_cast<uint32_t>(rgba[4 * i]) << 16 | rgba[4 * i + 1] << 8 | rgba[4 * i + 2];
        if (fromRgba != words[i] || rgba[4 * i + 3] != 255) ++differingRgba;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(differingRgba, 0);
}
