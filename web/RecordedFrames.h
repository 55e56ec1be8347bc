#pragma once

#include <cstdint>

#include "demo/seams.h"
#include "web/page.h"

// A page record's screen: every frame goes to the script, which keeps them for whoever
// reads the page.
class RecordedFrames : public Screen {
public:
    bool open() override { return true; }
    void setTitle(const char* title) override { pageSetTitle(title); }
    bool present(const Cell* frame) override {
        pageRecordFrame(reinterpret_cast<const uint8_t*>(frame), frameBytes);
        return true;
    }
    void close() override {}
};
