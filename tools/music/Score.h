#pragma once

#include <string>
#include <vector>

#include "tools/music/Synth.h"

// The track: 120 beats a minute, a pattern is 64 rows of 1/16 s, that is two bars of 4/4.
constexpr double patternSeconds = 4.0;
constexpr int songPatterns = 43;
constexpr double songSeconds = patternSeconds * songPatterns;

// Mistakes in the written score: phrases that do not fill their pattern, unknown notes or
// chords. Empty when the score is sound.
std::vector<std::string> scoreProblems();

// Every note of patterns [first, first + count), timed from the start of `first`.
std::vector<Note> patternNotes(int first, int count);

// Patterns [first, first + count) mixed to interleaved stereo with the echo, unscaled. Notes
// that begin before `first` are not heard, so a range renders on its own.
std::vector<float> renderPatterns(int first, int count);

// The whole track scaled so that its largest sample is `peak`; it ends in silence.
std::vector<float> renderSong(float peak);
