#pragma once

// The glyph that outline puts into a key cell, indexed by which neighbours are not spaces:
// 1 left, 2 up, 4 right, 8 down. A half block faces its single set neighbour; a cell open
// below with both sides and the top set takes the lower half, everything else a full block.
inline constexpr unsigned char edgeGlyphs[16] = {
    0x20, 0xDD, 0xDF, 0xDB, 0xDE, 0xDB, 0xDB, 0xDC,
    0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB,
};
