#include <cstring>
#include <vector>

#include "layers/Layer.h"
#include "layers/edgeGlyphs.h"

void Layer::outline(int attr, int keyChar) {
    const unsigned char key = static_cast<unsigned char>(keyChar);
    const unsigned char edgeAttr = static_cast<unsigned char>(attr);
    if (width <= 0 || height <= 0) return;

    // Every decision reads the layer as it was before the call. Rows are rewritten in place
    // top to bottom, so only the rows above and at the current one need their old state:
    // three rows of "not a space" flags, padded by one so that outside the grid is a space.
    const size_t stride = static_cast<size_t>(width) + 2;
    thread_local std::vector<unsigned char> flags;
    if (flags.size() < 3 * stride) flags.resize(3 * stride);
    std::memset(flags.data(), 0, 3 * stride);
    unsigned char* up = flags.data();
    unsigned char* here = up + stride;
    unsigned char* down = here + stride;

    auto readRow = [this](int j, unsigned char* out) {
        const unsigned char* row = cells + 2 * static_cast<long long>(j) * width;
        for (int i = 0; i < width; ++i) out[i + 1] = row[2 * i] != 0x20;
    };
    readRow(0, here);
    for (int j = 0; j < height; ++j) {
        if (j + 1 < height) {
            readRow(j + 1, down);
        } else {
            std::memset(down, 0, stride);
        }
        unsigned char* row = cells + 2 * static_cast<long long>(j) * width;
        for (int i = 0; i < width; ++i) {
            if (row[2 * i] != key) continue;
            const int mask = here[i] | up[i + 1] << 1 | here[i + 2] << 2 | down[i + 1] << 3;
            row[2 * i] = edgeGlyphs[mask];
            // A key cell with no set neighbour becomes a space in its own colour.
            if (mask != 0) row[2 * i + 1] = edgeAttr;
        }
        unsigned char* spare = up;
        up = here;
        here = down;
        down = spare;
    }
}
