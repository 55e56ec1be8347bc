#pragma once

// One character cell: a code-page-437 character byte, then its attribute byte
// (bits 0-3 foreground, 4-7 background in the console's colour order; bit 7 is a
// bright background, never blink).
struct Cell {
    unsigned char ch;
    unsigned char attr;
};

constexpr int screenWidth = 80;
constexpr int screenHeight = 50;
constexpr int screenCells = screenWidth * screenHeight;
constexpr int frameBytes = screenCells * 2;
