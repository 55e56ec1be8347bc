#pragma once

#include "demo/seams.h"

// The music of a headless run: no device, nothing to play.
class SilentMusic : public Music {
public:
    void start() override {}
    void open(const char*) override {}
    void play() override {}
    void setTime(int) override {}
    void close() override {}
};
