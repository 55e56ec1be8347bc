#pragma once

#include <memory>
#include <string>

#include "runtime/options.h"
#include "runtime/seams.h"

// The screen and keys of a live show, chosen from what the machine offers.
struct LiveDevices {
    std::unique_ptr<Screen> screen;
    std::unique_ptr<Keys> keys;
    std::unique_ptr<Music> music;
};

// Fills devices for a live show. False, with the reason, when no screen can be had.
bool chooseLiveDevices(const Options& options, LiveDevices& devices, std::string& why);
