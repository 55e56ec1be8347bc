#pragma once

#include <vector>

#include "demo/seams.h"
#include "layers/Cell.h"

// A screen that keeps every frame presented to it, one after another.
class CollectScreen : public Screen {
public:
    bool open() override { return true; }
    void setTitle(const char*) override {}
    bool present(const Cell* frame) override {
        frames.insert(frames.end(), frame, frame + screenCells);
        return true;
    }
    void close() override {}

    std::vector<Cell> frames;  // screenCells each
};
