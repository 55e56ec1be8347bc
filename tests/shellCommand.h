#pragma once

// Running commands from tests: the built program, ffmpeg and friends.

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

struct CommandResult {
    int status;       // exit status; 128 + n when killed by signal n
    std::string out;  // stdout and stderr together
};

inline CommandResult shell(const std::string& cmd) {
    CommandResult r{-1, {}};
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

// The built morlet4 with the given arguments.
inline CommandResult runMorlet4(const std::string& args) { return shell(std::string(MORLET4_BINARY) + " " + args); }

inline std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}
