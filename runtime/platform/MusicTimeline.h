#pragma once

#include <vector>

#include "demo/RecordClock.h"
#include "demo/seams.h"

// Record mode's music for video export: remembers where the live show would have put the
// music, and when, so the soundtrack can be cut the same way.
class MusicTimeline : public Music {
public:
    struct Jump {
        long frame;         // the music takes this position from this frame on
        int positionMs;
    };

    explicit MusicTimeline(const long& frames) : frameCounter(frames) {}
    void start() override {}
    void open(const char*) override {}
    void play() override { jumps.push_back({frameCounter, 0}); }
    void setTime(int ms) override { jumps.push_back({frameCounter, ms}); }
    void close() override {}

    std::vector<Jump> jumps;

private:
    const long& frameCounter;
};
