#pragma once

#include <vector>

#include "tools/music/Score.h"
#include "tools/music/Fft.h"

// How well an ear can follow the melody in the finished mix: a pitch tracker picks the most
// salient pitch of every sixteenth (harmonic summation over the whole mix), and the score is
// the share of the melody's sixteenths on which it names the written note exactly. A melody
// that sinks into the chords' register loses to them, as it does for a listener.
class LeadTracker {
public:
    explicit LeadTracker(int samplesPerSecond);

    // The most salient MIDI pitch, lowestPitch .. highestPitch, of the frame centred at
    // `centre` (a sample index into `mono`).
    int salientPitch(const std::vector<double>& mono, long centre);

    struct Result {
        int sixteenths = 0;  // sixteenths on which a written note sounds
        int followed = 0;    // of them, those on which the tracker names that note
        double score() const { return sixteenths > 0 ? static_cast<double>(followed) / sixteenths : 0.0; }
    };
    Result follow(const std::vector<double>& mono, const std::vector<WrittenNote>& notes);

    // From G3: the chords' register counts as a rival, the bass line's roots do not.
    static constexpr int lowestPitch = 55;
    static constexpr int highestPitch = 100;
    static constexpr int harmonics = 8;

private:
    int rate;
    Fft fft;
    // For every candidate pitch and harmonic, the bins within a quarter tone of it.
    std::vector<int> firstBin;
    std::vector<int> lastBin;
};
