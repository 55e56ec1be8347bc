#pragma once

#include <string>
#include <vector>

#include "demo/RecordKeys.h"

// What a record run is told, on the command line (--fps 30) or in the page's address
// (fps=30): the virtual clock's start tick and pace, the scripted keys and the frame cap.
struct RecordSettings {
    int fps = 60;
    std::vector<KeyHold> keys;
    unsigned int startTick = 0;
    long long maxFrames = -1;  // no cap
    int startAtMs = 0;         // where in the show it starts (live runs take it too)
};

// Whether a name is one of the record options: fps, keys, start-tick or max-frames, written
// bare or with the command line's two dashes.
bool isRecordSetting(const std::string& name);

// Reads the value of the record option named as the user wrote it ("--fps" or "fps"; the
// error names it so). False, with the reason, for a bad value or a name that is none.
bool readRecordSetting(RecordSettings& settings, const std::string& name, const char* value, std::string& error);
