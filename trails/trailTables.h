#pragma once

// Glyph row per depth 0..9; every row repeats one shade character.
extern const unsigned char trailGlyphRows[10][21];
// Attribute per depth 1..8, indexed by depth - 1.
extern const unsigned char trailDepthAttr[8];
// Added to the depth attribute per fade level 0..3.
extern const unsigned char trailFadeAttr[4];
