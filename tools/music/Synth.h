#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A small chip-style synthesiser: every sound is one Note of a pulse, triangle or noise
// oscillator with its own envelope, pitch movement and placement, mixed into a stereo bus.

constexpr int sampleRate = 44100;

enum class Wave { pulse, triangle, noise };

struct Note {
    Wave wave = Wave::pulse;
    double start = 0.0;      // seconds from the start of the rendered range
    double gate = 0.1;       // seconds held before the release begins
    double freq = 440.0;     // Hz; for noise, the rate at which the noise register steps
    // Pitch glide: the frequency moves from freq towards glideTo with time constant glideTime.
    double glideTo = 0.0;
    double glideTime = 0.0;
    // Pulse width at the start and at the end of the gate (the classic duty sweep).
    double duty = 0.5;
    double dutyEnd = 0.5;
    // Fast arpeggio: cycles through up to four semitone offsets at arpRate steps a second.
    int arp[4] = {0, 0, 0, 0};
    int arpCount = 0;
    double arpRate = 50.0;
    // Vibrato in semitones, fading in after vibratoDelay seconds.
    double vibratoDepth = 0.0;
    double vibratoRate = 5.5;
    double vibratoDelay = 0.2;
    // Envelope: linear attack, exponential fall to sustain, exponential release after the gate.
    double attack = 0.002;
    double decay = 0.1;
    double sustain = 1.0;
    double release = 0.03;
    bool metallic = false;   // noise: the short register, a pitched metallic hiss
    double gain = 0.2;
    double pan = 0.0;        // -1 left .. +1 right
    double echo = 0.0;       // share sent to the echo
};

// Stereo float bus, interleaved left/right, plus a mono send for the echo.
struct Mix {
    std::vector<float> samples;
    std::vector<float> send;

    explicit Mix(size_t frames) : samples(frames * 2, 0.0f), send(frames, 0.0f) {}
    size_t frames() const { return send.size(); }
};

// Seconds after which the note's release has fallen below audibility.
double noteEnd(const Note& note);

// Adds the note to the bus; the part outside the bus is dropped.
void renderNote(const Note& note, Mix& mix);

// Ping-pong echo of the send into the bus: first repeat left, then right, and so on.
void applyEcho(Mix& mix, double delaySeconds, double feedback);

// Turns the loudest moments down so that no sample exceeds `threshold`: the gain falls over a
// few milliseconds ahead of each peak (the envelope is worked out backwards, so it looks ahead)
// and recovers over about a tenth of a second after it. Quiet passages are left untouched.
void limitPeaks(std::vector<float>& interleaved, float threshold);

// Largest absolute sample of the bus.
float peakOf(const std::vector<float>& samples);

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double midiHz(double midi);
