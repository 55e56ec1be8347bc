#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How the show is started: straight on the terminal, or by a small shell with job control
// that runs it in a process group of its own (so Ctrl+Z can stop it), reports the stop and
// continues the show when told. Under a parent, the show's process group holds a parent that
// waits for it, as make or a script does.
// fgAtOnce: under a parent, and fg comes while the show is still giving the terminal back.
enum class Job { none, direct, underParent, fgAtOnce };

// What a run adds to the plain show: options, environment, the show's data.
struct Extras {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    bool withData = false;  // the source folder's data/, music and all
};

// morlet4 --terminal on a pseudo-terminal of its own, in a folder without data/ (or with a
// link to the source folder's).
class ShowOnPty {
public:
    ShowOnPty(int columns, int rows, Job job = Job::none, const Extras& extras = {}) {
        const bool jobControl = job != Job::none;
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return;
        if (jobControl && (pipe(stopped) != 0 || pipe(resume) != 0)) return;
        tcgetattr(slave, &before);
        char folder[] = "/tmp/morlet4-pty-XXXXXX";
        if (!mkdtemp(folder)) return;
        dir = folder;
        if (extras.withData && symlink(MORLET4_SOURCE_DIR "/data", (dir + "/data").c_str()) != 0) return;
        std::vector<const char*> argv = {"morlet4", "--terminal"};
        for (const std::string& arg : extras.args) argv.push_back(arg.c_str());
        argv.push_back(nullptr);
        pid = fork();
        if (pid == 0) {
            setsid();
            ioctl(slave, TIOCSCTTY, 0);
            dup2(slave, 0);
            dup2(slave, 1);
            dup2(slave, 2);
            close(master);
            if (chdir(folder) != 0) _exit(126);
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            setenv("TERM", "xterm-256color", 1);
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            signal(SIGPIPE, SIG_DFL);  // as a shell would start it
            for (const auto& [name, value] : extras.env) setenv(name.c_str(), value.c_str(), 1);
            if (jobControl) runAsShell(job);
            execv(MORLET4_BINARY, const_cast<char* const*>(argv.data()));
            _exit(127);
        }
    }
    ~ShowOnPty() {
        if (pid > 0 && !exited) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        for (int fd : {stopped[0], stopped[1], resume[0], resume[1]})
            if (fd >= 0) close(fd);
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
        if (!dir.empty()) {
            unlink((dir + "/data").c_str());
            rmdir(dir.c_str());
        }
    }

    // Reads what the show writes until the text appears; false after the timeout.
    bool waitFor(const std::string& text, double seconds = 5) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        // A quiet moment is not the end: start-up (the audio device, the pictures) may
        // take a while on a loaded machine. Only the deadline or a closed terminal is.
        while (output.find(text, seen) == std::string::npos) {
            if (Clock::now() > end) return false;
            if (!readSome(50) && closed) return false;
        }
        seen = output.find(text, seen) + text.size();
        return true;
    }

    // Reads until the process ends; false after the timeout.
    bool waitExit(double seconds = 5) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            readSome(20);
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                while (readSome(20)) {
                }
                return true;
            }
        }
        return false;
    }

    // With job control: waits until the show has stopped, or continues it.
    bool waitStopped() {
        char c = 0;
        pollfd p{stopped[0], POLLIN, 0};
        while (poll(&p, 1, 5000) > 0) {
            if (read(stopped[0], &c, 1) == 1) return true;
        }
        return false;
    }
    // Continues the show; the shell says when it has sent SIGCONT.
    bool continueShow() { return write(resume[1], "c", 1) == 1 && waitStopped(); }

    void send(const char* bytes) { ASSERT_EQ(write(master, bytes, std::strlen(bytes)), ssize_t(std::strlen(bytes))); }

    int master = -1, slave = -1;
    pid_t pid = -1;
    termios before{};
    std::string output;
    size_t seen = 0;
    int status = 0;
    bool exited = false;
    std::string dir;
    int stopped[2] = {-1, -1};
    int resume[2] = {-1, -1};

