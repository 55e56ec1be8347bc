#include "runtime/platform/VideoFrame.h"

#include <cstring>

#include "raster/Palette.h"

namespace {

// BT.709 with the video range's headroom: what players assume of a picture this size.
constexpr uint32_t toYuv(uint32_t rgb) {
    const double r = ((rgb >> 16) & 255) / 255.0, g = ((rgb >> 8) & 255) / 255.0, b = (rgb & 255) / 255.0;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double cb = (b - y) / 1.8556, cr = (r - y) / 1.5748;
    const auto byte = [](double v) { return static_cast<uint32_t>(v + 0.5); };
    return byte(16 + 219 * y) << 16 | byte(128 + 224 * cb) << 8 | byte(128 + 224 * cr);
}

// The picture row that a row of the scaled picture shows.
int sourceRow(int y, int height) { return static_cast<int>(static_cast<long>(y) * rasterHeight / height); }

// A row of one component (the byte at shift) of two picture rows, their mean written
// `copies` times for each picture pixel. Made for each count of copies the scales use
// most, so that the compiler can widen the loop.
template <int Copies>
void spreadRow(const uint32_t* __restrict top, const uint32_t* __restrict bottom, int shift, uint8_t* __restrict out) {
    for (int x = 0; x < rasterWidth; ++x) {
        const uint32_t sum = ((top[x] >> shift) & 255) + ((bottom[x] >> shift) & 255);
        const uint8_t v = static_cast<uint8_t>((sum + 1) >> 1);
        for (int k = 0; k < Copies; ++k) out[x * Copies + k] = v;
    }
}

void spreadRow(const uint32_t* top, const uint32_t* bottom, int shift, int copies, uint8_t* out) {
    switch (copies) {
    case 1:
        return spreadRow<1>(top, bottom, shift, out);
    case 2:
        return spreadRow<2>(top, bottom, shift, out);
    case 4:
        return spreadRow<4>(top, bottom, shift, out);
    default:
        for (int x = 0; x < rasterWidth; ++x) {
            const uint32_t sum = ((top[x] >> shift) & 255) + ((bottom[x] >> shift) & 255);
            for (int k = 0; k < copies; ++k) *out++ = static_cast<uint8_t>((sum + 1) >> 1);
        }
    }
}

// One component of a yuvPalette picture, scaled to a full-size plane.
void scalePlane(const uint32_t* yuv, int shift, const VideoGeometry& g, uint8_t* plane) {
    const int w = g.width(), h = g.height();
    int lastSource = -1;
    for (int y = 0; y < h; ++y, plane += w) {
        const int sy = sourceRow(y, h);
        if (sy == lastSource) {
            std::memcpy(plane, plane - w, static_cast<size_t>(w));
            continue;
        }
        lastSource = sy;
        const uint32_t* in = yuv + static_cast<size_t>(sy) * rasterWidth;
        spreadRow(in, in, shift, g.scale, plane);
    }
}

// A row of one component at half resolution, each sample the mean of the four video pixels
// under it, from the picture rows under its two video rows.
void halfChromaRow(const uint32_t* top, const uint32_t* bottom, int shift, int scale, uint8_t* out) {
    // A font pixel spans whole samples at an even scale: each takes the pixel's colour.
    if (scale % 2 == 0) return spreadRow(top, bottom, shift, scale / 2, out);
    // Otherwise the picture columns under each sample's two video columns, stepped along.
    int column = 0, within = 0;
    const auto step = [&] {
        if (++within == scale) within = 0, ++column;
    };
    for (int cx = 0; cx < rasterWidth * scale / 2; ++cx) {
        const int left = column;
        step();
        const int right = column;
        step();
        const uint32_t sum = ((top[left] >> shift) & 255) + ((top[right] >> shift) & 255) +
                             ((bottom[left] >> shift) & 255) + ((bottom[right] >> shift) & 255);
        *out++ = static_cast<uint8_t>((sum + 2) >> 2);
    }
}

}  // namespace

