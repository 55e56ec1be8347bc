#pragma once

#include <string>
#include <vector>

// Where the show's pictures and music come from. The first place that is named decides:
// --data DIR, then MORLET4_DATA. Otherwise the first of these that holds any of the
// pictures: the installed data folder, the build's own data (for a program run from its
// build tree), data/ in the current folder.
struct DataPlaces {
    std::string option;       // --data, "" when not given
    std::string environment;  // MORLET4_DATA, "" when unset or empty
    std::string installed;    // where an install puts the data
    std::string build;        // the build's own data, "" for a program that is not in its build tree
    std::string current = "data";
};

struct DataChoice {
    std::string folder;               // the folder the show reads
    std::string reason;               // how it was chosen, for --help
    bool named = false;               // by --data or MORLET4_DATA, not searched for
    bool holdsPictures = false;       // at least one of the pictures is there
    std::vector<std::string> looked;  // every folder looked at, in order
};

DataChoice chooseDataFolder(const DataPlaces& places);

// The places for this program: the environment, the install folder it was built for and,
// for a program in its build tree, that tree's data.
DataPlaces dataPlaces(const std::string& option);

// For --help: where data are looked for, and the folder in use and how it was found.
std::string describeDataChoice(const DataPlaces& places, const DataChoice& choice);

// The one line said instead of a warning per picture when no folder holds any of them.
std::string noPicturesWarning(const DataChoice& choice);