private:
    [[noreturn]] void runAsShell(Job job) {
        signal(SIGTTOU, SIG_IGN);
        const pid_t show = fork();
        if (show == 0) {
            setpgid(0, 0);
            signal(SIGTTOU, SIG_DFL);
            if (job != Job::direct) runAsParent();
            execl(MORLET4_BINARY, "morlet4", "--terminal", static_cast<char*>(nullptr));
            _exit(127);
        }
        setpgid(show, show);
        tcsetpgrp(0, show);
        for (;;) {
            int waited = 0;
            if (waitpid(show, &waited, WUNTRACED) != show) _exit(125);
            if (WIFSTOPPED(waited)) {
                tcsetpgrp(0, getpgrp());
                char c = 0;
                if (write(stopped[1], "s", 1) != 1 || read(resume[0], &c, 1) != 1) _exit(124);
                // Like a person typing fg at the prompt, continue a job that has stopped whole;
                // or, for fg at once, one whose show is still in its stop handler.
                if (job == Job::fgAtOnce)
                    waitForGroup(show, [show](const Member& m) { return m.pid == show || m.stopping; });
                else
                    waitForGroup(show, [](const Member& m) { return m.state == 'T'; });
                tcsetpgrp(0, show);
                kill(-show, SIGCONT);
                if (write(stopped[1], "c", 1) != 1) _exit(124);
            } else if (WIFEXITED(waited)) {
                _exit(WEXITSTATUS(waited));
            } else {
                _exit(128 + WTERMSIG(waited));
            }
        }
    }

    // A process of the show's job as /proc tells it.
    struct Member {
        int pid;
        char state;     // 'T' when stopped
        bool stopping;  // SIGTSTP blocked: inside its stop handler
    };

    // Waits (up to five seconds) until every process of the group is as asked.
    template <class Ready>
    static void waitForGroup(pid_t group, Ready ready) {
        for (int tries = 0; tries < 500; ++tries) {
            bool all = true;
            DIR* proc = opendir("/proc");
            if (proc == nullptr) return;
            while (dirent* entry = readdir(proc)) {
                if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
                const std::string dir = "/proc/" + std::string(entry->d_name);
                Member m{std::atoi(entry->d_name), 0, false};
                int parent = 0, processGroup = 0;
                // pid (comm) state ppid pgrp; comm may hold blanks, so read past its ')'.
                const std::string stat = readFirstLine(dir + "/stat");
                const size_t close = stat.rfind(')');
                if (close == std::string::npos ||
                    std::sscanf(stat.c_str() + close + 1, " %c %d %d", &m.state, &parent, &processGroup) != 3 ||
                    processGroup != group)
                    continue;
                std::ifstream status(dir + "/status");
                for (std::string line; std::getline(status, line);)
                    if (line.rfind("SigBlk:", 0) == 0)
                        m.stopping = (std::strtoull(line.c_str() + 7, nullptr, 16) >> (SIGTSTP - 1)) & 1;
                all = all && ready(m);
            }
            closedir(proc);
            if (all) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    static std::string readFirstLine(const std::string& path) {
        std::ifstream f(path);
        std::string line;
        std::getline(f, line);
        return line;
    }

    [[noreturn]] static void runAsParent() {
        const pid_t show = fork();
        if (show == 0) {
            execl(MORLET4_BINARY, "morlet4", "--terminal", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        while (waitpid(show, &status, 0) != show) {
        }
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }

    bool closed = false;  // the other side of the terminal has gone

    bool readSome(int waitMs) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, waitMs) <= 0) return false;
        char bytes[65536];
        const ssize_t n = read(master, bytes, sizeof bytes);
        if (n <= 0) {
            closed = true;
            return false;
        }
        output.append(bytes, static_cast<size_t>(n));
        return true;
    }
};

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

struct WayOut {
    const char* name;
    const char* keys;  // sent after the first frame, or null
    const char* then;  // sent a moment later, or null
    int signal;        // sent after the first frame, or 0
    int exitCode;      // expected when it exits normally, -1 when killed
    int killedBy;      // expected signal when killed
};
// Test names show the way out, not the bytes of the case.
void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

class TerminalWayOut : public ::testing::TestWithParam<WayOut> {};

