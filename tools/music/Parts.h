#pragma once

#include <vector>

#include "tools/music/Notation.h"
#include "tools/music/Synth.h"

// How each part of the band plays one bar over its chord. A bar starts at `bar` seconds.

constexpr double sixteenth = 0.125;  // two rows
constexpr double barSeconds = 2.0;

enum class Bass { none, drone, whole, eighths, drive, walk, dotted };
enum class Arp { none, sparkle, skank, updown, dream, scanner };
enum class Drums { none, hats, build, four, drive, half, gallery, outro, outroHats };
enum class Fill { none, beat, halfBar };

void playBass(Bass style, std::vector<Note>& out, double bar, int barIndex, const Chord& chord);
// `songTime` is where the bar falls in the track, for parts that follow the clock.
void playArp(Arp style, std::vector<Note>& out, double bar, double songTime, const Chord& chord,
             double gain);
// The fill, if any, takes over the end of the second bar.
void playDrums(Drums style, std::vector<Note>& out, double bar, int barIndex, Fill fill);

// The chord tone a third to a sixth below a melody note.
int harmonyBelow(int midi, const Chord& chord);