const uint32_t yuvPalette[16] = {
    toYuv(vgaPalette[0]),  toYuv(vgaPalette[1]),  toYuv(vgaPalette[2]),  toYuv(vgaPalette[3]),
    toYuv(vgaPalette[4]),  toYuv(vgaPalette[5]),  toYuv(vgaPalette[6]),  toYuv(vgaPalette[7]),
    toYuv(vgaPalette[8]),  toYuv(vgaPalette[9]),  toYuv(vgaPalette[10]), toYuv(vgaPalette[11]),
    toYuv(vgaPalette[12]), toYuv(vgaPalette[13]), toYuv(vgaPalette[14]), toYuv(vgaPalette[15]),
};

size_t videoFrameBytes(const VideoGeometry& g, VideoPixels pixels) {
    const size_t pixelCount = static_cast<size_t>(g.width()) * g.height();
    return pixels == VideoPixels::yuv420 ? pixelCount * 3 / 2 : pixelCount * 3;
}

void scalePlanes(const uint32_t* yuv, const VideoGeometry& g, bool halfChroma, uint8_t* planes) {
    const size_t pixelCount = static_cast<size_t>(g.width()) * g.height();
    scalePlane(yuv, 16, g, planes);
    uint8_t* cb = planes + pixelCount;
    if (!halfChroma) {
        scalePlane(yuv, 8, g, cb);
        scalePlane(yuv, 0, g, cb + pixelCount);
        return;
    }
    const int cw = g.width() / 2, ch = g.height() / 2;
    uint8_t* cr = cb + static_cast<size_t>(cw) * ch;
    int lastTop = -1, lastBottom = -1;
    for (int cy = 0; cy < ch; ++cy, cb += cw, cr += cw) {
        const int topRow = sourceRow(2 * cy, g.height()), bottomRow = sourceRow(2 * cy + 1, g.height());
        if (topRow == lastTop && bottomRow == lastBottom) {
            std::memcpy(cb, cb - cw, static_cast<size_t>(cw));
            std::memcpy(cr, cr - cw, static_cast<size_t>(cw));
            continue;
        }
        lastTop = topRow;
        lastBottom = bottomRow;
        const uint32_t* top = yuv + static_cast<size_t>(topRow) * rasterWidth;
        const uint32_t* bottom = yuv + static_cast<size_t>(bottomRow) * rasterWidth;
        halfChromaRow(top, bottom, 8, g.scale, cb);
        halfChromaRow(top, bottom, 0, g.scale, cr);
    }
}

void scalePicture(const uint32_t* xrgb, const VideoGeometry& g, uint8_t* rgb) {
    const int w = g.width(), h = g.height();
    const size_t rowBytes = static_cast<size_t>(w) * 3;
    int lastSource = -1;
    for (int y = 0; y < h; ++y) {
        const int sy = sourceRow(y, h);
        uint8_t* out = rgb + rowBytes * y;
        if (sy == lastSource) {
            std::memcpy(out, out - rowBytes, rowBytes);
            continue;
        }
        lastSource = sy;
        const uint32_t* in = xrgb + static_cast<size_t>(sy) * rasterWidth;
        for (int x = 0; x < rasterWidth; ++x) {
            const uint8_t r = static_cast<uint8_t>(in[x] >> 16), gr = static_cast<uint8_t>(in[x] >> 8),
                          b = static_cast<uint8_t>(in[x]);
            for (int k = 0; k < g.scale; ++k) {
                *out++ = r;
                *out++ = gr;
                *out++ = b;
            }
        }
    }
}

VideoFrameMaker::VideoFrameMaker(const VideoGeometry& frameGeometry, VideoPixels framePixels)
    : geometry(frameGeometry),
      pixels(framePixels),
      rasteriser(pcFont()),
      picture(static_cast<size_t>(rasterWidth) * rasterHeight),
      bytes(videoFrameBytes(frameGeometry, framePixels)) {}

const std::vector<uint8_t>& VideoFrameMaker::make(const Cell* frame) {
    if (pixels == VideoPixels::rgb24) {
        rasteriser.rasterise(frame, picture.data());
        scalePicture(picture.data(), geometry, bytes.data());
    } else {
        rasteriser.rasterise(frame, picture.data(), yuvPalette);
        scalePlanes(picture.data(), geometry, pixels == VideoPixels::yuv420, bytes.data());
    }
    return bytes;
}
