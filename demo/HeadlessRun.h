#pragma once

#include "demo/RecordClock.h"
#include "demo/RecordKeys.h"
#include "demo/RecordSettings.h"
#include "demo/SilentMusic.h"
#include "demo/seams.h"

// The show exactly as live, but on record mode's virtual clock and scripted keys, with no
// music device (or the given stand-in), presenting to the given screen. The seams are the
// run's from construction until destruction.
//
// Nobody watches a headless run to press Escape, so where the live show would freeze on its
// last frame (a skip past the end) or run on a wrapped clock, the run ends right after
// presenting the first frame outside the show's patterns; and right after its maxFrames-th
// frame (0: before the first). Every frame before is the live one.
class HeadlessRun : public Screen {
public:
    HeadlessRun(const RecordSettings& settings, Screen& shown, Music* music = nullptr);
    ~HeadlessRun() override;

    // Opens the screen and starts the show; false when the screen did not open.
    bool start();
    // One loop turn; false once the show is over.
    bool turn();
    // Stops the show and closes the screen.
    void finish();

    // The screen the loop presents to: the end rules in front of the given screen.
    bool open() override { return screen.open(); }
    void setTitle(const char* title) override { screen.setTitle(title); }
    bool present(const Cell* frame) override;
    void close() override { screen.close(); }

    RecordClock clock;
    RecordKeys keys;
    long long presented = 0;

private:
    Screen& screen;
    SilentMusic silent;
    long long maxFrames;
    int startAtMs;
    bool running = false;
    Seams saved;
};
