#pragma once

#include <cstdint>

#include "demo/seams.h"

// Virtual clock of record mode: start-up reads the start tick; loop turn k reads
// start + floor(k * 1000 / fps), wrapping like the real count.
class RecordClock : public Clock {
public:
    RecordClock(uint32_t start, int framesPerSecond) : startTick(start), fps(framesPerSecond) {}
    uint32_t ticks() override { return static_cast<uint32_t>(startTick + offsetMs); }
    void beginTurn() override {
        offsetMs = turn * 1000 / static_cast<uint64_t>(fps);
        ++turn;
    }
    // Milliseconds since the start tick, without the wrap.
    uint64_t offset() const { return offsetMs; }

    uint32_t startTick;
    int fps;
    uint64_t turn = 0;
    uint64_t offsetMs = 0;
};
