#include "tools/music/Score.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tools/music/Instruments.h"
#include "tools/music/Notation.h"
#include "tools/music/Parts.h"

namespace {

constexpr double echoDelay = 3 * sixteenth;
constexpr double echoFeedback = 0.4;
// The close: everything fades out here, and the last second is silence.
constexpr double fadeStart = 169.5;
constexpr double fadeEnd = 171.0;
constexpr float limiterThreshold = 0.7f;  // of the raw peak: about 3 dB of limiting at most

// ---------------------------------------------------------------- the tunes

// Intro: a hint of what is coming, over Dm and E.
const char* hintDm = "D5:12 E5:4 | F5:8 A5:8";
const char* hintE = "G#5:12 B5:4 | E5:16";

// Credits: one riff per name, answered by a run when the credits have gone.
const char* credits1 = "A4:2 C5:2 E5:2 A5:4 G5:2 E5:4 | F5:2 E5:2 C5:2 A4:6 -:4";
const char* credits2 = "G4:2 C5:2 E5:2 G5:4 F5:2 E5:4 | D5:2 B4:2 G4:2 D5:6 -:4";
const char* credits3 = "A4:2 C5:2 E5:2 A5:4 B5:2 C6:4 | C6:2 A5:2 F5:2 C5:6 -:4";
const char* creditsRun =
    "D5:2 F5:2 A5:2 D6:2 A5:2 F5:2 D5:2 F5:2 | E5:2 G#5:2 B5:2 E6:2 D6:2 B5:2 G#5:2 B5:2";

// The main theme, in A minor over Am F | C G | Am F | G E, and its answer.
const char* themeA1 = "E5:4 A5:2 G5:2 E5:4 D5:2 C5:2 | C5:2 D5:2 C5:2 A4:2 F5:6 E5:2";
const char* themeA2 = "E5:4 G5:2 E5:2 C5:4 D5:2 E5:2 | D5:6 B4:2 G4:4 B4:2 D5:2";
const char* themeA3 = "E5:4 A5:2 G5:2 E5:4 A5:2 B5:2 | C6:6 A5:2 F5:4 E5:2 F5:2";
const char* themeA4 = "G5:4 F5:2 E5:2 D5:4 B4:2 D5:2 | E5:6 D5:2 B4:4 G#4:4";
const char* answer1 =
    "E5:2 E5:2 A5:2 G5:2 E5:2 D5:2 E5:2 C5:2 | C5:2 D5:2 C5:2 A4:2 F5:4 G5:2 A5:2";
const char* answer2 = "G5:4 E5:2 G5:2 C6:4 B5:2 G5:2 | D5:6 B4:2 G4:2 A4:2 B4:2 D5:2";
const char* answer3 = "E5:4 A5:2 G5:2 E5:4 A5:2 B5:2 | C6:4 D6:2 C6:2 A5:4 F5:2 A5:2";
const char* answer4 = "G5:4 F5:2 E5:2 D5:2 E5:2 F5:2 D5:2 | E5:4 B4:2 E5:2 G#5:4 B5:4";

// The lift, over F G | Em Am | Dm G | C E: the same figure climbing a step at a time.
const char* lift1 = "A5:3 C6:3 A5:2 G5:4 F5:2 G5:2 | B5:3 D6:3 B5:2 A5:4 G5:2 A5:2";
const char* lift2 = "G5:3 B5:3 G5:2 E5:6 D5:2 | E5:2 A5:2 C6:2 B5:2 A5:8";
const char* lift3 = "F5:3 A5:3 D6:2 C6:4 A5:2 F5:2 | G5:3 B5:3 D6:2 F6:4 E6:2 D6:2";
const char* lift4 = "E6:6 D6:2 C6:4 G5:4 | G#5:4 B5:4 E6:4 D6:2 B5:2";
// The last lift turns to A major, the way into D minor.
const char* liftTurn = "E6:6 D6:2 C6:4 G5:4 | A5:4 C#6:4 E6:8";

// The trails: D minor, half time, long notes.
const char* trails1 = "A5:12 G5:4 | F5:8 E5:4 F5:4";
const char* trails2 = "D5:12 F5:4 | Bb5:8 A5:8";
const char* trails3 = "G5:12 A5:4 | Bb5:8 D6:8";
const char* trails4 = "C#6:16 | A5:8 E5:8";
const char* trails5 = "D6:12 C6:4 | A5:8 F5:4 G5:4";
const char* trails6 = "F5:12 D5:4 | F5:4 Bb5:4 D6:8";
const char* trails7 = "D6:8 C6:4 Bb5:4 | A5:8 G5:8";
const char* trails8 = "E5:8 A5:8 | C#6:16";

// The close.
const char* outro1 = "E5:8 A5:4 G5:4 | F5:8 C5:8";
const char* outro2 = "D5:8 F5:4 A5:4 | G#5:8 B4:8";
const char* outro3 = "A4:16 | -:16";

// ---------------------------------------------------------------- the arrangement

struct PatternPlan {
    const char* chords;   // one chord a bar
    const char* melody;   // 32 sixteenths, or nullptr
    LeadVoice voice;
    Bass bass;
    Arp arp;
    Drums drums;
    bool harmony;         // a second pulse under the melody
    bool pad;             // a held arpeggio chord a bar
    bool crash;           // a crash on the downbeat
    Fill fill;
    double arpGain;       // level of the arpeggio part
};

using V = LeadVoice;
// chords, melody, lead voice, bass, arpeggio, drums, harmony, pad, crash, fill, arpeggio level
const PatternPlan plan[songPatterns] = {
    // The logo is painted: drone, sparkle and a jolt each time it stretches; then the drums.
    {"Am Am", nullptr, V::hint, Bass::drone, Arp::none, Drums::none, false, false, false, Fill::none, 0.03},
    {"F F", nullptr, V::hint, Bass::drone, Arp::sparkle, Drums::none, false, false, false, Fill::none, 0.04},
    {"Dm Dm", hintDm, V::hint, Bass::whole, Arp::sparkle, Drums::hats, false, false, false, Fill::none, 0.045},
    {"E E", hintE, V::hint, Bass::eighths, Arp::sparkle, Drums::build, false, false, false, Fill::halfBar, 0.05},
    // The credits zoom in, one a pattern.
    {"Am F", credits1, V::credits, Bass::eighths, Arp::skank, Drums::four, false, false, true, Fill::none, 0.06},
    {"C G", credits2, V::credits, Bass::eighths, Arp::skank, Drums::four, false, false, true, Fill::none, 0.06},
    {"Am F", credits3, V::credits, Bass::eighths, Arp::skank, Drums::four, false, false, true, Fill::none, 0.06},
    {"Dm E", creditsRun, V::credits, Bass::eighths, Arp::sparkle, Drums::four, false, false, false, Fill::halfBar, 0.05},
    // The scroller: the theme, then its answer.
    {"Am F", themeA1, V::main, Bass::eighths, Arp::skank, Drums::four, false, false, true, Fill::none, 0.06},
    {"C G", themeA2, V::main, Bass::eighths, Arp::skank, Drums::four, false, false, false, Fill::none, 0.06},
    {"Am F", themeA3, V::main, Bass::eighths, Arp::skank, Drums::four, false, false, false, Fill::none, 0.06},
    {"G E", themeA4, V::main, Bass::eighths, Arp::skank, Drums::four, false, false, false, Fill::beat, 0.06},
    {"Am F", answer1, V::main, Bass::eighths, Arp::sparkle, Drums::four, false, true, true, Fill::none, 0.045},
    {"C G", answer2, V::main, Bass::eighths, Arp::sparkle, Drums::four, false, true, false, Fill::none, 0.045},
    {"Am F", answer3, V::main, Bass::eighths, Arp::sparkle, Drums::four, false, true, false, Fill::none, 0.045},
    {"G E", answer4, V::main, Bass::eighths, Arp::sparkle, Drums::four, false, true, false, Fill::halfBar, 0.045},
    // The overlays flash on every beat: the lift.
    {"F G", lift1, V::lift, Bass::drive, Arp::updown, Drums::drive, true, true, true, Fill::none, 0.065},
    {"Em Am", lift2, V::lift, Bass::drive, Arp::updown, Drums::drive, true, true, false, Fill::none, 0.065},
    {"Dm G", lift3, V::lift, Bass::drive, Arp::updown, Drums::drive, true, true, false, Fill::none, 0.065},
    {"C E", lift4, V::lift, Bass::drive, Arp::updown, Drums::drive, true, true, false, Fill::beat, 0.065},
    {"Am F", themeA1, V::lift, Bass::drive, Arp::updown, Drums::drive, true, true, true, Fill::none, 0.065},
    {"C G", themeA2, V::lift, Bass::drive, Arp::updown, Drums::drive, true, true, false, Fill::none, 0.065},
    {"Am F", answer3, V::lift, Bass::drive, Arp::updown, Drums::drive, true, true, false, Fill::none, 0.065},
    {"G E", answer4, V::lift, Bass::drive, Arp::updown, Drums::drive, true, true, false, Fill::beat, 0.065},
    {"F G", lift1, V::lift, Bass::drive, Arp::updown, Drums::drive, true, true, true, Fill::none, 0.065},
    {"Em Am", lift2, V::lift, Bass::drive, Arp::updown, Drums::drive, true, true, false, Fill::none, 0.065},
    {"Dm G", lift3, V::lift, Bass::drive, Arp::updown, Drums::drive, true, true, false, Fill::none, 0.065},
    {"C A", liftTurn, V::lift, Bass::drive, Arp::updown, Drums::drive, true, true, false, Fill::halfBar, 0.065},
    // The trails: D minor, half time, wide echo.
    {"Dm Dm", trails1, V::dream, Bass::dotted, Arp::dream, Drums::none, false, false, false, Fill::none, 0.05},
    {"Bb Bb", trails2, V::dream, Bass::dotted, Arp::dream, Drums::hats, false, false, false, Fill::none, 0.05},
    {"Gm Gm", trails3, V::dream, Bass::dotted, Arp::dream, Drums::half, false, false, false, Fill::none, 0.05},
    {"A A", trails4, V::dream, Bass::dotted, Arp::dream, Drums::half, false, false, false, Fill::beat, 0.05},
    {"Dm Dm", trails5, V::dream, Bass::dotted, Arp::dream, Drums::half, true, false, true, Fill::none, 0.05},
    {"Bb Bb", trails6, V::dream, Bass::dotted, Arp::dream, Drums::half, true, false, false, Fill::none, 0.05},
    {"Gm Gm", trails7, V::dream, Bass::dotted, Arp::dream, Drums::half, true, false, false, Fill::none, 0.05},
    {"A A", trails8, V::dream, Bass::dotted, Arp::dream, Drums::half, true, false, false, Fill::halfBar, 0.05},
    // The gallery: the theme again, bouncing.
    {"Am F", themeA1, V::reprise, Bass::walk, Arp::sparkle, Drums::gallery, false, true, true, Fill::none, 0.045},
    {"C G", themeA2, V::reprise, Bass::walk, Arp::sparkle, Drums::gallery, false, true, false, Fill::none, 0.045},
    {"Am F", themeA3, V::reprise, Bass::walk, Arp::sparkle, Drums::gallery, true, true, false, Fill::none, 0.045},
    {"G E", themeA4, V::reprise, Bass::walk, Arp::sparkle, Drums::gallery, true, true, false, Fill::beat, 0.045},
    // The close: a scanning light and a last A.
    {"Am F", outro1, V::outro, Bass::whole, Arp::scanner, Drums::outro, false, false, true, Fill::none, 0.05},
    {"Dm E", outro2, V::outro, Bass::whole, Arp::scanner, Drums::outroHats, false, false, false, Fill::none, 0.035},
    {"Am -", outro3, V::outro, Bass::whole, Arp::none, Drums::none, false, true, false, Fill::none, 0.0},
};

void introEvents(int pattern, std::vector<Note>& out, double start, const Chord* chords) {
    if (pattern == 0) {
        // The screen is black for two seconds: only a swell; the sparkle starts with the logo.
        wind(out, start, 2.2, 0.05);
        playArp(Arp::sparkle, out, start + barSeconds, barSeconds, chords[1], plan[0].arpGain);
    }
    if (pattern <= 3) {
        // The logo jolts sideways at the top of every bar once it is visible.
        for (int b = 0; b < 2; ++b) {
            if (pattern > 0 || b > 0) {
                zap(out, start + b * barSeconds);
            }
        }
    }
    if (pattern >= 4 && pattern <= 6) {
        riser(out, start, barSeconds, 0.035);  // each credit zooms in over half a pattern
    }
}

}  // namespace

