#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "runtime/platform/ChildProcess.h"
#include "runtime/platform/VideoFrame.h"
#include "demo/seams.h"

// Record mode's screen for video export: every presented frame, rasterised and scaled,
// goes down a pipe to the encoder, with a progress line on stderr.
class VideoScreen : public Screen {
public:
    VideoScreen(ChildProcess& encoder, VideoGeometry geometry, int fps, VideoPixels pixels = VideoPixels::rgb24);
    bool open() override { return true; }
    void setTitle(const char*) override {}
    bool present(const Cell* frame) override;
    void close() override;

    long frames = 0;
    bool encoderGone = false;
    bool showProgress = true;

private:
    void progress(bool last);

    ChildProcess& encoder;
    int fps;
    VideoFrameMaker maker;
    std::chrono::steady_clock::time_point begin, lastProgress;
};
