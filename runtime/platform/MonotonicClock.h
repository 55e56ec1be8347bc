#pragma once

#include <cstdint>
#include <ctime>

#include "runtime/seams.h"

// The real millisecond count: monotonic, wrapping at 2^32 like the tick count it stands for.
class MonotonicClock : public Clock {
public:
    uint32_t ticks() override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                                     static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
    }
};