std::vector<std::string> scoreProblems() {
    std::vector<std::string> problems;
    for (int p = 0; p < songPatterns; ++p) {
        const std::string where = "pattern " + std::to_string(p) + ": ";
        std::istringstream names(plan[p].chords);
        std::string name;
        int bars = 0;
        while (names >> name) {
            Chord chord;
            if (!parseChord(name, chord)) {
                problems.push_back(where + "unknown chord '" + name + "'");
            }
            ++bars;
        }
        if (bars != 2) {
            problems.push_back(where + "needs two chords, has " + std::to_string(bars));
        }
        if (plan[p].melody == nullptr) {
            continue;
        }
        std::vector<Tone> tones;
        std::string problem;
        if (!parsePhrase(plan[p].melody, tones, problem)) {
            problems.push_back(where + problem);
            continue;
        }
        int length = 0;
        for (const Tone& tone : tones) {
            length += tone.length;
        }
        if (length != 32) {
            problems.push_back(where + "melody lasts " + std::to_string(length) +
                               " sixteenths, not 32");
        }
    }
    return problems;
}

std::vector<Note> patternNotes(int first, int count) {
    std::vector<Note> notes;
    for (int p = std::max(first, 0); p < std::min(first + count, songPatterns); ++p) {
        const PatternPlan& pattern = plan[p];
        const double start = (p - first) * patternSeconds;
        const double songTime = p * patternSeconds;
        Chord chords[2];
        std::istringstream names(pattern.chords);
        for (Chord& chord : chords) {
            std::string name;
            names >> name;
            parseChord(name, chord);
        }

        introEvents(p, notes, start, chords);
        if (pattern.crash) {
            crash(notes, start, 0.16);
        }
        for (int b = 0; b < 2; ++b) {
            const double bar = start + b * barSeconds;
            playBass(pattern.bass, notes, bar, b, chords[b]);
            playArp(pattern.arp, notes, bar, songTime + b * barSeconds, chords[b], pattern.arpGain);
            playDrums(pattern.drums, notes, bar, b, pattern.fill);
            if (pattern.pad && chords[b].root >= 0) {
                chordStab(notes, bar, barSeconds * 0.95, 48 + chords[b].root, chords[b].intervals,
                          0.035, -0.35);
            }
        }

        std::vector<Tone> tones;
        std::string problem;
        if (pattern.melody == nullptr || !parsePhrase(pattern.melody, tones, problem)) {
            continue;
        }
        int position = 0;
        for (const Tone& tone : tones) {
            const double t = start + position * sixteenth;
            const double length = tone.length * sixteenth;
            if (tone.midi >= 0) {
                lead(notes, t, length, tone.midi, pattern.voice);
                const Chord& chord = chords[std::min(position / 16, 1)];
                if (pattern.harmony && chord.root >= 0) {
                    harmony(notes, t, length, harmonyBelow(tone.midi, chord), 0.09);
                }
            }
            position += tone.length;
        }
    }
    return notes;
}

