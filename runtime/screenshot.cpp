#include "runtime/screenshot.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "raster/Rasteriser.h"
#include "runtime/platform/EndingSignals.h"
#include "runtime/platform/SignalCatcher.h"
#include "runtime/recordRun.h"

uint64_t screenshotTurn(double seconds, int fps) {
    if (!(seconds * 1000.0 < 1e12)) return UINT64_MAX;
    // Times arrive as decimal seconds: 0.3 s is 300.00000000000006 ms in a double and
    // must still mean the turn at 300 ms.
    const double ms = std::ceil(seconds * 1000.0 - 1e-6);
    const uint64_t target = ms > 0 ? static_cast<uint64_t>(ms) : 0;
    // Smallest k with floor(k * 1000 / fps) >= target, that is k * 1000 >= target * fps.
    return (target * static_cast<uint64_t>(fps) + 999) / 1000;
}

bool FrameCatcher::present(const Cell* shown) {
    if (presented++ < turn) return true;
    std::memcpy(frame, shown, sizeof frame);
    caught = true;
    return false;
}

bool writeScreenshot(const Options& options, std::string& error) {
    // Show times count from the show's beginning, also when the run starts further in.
    const double startAt = options.startAtMs / 1000.0;
    char text[160];
    if (options.screenshotSeconds < startAt) {
        std::snprintf(text, sizeof text, "the run starts at %g s (--start-at); no picture at %g s", startAt,
                      options.screenshotSeconds);
        error = text;
        return false;
    }
    FrameCatcher catcher(screenshotTurn(options.screenshotSeconds - startAt, options.fps));
    runRecorded(options, catcher);
    if (!catcher.caught) {
        if (catcher.presented == 0)
            std::snprintf(text, sizeof text, "the show ended before its first frame; no picture at %g s",
                          options.screenshotSeconds);
        else
            std::snprintf(text, sizeof text, "the show ended at %.3f s, before %g s",
                          startAt + static_cast<double>((catcher.presented - 1) * 1000 / options.fps) / 1000.0,
                          options.screenshotSeconds);
        error = text;
        return false;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(rasterWidth) * rasterHeight * 3);
    Rasteriser(pcFont()).rasterise(catcher.frame, rgb.data());
    // A signal while the picture is written waits until it is whole and named, so that
    // no temporary file is left behind.
    bool written;
    {
        SignalCatcher signals;
        written = writePng(options.outputPath.c_str(), rgb.data(), rasterWidth, rasterHeight, error);
        if (SignalCatcher::caught()) dieBySignal(SignalCatcher::caught());
    }
    return written;
}
