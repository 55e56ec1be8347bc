#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/options.h"
#include "runtime/platform/SdlMusic.h"
#include "demo/seams.h"

// The screen, keys and music of a live show, chosen from what the machine offers.
struct LiveDevices {
    std::unique_ptr<Screen> screen;
    std::unique_ptr<Keys> keys;
    std::unique_ptr<SdlMusic> music;
    // True after the show when the screen went away under it (the exit status says so).
    std::function<bool()> screenLost = [] { return false; };
};

// Fills devices for a live show. False, with the reason, when no screen can be had.
bool chooseLiveDevices(const Options& options, LiveDevices& devices, std::string& why);

// Plays the show on the devices, whose screen is open, until it ends or the user quits:
// from the start the options ask for, at most their maxFps turns a second (0: as many as
// the machine allows). The music comes up while the first frames are shown. At the end the
// screen is given back first; then the music stops, without waiting for the sound
// library, and what went wrong with it is said.
void playLive(LiveDevices& devices, const Options& options);