std::vector<float> renderPatterns(int first, int count) {
    const size_t frames =
        static_cast<size_t>(std::llround(std::max(count, 0) * patternSeconds * sampleRate));
    Mix mix(frames);
    for (const Note& note : patternNotes(first, count)) {
        renderNote(note, mix);
    }
    applyEcho(mix, echoDelay, echoFeedback);
    // The close fades to nothing; whatever rings on after it is cut.
    const double rangeStart = first * patternSeconds;
    for (size_t n = 0; n < frames; ++n) {
        const double t = rangeStart + static_cast<double>(n) / sampleRate;
        if (t >= fadeStart) {
            const float gain =
                static_cast<float>(std::max(0.0, (fadeEnd - t) / (fadeEnd - fadeStart)));
            mix.samples[2 * n] *= gain;
            mix.samples[2 * n + 1] *= gain;
        }
    }
    return std::move(mix.samples);
}

std::vector<float> renderSong(float peak) {
    std::vector<float> samples = renderPatterns(0, songPatterns);
    // The kicks stand a few decibels above everything else; taking their tips off lets the
    // whole track sit that much louder.
    limitPeaks(samples, peakOf(samples) * limiterThreshold);
    const float loudest = peakOf(samples);
    if (loudest > 0.0f) {
        const float scale = peak / loudest;
        for (float& s : samples) {
            s *= scale;
        }
    }
    return samples;
}
