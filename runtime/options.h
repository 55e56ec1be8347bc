#pragma once

#include <string>
#include <vector>

#include "runtime/platform/RecordKeys.h"

// What the command line asks for. Options only add ways to watch or capture the show.
struct Options {
    enum class Mode { live, record, screenshot, video, help };
    Mode mode = Mode::live;

    // Live screen choice.
    bool forceTerminal = false;
    bool forceWindow = false;
    std::string colors;  // "", "truecolor", "256" or "16"

    // Record-mode runs (record, screenshot, video).
    std::string outputPath;
    int fps = 60;
    bool fpsGiven = false;
    std::vector<KeyHold> keys;
    unsigned int startTick = 0;
    long long maxFrames = -1;
    double screenshotSeconds = 0;
    int scale = 2;
    bool aspect = false;
    bool lossless = false;
};

// Fills options from argv. On a bad command line returns false with a one-line error.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);

extern const char* const usageText;
