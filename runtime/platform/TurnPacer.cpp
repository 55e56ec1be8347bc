#include "runtime/platform/TurnPacer.h"

#include <cerrno>
#include <ctime>

#include "runtime/platform/MonotonicClock.h"

constexpr int64_t nsPerSecond = 1000000000;

TurnPacer::TurnPacer(int turnsPerSecond) : periodNs(turnsPerSecond > 0 ? nsPerSecond / turnsPerSecond : 0) {}

void TurnPacer::waitForNextTurn() {
    if (periodNs == 0) return;
    const int64_t now = monotonicNs();
    if (dueNs == 0 || now - dueNs > periodNs) dueNs = now;
    dueNs += periodNs;
    const timespec due{static_cast<time_t>(dueNs / nsPerSecond), static_cast<long>(dueNs % nsPerSecond)};
    // A signal (a resize, a continue) wakes the sleep early; the turn is still not due.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {
    }
}
