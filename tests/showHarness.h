#pragma once

// A tiny world for running the real loop in a test: the virtual clock, scripted keys,
// and a screen and music that remember what the loop did.

#include <string>
#include <vector>

#include "layers/Cell.h"
#include "demo/RecordClock.h"
#include "demo/RecordKeys.h"
#include "demo/seams.h"
#include "demo/timeline.h"

struct PresentRecord {
    int pattern;
    int row;
    int scenePattern;
    uint64_t tickOffset;
    std::vector<Cell> frame;
};

class CaptureScreen : public Screen {
public:
    explicit CaptureScreen(RecordClock& virtualClock, bool keep = false) : clock(virtualClock), keepFrames(keep) {}
    bool open() override { return true; }
    void setTitle(const char* t) override { title = t; }
    bool present(const Cell* frame) override {
        PresentRecord r{pattern, row, scenePattern, clock.offset(), {}};
        if (keepFrames) r.frame.assign(frame, frame + screenCells);
        presents.push_back(std::move(r));
        // A loop that never ends is a failure, not a hung test.
        return presents.size() < limit;
    }
    void close() override {}

    RecordClock& clock;
    bool keepFrames;
    size_t limit = 20000;
    std::string title;
    std::vector<PresentRecord> presents;
};

class LogMusic : public Music {
public:
    void start() override { calls.push_back("start"); }
    void open(const char* path) override { calls.push_back(std::string("open ") + path); }
    void play() override { calls.push_back("play"); }
    void setTime(int ms) override { calls.push_back("setTime " + std::to_string(ms)); }
    void close() override { calls.push_back("close"); }
    std::vector<std::string> calls;
};

// Runs the whole show with the given key list on the virtual clock.
struct ShowRun {
    ShowRun(uint32_t startTick, int fps, const std::string& keyList, bool keepFrames = false,
            size_t presentLimit = 20000, int startAtMs = 0)
        : clock(startTick, fps), keys(clock, parse(keyList)), screen(clock, keepFrames) {
        screen.limit = presentLimit;
        const Seams saved = seams;
        seams = Seams{&clock, &keys, &screen, &music};
        setupConsole();
        runDemo(startAtMs);
        seams = saved;
    }
    static std::vector<KeyHold> parse(const std::string& list) {
        std::vector<KeyHold> holds;
        std::string error;
        parseKeyScript(list, holds, error);
        return holds;
    }

    RecordClock clock;
    RecordKeys keys;
    CaptureScreen screen;
    LogMusic music;
};
