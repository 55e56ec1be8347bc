#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A program started with a pipe to its standard input, found on PATH.
class ChildProcess {
public:
    ~ChildProcess();
    // False, with the reason, when the program cannot be started.
    bool start(const std::vector<std::string>& argv, bool pipeInput, std::string& error);
    // Writes all bytes to its standard input; false once the program no longer reads.
    bool write(const void* data, size_t size);
    // Closes its input and waits; returns its exit status (127: it could not be run,
    // 128 + n: killed by signal n).
    int finish();

private:
    pid_t pid = -1;
    int inputFd = -1;
};

// True when a program of that name is on PATH.
bool programOnPath(const std::string& name);
