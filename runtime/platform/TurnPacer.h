#pragma once

#include <cstdint>

// Paces the live loop to at most a given number of turns a second: after each turn it
// sleeps until the next one is due. Turns are due at fixed points of the monotonic clock,
// so a turn that comes late does not push the later ones back; a loop that fell behind by
// more than a turn (a stop with Ctrl+Z, a terminal that held a write) starts afresh
// instead of rushing through the turns it missed.
class TurnPacer {
public:
    // 0: no pacing, every wait returns at once (the busy loop).
    explicit TurnPacer(int turnsPerSecond);
    void waitForNextTurn();

private:
    int64_t periodNs;
    int64_t dueNs = 0;  // when the next turn may start; 0 before the first wait
};
