#pragma once

#include <string>
#include <vector>

#include "demo/RecordSettings.h"

// What the page's address asks for. `?record&fps=10&keys=space@8100&start-tick=MS&max-frames=N`
// runs the record mode under the command line's names and rules; without `record` the page
// plays the show, and other names are left to whoever put them there.
struct PageAddress {
    bool record = false;
    RecordSettings settings;
    std::vector<std::string> settingsGiven;
    std::vector<std::string> othersGiven;

    // Reads one name=value pair of the address; false with the error for a bad value.
    bool read(const std::string& name, const std::string& value, std::string& error);
    // Once every pair is read: false with the error when they do not go together.
    bool check(std::string& error) const;
};
