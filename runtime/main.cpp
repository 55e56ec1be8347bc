#include <cstdio>
#include <string>

#include "runtime/live.h"
#include "runtime/options.h"
#include "runtime/platform/MonotonicClock.h"
#include "runtime/platform/RecordScreen.h"
#include "runtime/recordRun.h"
#include "runtime/timeline.h"

static int runLive(const Options& options) {
    LiveDevices devices;
    std::string why;
    if (!chooseLiveDevices(options, devices, why)) {
        std::fprintf(stderr, "morlet4: %s\n", why.c_str());
        return 1;
    }
    MonotonicClock clock;
    seams = Seams{&clock, devices.keys.get(), devices.screen.get(), devices.music.get()};
    if (!devices.screen->open()) {
        std::fprintf(stderr, "morlet4: the screen could not be opened\n");
        return 1;
    }
    setupConsole();
    runDemo();
    devices.screen->close();
    return devices.screenLost() ? 1 : 0;
}

static int runRecord(const Options& options) {
    RecordScreen screen(options.outputPath, options.maxFrames);
    if (!runRecorded(options, screen)) {
        std::perror(("morlet4: cannot write " + options.outputPath).c_str());
        return 1;
    }
    if (screen.writeFailed) {
        std::fprintf(stderr, "morlet4: writing %s failed\n", options.outputPath.c_str());
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "morlet4: %s\n", error.c_str());
        return 2;
    }
    switch (options.mode) {
    case Options::Mode::help:
        std::fputs(usageText, stdout);
        return 0;
    case Options::Mode::record:
        return runRecord(options);
    case Options::Mode::screenshot:
    case Options::Mode::video:
        std::fprintf(stderr, "morlet4: this build cannot write pictures or videos yet\n");
        return 1;
    case Options::Mode::live:
        break;
    }
    return runLive(options);
}
