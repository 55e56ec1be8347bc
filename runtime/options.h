#pragma once

#include <string>
#include <vector>

#include "demo/RecordSettings.h"

// What the command line asks for. Options only add ways to watch or capture the show.
// The record runs (record, screenshot, video) take the settings any record run takes.
struct Options : RecordSettings {
    enum class Mode { live, record, screenshot, video, help, version };
    Mode mode = Mode::live;

    std::string dataFolder;  // --data, "" when not given

    // Live screen choice.
    bool forceTerminal = false;
    bool forceWindow = false;
    std::string colors;  // "", "truecolor", "256" or "16"
    int maxFps = 0;      // turns a second at most; 0: as many as the machine allows

    // Record-mode runs (record, screenshot, video).
    std::string outputPath;
    bool fpsGiven = false;
    double screenshotSeconds = 0;
    int scale = 2;
    bool aspect = false;
    bool lossless = false;
    bool fullChroma = false;
};

// One option of the command line: its name, the values after it as --help shows them
// (none for a flag), its help text, the modes it belongs to and how it reads its values.
struct OptionEntry {
    const char* name;
    const char* values;  // words after the option, e.g. "SECONDS FILE.png"; "" for a flag
    const char* help;    // lines after the first are continued under it
    unsigned modes;      // where it may be given: a set of modeBit(...), or anyMode
    // Reads the option's values into options; false with the reason.
    bool (*read)(Options& options, const char* const* values, std::string& error);
};

constexpr unsigned modeBit(Options::Mode mode) { return 1u << static_cast<unsigned>(mode); }
constexpr unsigned anyMode = ~0u;

// Every option, in the order --help lists them.
extern const std::vector<OptionEntry> optionTable;

// Fills options from argv. On a bad command line returns false with a one-line error.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);

// The --help text, made from the table.
std::string usageText();
