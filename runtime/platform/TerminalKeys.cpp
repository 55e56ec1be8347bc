#include "runtime/platform/TerminalKeys.h"

#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

namespace {

// How long an ESC waits for the rest of a sequence before it counts as the Escape key.
// Terminals send a sequence in one go; a person cannot type the next byte this fast.
constexpr int escapeWaitMs = 30;

uint32_t nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                                 static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

}  // namespace

void TerminalKeys::readAvailable() {
    char bytes[256];
    for (;;) {
        const ssize_t n = read(ttyFd, bytes, sizeof bytes);
        if (n <= 0) break;
        decoder.feed(bytes, static_cast<size_t>(n), nowMs());
    }
    while (decoder.escapePending()) {
        pollfd p{ttyFd, POLLIN, 0};
        if (poll(&p, 1, escapeWaitMs) <= 0 || !(p.revents & POLLIN)) {
            decoder.endOfInput();
            break;
        }
        const ssize_t n = read(ttyFd, bytes, sizeof bytes);
        if (n <= 0) {
            decoder.endOfInput();
            break;
        }
        decoder.feed(bytes, static_cast<size_t>(n), nowMs());
    }
}

bool TerminalKeys::pressed(Key key) {
    readAvailable();
    if (decoder.interruptRequested) {
        decoder.interruptRequested = false;
        raise(SIGINT);
    }
    if (decoder.quitRequested) {
        decoder.quitRequested = false;
        raise(SIGQUIT);
    }
    if (decoder.suspendRequested) {
        decoder.suspendRequested = false;
        raise(SIGTSTP);
    }
    return decoder.pressed(key, nowMs());
}
