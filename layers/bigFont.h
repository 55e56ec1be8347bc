#pragma once

// The block-letter font: 256 glyphs of 8 columns by 12 rows. bigFont[g][r] is row r of
// glyph g, row 0 at the top; bit n is column n, so bit 0 is the leftmost column.
// Glyphs 0x00, 0x20 and 0xFF are blank.
extern const unsigned char bigFont[256][12];
