#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "demo/seams.h"
#include "files/OutputFile.h"

// Record mode's screen: appends every presented frame to a file (the run's end rules say
// when to stop).
class RecordScreen : public Screen {
public:
    explicit RecordScreen(std::string target) : path(std::move(target)) {}
    ~RecordScreen() override { close(); }
    // Creates the file, or empties the one there (a device or FIFO is simply opened).
    bool open() override;
    void setTitle(const char*) override {}
    bool present(const Cell* frame) override;
    void close() override;
    // After a failure: removes the file if this run created it. True when it did.
    bool removeIfCreated() { return created.remove(); }

    long long framesWritten = 0;
    bool writeFailed = false;
    int error = 0;             // errno of the failed open or write
    bool regularFile = false;  // not a device or FIFO

private:
    void fail();

    std::string path;
    std::FILE* file = nullptr;
    CreatedFile created;
};
