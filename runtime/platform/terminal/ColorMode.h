#pragma once

#include <cstdint>
#include <string>

// How a terminal is told a cell's colour.
enum class ColorMode {
    truecolor,  // the exact VGA colours as 24-bit RGB
    xterm256,   // the nearest entries of the xterm 256-colour cube and grey ramp
    ansi16,     // the sixteen SGR colours, bright backgrounds by SGR 100-107
};

// The mode for a terminal: the --colors option when given ("truecolor", "256", "16"),
// else what COLORTERM and TERM announce (either may be null).
ColorMode chooseColorMode(const std::string& option, const char* colorterm, const char* term);

// The xterm-256 entry (16-255, never the theme-dependent 0-15) nearest to an 0xRRGGBB colour.
int nearestXterm256(uint32_t rgb);

// The 0xRRGGBB colour of an xterm-256 entry 16-255.
uint32_t xterm256Rgb(int index);

// The ANSI colour number (0-15) of a colour in the console's order (1 blue, 4 red).
constexpr int ansiColor(int consoleColor) {
    constexpr int low[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return low[consoleColor & 7] | (consoleColor & 8);
}
