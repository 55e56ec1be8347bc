#include "runtime/platform/TerminalScreen.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "runtime/platform/MonotonicClock.h"
#include "runtime/platform/QuietStderr.h"
#include "runtime/platform/TerminalSignals.h"
#include "runtime/platform/terminal/TerminalModes.h"

namespace {

// The terminal gets this long to act on the request for 80x50 before a small size counts.
constexpr uint64_t settleMs = 1000;

}  // namespace

TerminalScreen::TerminalScreen(int tty, int out, ColorMode mode, bool onLinuxConsole)
    : encoder(mode, onLinuxConsole && mode == ColorMode::ansi16), ttyFd(tty), outFd(out), linuxConsole(onLinuxConsole) {}

bool TerminalScreen::open() {
    if (opened) return true;
    if (!isatty(ttyFd) || !isatty(outFd)) return false;
    termios saved{};
    if (tcgetattr(ttyFd, &saved) != 0) return false;
    // Keys one by one, no echo; signals from Ctrl+C and Ctrl+Z stay on, Ctrl+S does not freeze.
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    terminalSignals::take(ttyFd, outFd, saved, raw, enterSequence(title, linuxConsole, true),
                          leaveSequence(linuxConsole));
    terminalSignals::setEnterSequence(enterSequence(title, linuxConsole, false));
    opened = true;
    openedMs = monotonicMs();
    readSize();
    return true;
}

void TerminalScreen::setTitle(const char* newTitle) {
    title = newTitle;
    if (!opened) return;
    const std::string set = "\x1b]2;" + title + "\x07";
    writeAll(set.data(), set.size());
    terminalSignals::setEnterSequence(enterSequence(title, linuxConsole, false));
}

void TerminalScreen::readSize() {
    winsize size{};
    if (ioctl(outFd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0)
        encoder.resize(size.ws_col, size.ws_row);
    else
        encoder.invalidate();
}

bool TerminalScreen::present(const Cell* frame) {
    if (!opened || failed) return false;
    if (terminalSignals::takeResumed()) encoder.invalidate();
    if (terminalSignals::takeResized()) readSize();
    const std::string_view bytes = encoder.encode(frame);
    if (!bytes.empty() && !writeAll(bytes.data(), bytes.size())) {
        failed = true;
        return false;
    }
    return true;
}

// Completes partial writes and waits out a full terminal; an error or hang-up ends it.
bool TerminalScreen::writeAll(const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t w = write(outFd, bytes, count);
        if (w > 0) {
            bytes += w;
            count -= static_cast<size_t>(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{outFd, POLLOUT, 0};
            const int r = poll(&p, 1, -1);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return false;
            continue;
        }
        return false;
    }
    return true;
}

void TerminalScreen::close() {
    if (!opened) return;
    opened = false;
    // The size as it is now, not as the last frame saw it: a resize may have come after it.
    const bool settled = monotonicMs() - openedMs >= settleMs;
    readSize();
    const bool small = settled && encoder.cropped();
    terminalSignals::giveBack();
    // The music may still be coming up on its own thread, with stderr quieted.
    std::lock_guard<std::mutex> speaking(stderrLock());
    if (small)
        std::fprintf(stderr, "morlet4: the terminal has %dx%d cells; make it at least 80x50 to see the whole show\n",
                     encoder.columns, encoder.rows);
    if (encoder.counters.darkenedCells > 0)
        std::fprintf(stderr,
                     "morlet4: the Linux console cannot show bright backgrounds behind text; "
                     "%llu cells showed a dark one instead\n",
                     static_cast<unsigned long long>(encoder.counters.darkenedCells));
}
