#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/Rasteriser.h"

// A frame as the video encoder is handed it: the rasterised picture, scaled, as RGB or as
// the planes of Y'CbCr.

// Scales a 640x400 picture by whole pixels, optionally stretching it to the 4:3 shape a
// VGA monitor gave it (400 lines shown as 480), nearest neighbour.
struct VideoGeometry {
    int scale = 2;
    bool aspect = false;
    int width() const { return rasterWidth * scale; }
    int height() const { return (aspect ? rasterHeight * 6 / 5 : rasterHeight) * scale; }
};

// What goes down the pipe for each frame: packed RGB, or the planes of BT.709 Y'CbCr in
// the video range with colour at half (4:2:0) or full (4:4:4) resolution.
enum class VideoPixels { rgb24, yuv420, yuv444 };

// Bytes of one frame.
size_t videoFrameBytes(const VideoGeometry& g, VideoPixels pixels);

// The sixteen colours as BT.709 Y'CbCr in the video range, as 0x00YYUUVV words.
extern const uint32_t yuvPalette[16];

// From a picture of 0x00RRGGBB words: packed RGB, three bytes a pixel.
void scalePicture(const uint32_t* xrgb, const VideoGeometry& g, uint8_t* rgb);
// From a picture in yuvPalette words: the Y plane, then the Cb and Cr planes. At half
// resolution each chroma sample is the mean of the four pixels it stands for, so where the
// scale is even (every font pixel a whole 2x2 block) no colour bleeds over a glyph's edge.
void scalePlanes(const uint32_t* yuv, const VideoGeometry& g, bool halfChroma, uint8_t* planes);

// Turns frames of cells into what the encoder is handed, in buffers made once.
class VideoFrameMaker {
public:
    VideoFrameMaker(const VideoGeometry& geometry, VideoPixels pixels);
    // The frame's bytes, videoFrameBytes() of them, valid until the next call.
    const std::vector<uint8_t>& make(const Cell* frame);

    const VideoGeometry geometry;
    const VideoPixels pixels;

private:
    Rasteriser rasteriser;
    std::vector<uint32_t> picture;
    std::vector<uint8_t> bytes;
};
