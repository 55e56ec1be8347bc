#include "demo/timeline.h"

#include <cstdint>

#include "demo/seams.h"
#include "show/assets.h"
#include "show/layerSet.h"
#include "show/runningOrder.h"

int pattern = 0;
int row = 0;
int scenePattern = 0;
Cell FrameBuffer[screenCells];

const char* const consoleTitle = "Morlet4 console window - press alt-enter for fullscreen";

namespace {

// What the loop keeps from turn to turn.
struct LoopState {
    float start = 0;          // the clock's seconds at pattern 0
    int spaceLatch = 0;       // Space was down at the last turn
    bool done = false;        // the end pattern was dispatched
    uint32_t tickAhead = 0;   // how far into the show it started, in ticks
};
LoopState loop;

constexpr double perPattern = 1.0 / secondsPerPattern;

// The tick count in seconds, scaled by the single-precision 0.001 as the show always has.
// A show started further in reads its clock that far ahead rather than moving its start
// back: every turn then computes, to the last bit, the time the whole show computes at that
// moment, and the count wraps as it would there.
double clockSeconds() {
    return static_cast<double>(static_cast<uint32_t>(tickCount() + loop.tickAhead)) * static_cast<double>(0.001f);
}

// Seconds since pattern 0; pattern and row follow from them.
float readTimeline() {
    seams.clock->beginTurn();
    const float elapsed = static_cast<float>(clockSeconds() - loop.start);
    pattern = static_cast<int>(elapsed * perPattern);
    row = static_cast<int>(perPattern * elapsed * 64) % 64;
    return elapsed;
}

// Space moves the show four patterns on and the music with it. One answer drives both the
// skip and the latch, so a held Space skips once.
void skipOnSpace(float& elapsed) {
    const bool space = seams.keys->pressed(Key::space);
    if (space && loop.spaceLatch == 0) {
        pattern += 4;
        loop.spaceLatch = 1;
        loop.start = static_cast<float>(loop.start - (4 * secondsPerPattern - 0.2));
        elapsed = static_cast<float>(clockSeconds() - loop.start);
        seams.music->setTime(static_cast<int>(elapsed * 1000.0));
    }
    if (!space) loop.spaceLatch = 0;
}

// The act that owns the pattern draws the frame into canvas; the end pattern ends the show.
// Any other pattern (past the end after a skip) draws nothing, and the last frame stays.
void drawScene(float elapsed) {
    if (const Act* act = actAt(pattern)) {
        scenePattern = pattern - act->firstPattern;
        const float sceneTime = static_cast<float>(elapsed - act->firstPattern * static_cast<double>(secondsPerPattern));
        act->scene(SceneTime{sceneTime, pattern, scenePattern, row});
    } else if (pattern == endPattern) {
        loop.done = true;
    }
}

}  // namespace

void setupConsole() {
    showRandom.tickCount = tickCount;
    showRandom.seed(tickCount());
    // The intro's random stretch draws from this generator, so these 80 draws are part of
    // the show even though nothing looks a window up by this title any more.
    char randomTitle[81];
    for (int i = 0; i < 80; ++i) randomTitle[i] = static_cast<char>(((showRandom.next() & 0x31) + 0x41) & 0xFF);
    randomTitle[80] = 0;
    (void)randomTitle;
    seams.screen->setTitle(consoleTitle);
}

bool presentFrame() { return seams.screen->present(FrameBuffer); }

bool startDemo(int startAtMs) {
    loop = LoopState{};
    seams.music->start();
    buildLayerSet();
    seams.music->open(dataPath(musicFile).c_str());
    seams.music->play();
    loop.start = static_cast<float>(clockSeconds());
    loop.tickAhead = static_cast<uint32_t>(startAtMs);
    seams.music->setTime(startAtMs);
    return !seams.keys->pressed(Key::escape);
}

bool demoTurn() {
    float elapsed = readTimeline();
    skipOnSpace(elapsed);
    drawScene(elapsed);
    canvas->copyToFrame(FrameBuffer);
    if (!presentFrame()) return false;
    if (seams.keys->pressed(Key::escape)) return false;
    return !loop.done;
}

void stopDemo() { seams.music->close(); }

void runDemo(int startAtMs) {
    if (startDemo(startAtMs))
        while (demoTurn()) {
        }
    stopDemo();
}
