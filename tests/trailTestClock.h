#pragma once

#include <cstdint>

#include "runtime/seams.h"

// A hand-set millisecond clock, installed into the seams for the life of the object:
// branch spawns read it to reseed their random turn.
class TrailTestClock : public Clock {
public:
    explicit TrailTestClock(uint32_t start = 1000) : now(start), previous(seams.clock) { seams.clock = this; }
    ~TrailTestClock() override { seams.clock = previous; }
    uint32_t ticks() override { return now; }

    uint32_t now;

private:
    Clock* previous;
};
