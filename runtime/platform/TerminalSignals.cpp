#include "runtime/platform/TerminalSignals.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace terminalSignals {
namespace {

constexpr int deadlySignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything the handlers need, prepared before they can run.
int ttyFd = -1;
int outFd = -1;
termios savedModes;
termios rawModes;
char enterBytes[2048];
size_t enterLength = 0;
char leaveBytes[256];
size_t leaveLength = 0;
volatile sig_atomic_t taken = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t resumed = 0;
struct sigaction previous[NSIG];

void writeAll(const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = write(outFd, p, n);
        if (w > 0) {
            p += w;
            n -= static_cast<size_t>(w);
        } else if (w < 0 && errno == EINTR) {
            continue;
        } else {
            return;  // nothing more can be done from here
        }
    }
}

void leaveNow() {
    if (!taken) return;
    taken = 0;
    writeAll(leaveBytes, leaveLength);
    // Flushing drops key reports still queued, so they do not land at the shell prompt.
    tcsetattr(ttyFd, TCSAFLUSH, &savedModes);
}

void enterNow() {
    tcsetattr(ttyFd, TCSANOW, &rawModes);
    writeAll(enterBytes, enterLength);
    taken = 1;
}

void onDeadly(int sig) {
    leaveNow();
    signal(sig, SIG_DFL);
    raise(sig);  // delivered as soon as this handler returns (or re-faults)
}

void onStop(int) {
    const int savedErrno = errno;
    leaveNow();
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // stops here until fg
    struct sigaction again {};
    again.sa_handler = onStop;
    sigemptyset(&again.sa_mask);
    again.sa_flags = SA_RESTART;
    sigaction(SIGTSTP, &again, nullptr);
    enterNow();
    resumed = 1;
    errno = savedErrno;
}

void onContinue(int) { resumed = 1; }
void onResize(int) { resized = 1; }

void install(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, &previous[sig]);
}

// Keeps handlers from seeing half-copied bytes.
class SignalsBlocked {
public:
    SignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &old);
    }
    ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &old, nullptr); }

private:
    sigset_t old;
};

void copyInto(char* target, size_t capacity, size_t& length, const std::string& bytes) {
    length = bytes.size() < capacity ? bytes.size() : capacity;
    std::memcpy(target, bytes.data(), length);
}

}  // namespace

void take(int tty, int out, const termios& saved, const termios& raw, const std::string& enter,
          const std::string& leave) {
    {
        SignalsBlocked blocked;
        ttyFd = tty;
        outFd = out;
        savedModes = saved;
        rawModes = raw;
        copyInto(enterBytes, sizeof enterBytes, enterLength, enter);
        copyInto(leaveBytes, sizeof leaveBytes, leaveLength, leave);
        resized = 0;
        resumed = 0;
        for (int sig : deadlySignals) install(sig, onDeadly);
        install(SIGTSTP, onStop);
        install(SIGCONT, onContinue);
        install(SIGWINCH, onResize);
    }
    enterNow();
}

void setEnterSequence(const std::string& enter) {
    SignalsBlocked blocked;
    copyInto(enterBytes, sizeof enterBytes, enterLength, enter);
}

void giveBack() {
    SignalsBlocked blocked;
    if (ttyFd < 0) return;
    leaveNow();
    for (int sig : deadlySignals) sigaction(sig, &previous[sig], nullptr);
    for (int sig : {SIGTSTP, SIGCONT, SIGWINCH}) sigaction(sig, &previous[sig], nullptr);
    ttyFd = -1;
}

bool takeResized() {
    if (!resized) return false;
    resized = 0;
    return true;
}

bool takeResumed() {
    if (!resumed) return false;
    resumed = 0;
    return true;
}

}  // namespace terminalSignals
