#pragma once

#include <string>
#include <vector>

// How the score is written: chord names, note names and phrases of them.

struct Chord {
    int root = -1;               // pitch class 0-11; -1 for a bar without harmony
    std::vector<int> intervals;  // semitones above the root
};

struct Tone {
    int midi = -1;   // -1 is a rest
    int length = 0;  // sixteenths
};

// "Am", "F", "C#", "Bb", "E7", or "-" for a bar without harmony.
bool parseChord(const std::string& name, Chord& chord);

// "C#5" -> 73 (A4 = 69).
bool parseNote(const std::string& name, int& midi);

// "NOTE:LENGTH" tokens, lengths in sixteenths, "-" for a rest; "|" marks bars for reading.
bool parsePhrase(const char* text, std::vector<Tone>& tones, std::string& problem);
