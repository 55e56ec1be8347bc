#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <mutex>

// Held by whoever writes to stderr while another thread may have it quieted (below), so
// that what is said is not lost to /dev/null.
inline std::mutex& stderrLock() {
    static std::mutex lock;
    return lock;
}

// The libraries below SDL talk to stderr on their own when there is no sound card or no
// display; our one message says it better, so while one is brought up they speak to nobody.
class QuietStderr {
public:
    QuietStderr() : held(stderrLock()), saved(dup(STDERR_FILENO)) {
        const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && devNull >= 0) dup2(devNull, STDERR_FILENO);
        if (devNull >= 0) ::close(devNull);
    }
    ~QuietStderr() {
        if (saved >= 0) {
            dup2(saved, STDERR_FILENO);
            ::close(saved);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    std::lock_guard<std::mutex> held;
    int saved;
};
