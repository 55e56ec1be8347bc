#include <gtest/gtest.h>

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "pngImages.h"
#include "raster/Rasteriser.h"
#include "runtime/recordRun.h"
#include "runtime/screenshot.h"
#include "testSupport.h"

namespace {

// Keeps every frame the show presents, up to a limit.
class FrameList : public Screen {
public:
    explicit FrameList(size_t most) : limit(most) {}
    bool open() override { return true; }
    void setTitle(const char*) override {}
    bool present(const Cell* frame) override {
        frames.emplace_back(frame, frame + screenCells);
        return frames.size() < limit;
    }
    void close() override {}

    size_t limit;
    std::vector<std::vector<Cell>> frames;
};

std::string tempPng(const char* name) { return testing::TempDir() + "morlet4-" + name + ".png"; }

TEST(Screenshot, TurnIsTheFirstAtOrAfterTheTime) {
    struct Case {
        double seconds;
        int fps;
        uint64_t turn;
    };
    const Case cases[] = {
        {0, 60, 0},
        {0.3, 60, 18},     // 18 * 1000 / 60 is exactly 300 ms
        {0.301, 60, 19},   // turn 18 is at 300 ms, too early
        {0.0101, 60, 1},
        {2.05, 10, 21},
        {1.0, 7, 7},       // turn 6 reads 857 ms, turn 7 reads 1000
        {172.0, 60, 10320},
        {1e300, 60, UINT64_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at " << c.fps << " fps");
        EXPECT_EQ(screenshotTurn(c.seconds, c.fps), c.turn);
    }
}

TEST(Screenshot, WritesTheFramePresentedAtThatTime) {
    Options record;
    record.mode = Options::Mode::record;
    record.fps = 10;
    FrameList all(1010);
    ASSERT_TRUE(runRecorded(record, all));

    struct Case {
        double seconds;
        int startAtMs;
    };
    // A show started further in still counts show time from its beginning; the scroller
    // carries nothing over from earlier frames, so its picture is the whole show's.
    const Case cases[] = {{0.0, 0}, {0.35, 0}, {2.05, 0}, {100.35, 100000}};
    for (const Case& c : cases) {
        const double seconds = c.seconds;
        SCOPED_TRACE(seconds);
        Options options = record;
        options.mode = Options::Mode::screenshot;
        options.screenshotSeconds = seconds;
        options.startAtMs = c.startAtMs;
        options.outputPath = tempPng("at");
        std::string error;
        ASSERT_TRUE(writeScreenshot(options, error)) << error;
        std::vector<uint8_t> rgb;
        int w = 0, h = 0;
        ASSERT_TRUE(readPng(options.outputPath, rgb, w, h));
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 400);
        const size_t turn = screenshotTurn(seconds, record.fps);
        EXPECT_TRUE(rgb == rasterised(all.frames.at(turn).data()));
        std::remove(options.outputPath.c_str());
    }
}

TEST(Screenshot, CommandLine) {
    const std::string path = tempPng("first");
    const CommandResult made = runMorlet4("--screenshot 0 '" + path + "'");
    ASSERT_EQ(made.status, 0) << made.out;
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(readPng(path, rgb, w, h));
    std::remove(path.c_str());
    Options record;
    record.mode = Options::Mode::record;
    FrameList first(1);
    ASSERT_TRUE(runRecorded(record, first));
    EXPECT_TRUE(rgb == rasterised(first.frames.at(0).data()));

    // No picture past the end of the show, and none when the file cannot be written.
    struct Case {
        std::string args;
        const char* mentions;
    };
    const Case failures[] = {
        {"--screenshot 200 '" + path + "' --fps 5", "ended at 172"},
        {"--start-at 170 --screenshot 175 '" + path + "' --fps 5", "ended at 172.000 s"},
        {"--start-at 100 --screenshot 99.9 '" + path + "' --fps 5", "starts at 100 s"},
        {"--screenshot 1 /nonexistent-dir/x.png --fps 5", "nonexistent-dir"},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.mentions);
        const CommandResult r = runMorlet4(c.args);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.out.find(c.mentions), std::string::npos) << r.out;
        EXPECT_NE(access(path.c_str(), F_OK), 0);
    }
}

// A screenshot that cannot be written says why and leaves what was there: a device stays a
// device, an earlier picture keeps its bytes, and no temporary file stays behind.
TEST(Screenshot, FailuresLeaveTheTargetAlone) {
    TempFolder dir;
    if (!dir.makeDevice("full", 7)) GTEST_SKIP() << "device nodes cannot be made here (needs root)";
    std::ofstream(dir / "old.png") << "an earlier picture";
    const std::string shot = std::string(MORLET4_BINARY) + " --fps 5 --screenshot 40 ";

    CommandResult r = shell(shot + dir / "full");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("No space left on device"), std::string::npos) << r.out;
    EXPECT_TRUE(isCharacterDevice(dir / "full"));

    r = shell(withFileSizeLimit(4000, shot + dir / "old.png"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("File too large"), std::string::npos) << r.out;
    EXPECT_EQ(readFile(dir / "old.png"), "an earlier picture");
    EXPECT_EQ(hiddenFiles(dir.path), "");
}

}  // namespace