// Whatever ends the show, the terminal is left as it was found: main screen, cursor shown,
// keyboard protocol and title popped, input modes as before.
TEST_P(TerminalWayOut, RestoresTheTerminal) {
    const WayOut way = GetParam();
    ShowOnPty show(100, 60);
    ASSERT_GT(show.pid, 0);
    ASSERT_TRUE(show.waitFor("\x1b[?1049h")) << "never took the terminal: " << show.output;
    EXPECT_TRUE(show.waitFor("\x1b[8;50;80t")) << "asks for 80x50";
    EXPECT_TRUE(show.waitFor("\x1b[>11u"));
    EXPECT_TRUE(show.waitFor("\x1b]2;Morlet4 console window - press alt-enter for fullscreen\x07"));
    ASSERT_TRUE(show.waitFor("\x1b[?2026l")) << "no frame";
    termios during{};
    tcgetattr(show.slave, &during);
    EXPECT_FALSE(during.c_lflag & (ICANON | ECHO)) << "input is raw while the show runs";
    if (way.keys) show.send(way.keys);
    if (way.then) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_EQ(waitpid(show.pid, &show.status, WNOHANG), 0) << "the first keys did not end the show";
        show.send(way.then);
    }
    if (way.signal) kill(show.pid, way.signal);
    ASSERT_TRUE(show.waitExit()) << "still running";

    if (way.exitCode >= 0) {
        ASSERT_TRUE(WIFEXITED(show.status));
        EXPECT_EQ(WEXITSTATUS(show.status), way.exitCode);
    } else {
        ASSERT_TRUE(WIFSIGNALED(show.status));
        EXPECT_EQ(WTERMSIG(show.status), way.killedBy);
    }
    const std::string tail = show.output.substr(show.output.rfind("\x1b[?2026h"));
    for (const char* restore : {"\x1b[<u", "\x1b[0m", "\x1b[?25h", "\x1b[?1049l", "\x1b[23;0t"})
        EXPECT_NE(tail.find(restore), std::string::npos) << "missing " << restore + 1;
    EXPECT_LT(tail.find("\x1b[<u"), tail.find("\x1b[?1049l")) << "pops the protocol before leaving";
    termios after{};
    tcgetattr(show.slave, &after);
    EXPECT_TRUE(sameModes(show.before, after)) << "terminal modes restored";
}

INSTANTIATE_TEST_SUITE_P(Ways, TerminalWayOut,
                         ::testing::Values(WayOut{"SpaceThenEscape", " ", "\x1b", 0, 0, 0},
                                           WayOut{"CtrlC", "\x03", nullptr, 0, -1, SIGINT},
                                           WayOut{"Sigterm", nullptr, nullptr, SIGTERM, -1, SIGTERM},
                                           WayOut{"Sighup", nullptr, nullptr, SIGHUP, -1, SIGHUP},
                                           WayOut{"Crash", nullptr, nullptr, SIGSEGV, -1, SIGSEGV},
                                           // ... and every other signal whose default ends us
                                           WayOut{"Sigpipe", nullptr, nullptr, SIGPIPE, -1, SIGPIPE},
                                           WayOut{"Sigusr1", nullptr, nullptr, SIGUSR1, -1, SIGUSR1},
                                           WayOut{"Sigalrm", nullptr, nullptr, SIGALRM, -1, SIGALRM}),
                         [](const ::testing::TestParamInfo<WayOut>& p) { return std::string(p.param.name); });

// Ctrl+Z gives the terminal back while the show is stopped; fg takes it again and repaints,
// also when a parent (make, a script) stops with it and the shell takes the terminal first.
class TerminalSuspend : public ::testing::TestWithParam<Job> {};

