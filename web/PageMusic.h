#pragma once

#include "demo/seams.h"
#include "web/page.h"

// The music through Web Audio: the page decoded the track before the show started.
class PageMusic : public Music {
public:
    void start() override {}
    void open(const char* path) override { pageMusicOpen(path); }
    void play() override { pageMusicPlay(); }
    void setTime(int milliseconds) override { pageMusicSetTime(milliseconds); }
    void close() override { pageMusicClose(); }
};
