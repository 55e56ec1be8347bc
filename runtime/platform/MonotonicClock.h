#pragma once

#include <cstdint>
#include <ctime>

#include "demo/seams.h"

// Nanoseconds of the system's monotonic clock: never set back, unaffected by the date.
inline int64_t monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// The same clock in milliseconds.
inline uint64_t monotonicMs() { return static_cast<uint64_t>(monotonicNs() / 1000000); }

// The real millisecond count, counted from the moment the show's clock is made. Counting
// from start-up rather than from boot keeps the 32-bit wrap (49.7 days) and the loss of
// float precision on a long-running machine away from the show.
class MonotonicClock : public Clock {
public:
    MonotonicClock() : origin(monotonicMs()) {}
    uint32_t ticks() override { return static_cast<uint32_t>(monotonicMs() - origin); }

private:
    uint64_t origin;
};