TEST_P(TerminalSuspend, GivesTheTerminalBackAndTakesItAgainOnFg) {
    ShowOnPty show(100, 60, GetParam());
    ASSERT_GT(show.pid, 0);
    ASSERT_TRUE(show.waitFor("\x1b[?2026l")) << "no frame";
    // Under make the show's restore waits behind output the terminal has not taken yet,
    // while the parent stops at once and the shell takes the terminal back: the show
    // gives it back from the background. Output held (as by Ctrl+S) until the shell has
    // the terminal makes that order certain.
    const bool underParent = GetParam() != Job::direct;
    if (underParent) tcflow(show.slave, TCOOFF);
    show.send("\x1a");
    ASSERT_TRUE(show.waitStopped());
    if (GetParam() == Job::fgAtOnce) {
        // fg while the show still waits for the terminal to take its restore: it must not
        // stop afterwards, with nobody left to continue it.
        ASSERT_TRUE(show.continueShow());
        tcflow(show.slave, TCOON);
        ASSERT_TRUE(show.waitFor("\x1b[?1049l")) << "left the alternate screen";
        ASSERT_TRUE(show.waitFor("\x1b[?1049h")) << "took the terminal again";
        show.send("\x1b");
        ASSERT_TRUE(show.waitExit());
        ASSERT_TRUE(WIFEXITED(show.status));
        EXPECT_EQ(WEXITSTATUS(show.status), 0);
        return;
    }
    if (underParent) tcflow(show.slave, TCOON);
    ASSERT_TRUE(show.waitFor("\x1b[?1049l")) << "left the alternate screen";
    termios stoppedModes{};
    for (int i = 0; i < 100; ++i) {  // the show restores them from the background
        tcgetattr(show.slave, &stoppedModes);
        if (sameModes(show.before, stoppedModes)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(sameModes(show.before, stoppedModes)) << "modes restored while stopped";

    ASSERT_TRUE(show.continueShow());
    ASSERT_TRUE(show.waitFor("\x1b[?1049h")) << "took the terminal again";
    EXPECT_TRUE(show.waitFor("\x1b[2J")) << "repainted in full";
    termios during{};
    tcgetattr(show.slave, &during);
    EXPECT_FALSE(during.c_lflag & (ICANON | ECHO));
    show.send("\x1b");
    ASSERT_TRUE(show.waitExit());
    ASSERT_TRUE(WIFEXITED(show.status));
    EXPECT_EQ(WEXITSTATUS(show.status), 0);
}

std::string jobName(Job job) {
    return job == Job::direct ? "Direct" : job == Job::underParent ? "UnderAParent" : "FgAtOnceUnderAParent";
}
void PrintTo(Job job, std::ostream* os) { *os << jobName(job); }

INSTANTIATE_TEST_SUITE_P(Jobs, TerminalSuspend, ::testing::Values(Job::direct, Job::underParent, Job::fgAtOnce),
                         [](const ::testing::TestParamInfo<Job>& p) { return jobName(p.param); });

// A terminal too small for the show still shows what fits; afterwards one line says what
// size is needed, naming the size the terminal has at the end, after any resizing.
TEST(TerminalScreen, SaysHowLargeASmallTerminalMustBe) {
    struct Size {
        int columns, rows;
    };
    struct Case {
        const char* name;
        Size start;
        std::vector<Size> resizes;  // one after the other, once the show has settled
        const char* note;           // the size named afterwards, or null for no note
    };
    const Case cases[] = {
        {"small all along", {60, 30}, {}, "60x30"},
        {"resized smaller", {100, 60}, {{90, 55}, {60, 30}, {70, 40}}, "70x40"},
        {"resized larger", {60, 30}, {{70, 40}, {50, 20}, {100, 60}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowOnPty show(c.start.columns, c.start.rows);
        ASSERT_GT(show.pid, 0);
        ASSERT_TRUE(show.waitFor("\x1b[?2026l")) << "no frame";
        std::this_thread::sleep_for(std::chrono::milliseconds(1300));
        for (const Size& size : c.resizes) {
            winsize w{};
            w.ws_col = static_cast<unsigned short>(size.columns);
            w.ws_row = static_cast<unsigned short>(size.rows);
            ioctl(show.master, TIOCSWINSZ, &w);
        }
        show.waitFor("never", 0.3);
        show.send("\x1b");
        ASSERT_TRUE(show.waitExit());
        ASSERT_TRUE(WIFEXITED(show.status));
        EXPECT_EQ(WEXITSTATUS(show.status), 0);
        const size_t left = show.output.rfind("\x1b[?1049l");
        ASSERT_NE(left, std::string::npos);
        const std::string after = show.output.substr(left);
        if (c.note) {
            EXPECT_NE(after.find(std::string(c.note) + " cells"), std::string::npos) << after;
            EXPECT_NE(after.find("80x50"), std::string::npos) << after;
        } else {
            EXPECT_EQ(after.find("80x50"), std::string::npos) << after;
        }
    }
}

size_t occurrences(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
    return count;
}

// --max-fps paces the loop: at 50 the show presents about 50 frames a second (each in one
// synchronized update). Counted in the scroller, where every turn's frame differs from the
// one before, with a wide margin for a loaded machine.
TEST(TerminalPacing, FiftyTurnsASecondPresentAboutFiftyFrames) {
    ShowOnPty show(100, 60, Job::none, {{"--max-fps", "50"}, {}, true});
    ASSERT_GT(show.pid, 0);
    ASSERT_TRUE(show.waitFor("\x1b[?2026l", 10)) << "no frame";
    // Two skips reach the scroller; the second comes when the first no longer counts as held.
    show.send(" ");
    show.waitFor("never", 0.9);
    show.send(" ");
    show.waitFor("never", 0.3);
    const size_t from = show.output.size();
    show.waitFor("never", 3.0);
    const size_t frames = occurrences(show.output.substr(from), "\x1b[?2026l");
    EXPECT_GE(frames, 120u);
    EXPECT_LE(frames, 165u);
    show.send("\x1b");
    ASSERT_TRUE(show.waitExit());
    EXPECT_TRUE(WIFEXITED(show.status) && WEXITSTATUS(show.status) == 0);
}

// Escape while the music plays gives the terminal back before anything waits on the sound
// library. Here SDL's audio thread is stuck writing to a device nobody reads (the disk
// driver's FIFO): the terminal must come back all the same. Drained, the show ends.
TEST(TerminalQuit, GivesTheTerminalBackBeforeWaitingOnTheAudio) {
    char folder[] = "/tmp/morlet4-sound-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string fifo = std::string(folder) + "/sound.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int device = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(device, 0);
    {
        ShowOnPty show(100, 60, Job::none, {{}, {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", fifo}}, true});
        ASSERT_GT(show.pid, 0);
        ASSERT_TRUE(show.waitFor("\x1b[?2026l", 10)) << "no frame";
        // Once the FIFO is full and stays so, the audio thread is stuck in a write.
        int queued = -1;
        for (int steady = 0, i = 0; i < 200 && steady < 6; ++i) {
            int now = 0;
            ioctl(device, FIONREAD, &now);
            steady = now > 0 && now == queued ? steady + 1 : 0;
            queued = now;
            show.waitFor("never", 0.05);
        }
        ASSERT_GT(queued, 0) << "no sound reached the device";

        show.send("\x1b");
        EXPECT_TRUE(show.waitFor("\x1b[?1049l", 10)) << "the terminal was not given back";
        termios after{};
        for (int i = 0; i < 100; ++i) {
            tcgetattr(show.slave, &after);
            if (sameModes(show.before, after)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(sameModes(show.before, after)) << "modes restored";

        // The device plays on; whatever still waits for it may now finish.
        char bytes[65536];
        for (int i = 0; i < 200 && !show.exited; ++i) {
            while (read(device, bytes, sizeof bytes) > 0) {
            }
            show.waitExit(0.05);
        }
        ASSERT_TRUE(show.exited);
        EXPECT_TRUE(WIFEXITED(show.status) && WEXITSTATUS(show.status) == 0);
    }
    close(device);
    unlink(fifo.c_str());
    rmdir(folder);
}

// Signals go to the thread that draws and holds the terminal, whose handlers give it back
// and stop the show: the music's threads, SDL's audio thread among them, block every signal
// but the faults.
TEST(TerminalSignals, OnlyTheShowsOwnThreadTakesThem) {
    ShowOnPty show(100, 60, Job::none, {{}, {{"SDL_AUDIODRIVER", "dummy"}}, true});
    ASSERT_GT(show.pid, 0);
    ASSERT_TRUE(show.waitFor("\x1b[?2026l", 10)) << "no frame";
    const std::string tasks = "/proc/" + std::to_string(show.pid) + "/task";
    std::vector<std::string> others;
    for (int i = 0; i < 100 && others.empty(); ++i) {
        show.waitFor("never", 0.05);
        if (DIR* d = opendir(tasks.c_str())) {
            while (dirent* entry = readdir(d))
                if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != show.pid) others.push_back(entry->d_name);
            closedir(d);
        }
    }
    ASSERT_FALSE(others.empty()) << "the music plays on a thread of its own";
    for (const std::string& task : others) {
        std::ifstream status(tasks + "/" + task + "/status");
        unsigned long long blocked = 0;
        for (std::string line; std::getline(status, line);)
            if (line.rfind("SigBlk:", 0) == 0) blocked = std::strtoull(line.c_str() + 7, nullptr, 16);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH, SIGUSR1})
            EXPECT_TRUE((blocked >> (sig - 1)) & 1) << "thread " << task << " takes " << strsignal(sig);
    }
    show.send("\x1b");
    ASSERT_TRUE(show.waitExit());
}

}  // namespace
