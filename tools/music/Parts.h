#pragma once

#include <vector>

#include "tools/music/Notation.h"
#include "tools/music/Synth.h"

// How each part of the band plays one bar over its chord. A bar starts at `bar` seconds.

constexpr double sixteenth = 0.125;  // two rows
constexpr double barSeconds = 2.0;

enum class Bass {
    none,
    drone,    // root and fifth swelling in, held through both bars
    whole,    // one note a bar
    eighths,  // root and octave in turn
    drive,    // a busy sixteenth figure with octave jumps
    walk,     // root, fifth, octave, fifth
    dotted    // dotted quarters: the half-time feel of the trails
};

enum class Arp {
    none,
    sparkle,  // sixteenths up the chord, narrow pulse, left and right in turn
    skank,    // chord stabs on the off-beats
    updown,   // sixteenths up and down an octave higher, quarter pulse
    dream,    // wandering sixteenths with an added ninth, pulse width breathing, long echo
    scanner   // up and down, sweeping across the stereo field once a second
};

enum class Drums {
    none,
    hats,       // eighth hats only
    build,      // kick on the beat, hats: the drums arriving
    four,       // four on the floor, snare on two and four
    drive,      // four on the floor with open off-beat hats and sixteenths
    half,       // half time: snare on three
    gallery,    // four on the floor with sixteenth hats
    outro,      // kick on one and three
    outroHats   // hats fading out
};

enum class Fill { none, beat, halfBar };

void playBass(Bass style, std::vector<Note>& out, double bar, int barIndex, const Chord& chord);
// `songTime` is where the bar falls in the track, for parts that follow the clock.
void playArp(Arp style, std::vector<Note>& out, double bar, double songTime, const Chord& chord,
             double gain);
// The fill, if any, takes over the end of the second bar.
void playDrums(Drums style, std::vector<Note>& out, double bar, int barIndex, Fill fill);

// The chord tone a third to a sixth below a melody note.
int harmonyBelow(int midi, const Chord& chord);
