#include "tools/music/Score.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "tools/music/Instruments.h"

namespace {

constexpr double sixteenth = 0.125;  // two rows
constexpr double barSeconds = 2.0;
constexpr double echoDelay = 3 * sixteenth;
constexpr double echoFeedback = 0.4;
// The close: everything fades out here, and the last second is silence.
constexpr double fadeStart = 169.5;
constexpr double fadeEnd = 171.0;

// ---------------------------------------------------------------- notation

struct Chord {
    int root = -1;               // pitch class 0-11; -1 for a bar without harmony
    std::vector<int> intervals;  // semitones above the root
};

int pitchClass(char letter) {
    switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return -1;
    }
}

// "Am", "F", "C#", "Bb", "E7", "-" (no chord).
bool parseChord(const std::string& name, Chord& chord) {
    chord = Chord();
    if (name == "-") {
        return true;
    }
    if (name.empty() || pitchClass(name[0]) < 0) {
        return false;
    }
    size_t i = 1;
    int pc = pitchClass(name[0]);
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
        pc += name[i] == '#' ? 1 : -1;
        ++i;
    }
    bool minor = false;
    if (i < name.size() && name[i] == 'm') {
        minor = true;
        ++i;
    }
    chord.root = (pc + 12) % 12;
    chord.intervals = {0, minor ? 3 : 4, 7};
    if (i < name.size() && name[i] == '7') {
        chord.intervals.push_back(10);
        ++i;
    }
    return i == name.size();
}

struct Tone {
    int midi = -1;  // -1 is a rest
    int length = 0; // sixteenths
};

// "C#5" -> 73.
bool parseNote(const std::string& name, int& midi) {
    if (name.size() < 2 || pitchClass(name[0]) < 0) {
        return false;
    }
    size_t i = 1;
    int pc = pitchClass(name[0]);
    if (name[i] == '#' || name[i] == 'b') {
        pc += name[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') {
        return false;
    }
    midi = 12 * (name[i] - '0' + 1) + pc;
    return true;
}

// A phrase is "NOTE:LENGTH" tokens in sixteenths, "-" for a rest; "|" marks bars for reading.
bool parsePhrase(const char* text, std::vector<Tone>& tones, std::string& problem) {
    tones.clear();
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        if (word == "|") {
            continue;
        }
        const size_t colon = word.find(':');
        Tone tone;
        if (colon == std::string::npos) {
            problem = "no length in '" + word + "'";
            return false;
        }
        tone.length = std::atoi(word.c_str() + colon + 1);
        const std::string name = word.substr(0, colon);
        if (tone.length <= 0 || (name != "-" && !parseNote(name, tone.midi))) {
            problem = "cannot read '" + word + "'";
            return false;
        }
        tones.push_back(tone);
    }
    return true;
}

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
const char* answer1 = "E5:2 E5:2 A5:2 G5:2 E5:2 D5:2 E5:2 C5:2 | C5:2 D5:2 C5:2 A4:2 F5:4 G5:2 A5:2";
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

enum class Bass { none, drone, whole, eighths, drive, walk, dotted };
enum class Arp { none, sparkle, skank, updown, dream, scanner };
enum class Drums { none, hats, build, four, drive, half, gallery, outro, outroHats };
enum class Fill { none, beat, halfBar };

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
    double arpGain;
};

using V = LeadVoice;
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

// ---------------------------------------------------------------- the players

int bassMidi(const Chord& chord) {
    int midi = 36 + chord.root;  // E2 .. D#3
    return midi < 40 ? midi + 12 : midi;
}

// Two octaves of chord tones from the root near middle C.
std::vector<int> arpTones(const Chord& chord, bool addNinth) {
    int base = 60 + chord.root;
    if (base > 66) {
        base -= 12;
    }
    std::vector<int> tones;
    for (int octave = 0; octave < 2; ++octave) {
        for (int interval : chord.intervals) {
            tones.push_back(base + interval + 12 * octave);
        }
        if (addNinth) {
            tones.push_back(base + 14 + 12 * octave);
        }
    }
    std::sort(tones.begin(), tones.end());
    return tones;
}

// The chord tone a third to a sixth below the melody note.
int harmonyBelow(int midi, const Chord& chord) {
    for (int h = midi - 3; h >= midi - 9; --h) {
        for (int interval : chord.intervals) {
            if (((h - chord.root - interval) % 12 + 12) % 12 == 0) {
                return h;
            }
        }
    }
    return midi - 12;
}

void playBass(Bass style, std::vector<Note>& out, double bar, int barIndex, const Chord& chord) {
    if (chord.root < 0) {
        return;
    }
    const int root = bassMidi(chord);
    switch (style) {
    case Bass::none:
        break;
    case Bass::drone:
        if (barIndex == 0) {
            drone(out, bar, 2 * barSeconds, root, 0.24);
            drone(out, bar + 0.5, 2 * barSeconds - 0.5, root + 7, 0.1);
        }
        break;
    case Bass::whole:
        bass(out, bar, barSeconds, root, 0.3);
        break;
    case Bass::eighths:
        for (int i = 0; i < 8; ++i) {
            bass(out, bar + i * 2 * sixteenth, 2 * sixteenth, root + (i % 2 ? 12 : 0), 0.3);
        }
        break;
    case Bass::drive: {
        // step, semitones above the root, length in sixteenths
        static const int figure[][3] = {{0, 0, 2},  {2, 0, 1},  {3, 12, 1}, {4, 0, 2},
                                         {6, 0, 1},  {7, 12, 1}, {8, 0, 2},  {10, 0, 1},
                                         {11, 12, 1}, {12, 0, 2}, {14, 7, 1}, {15, 12, 1}};
        for (const auto& f : figure) {
            bass(out, bar + f[0] * sixteenth, f[2] * sixteenth, root + f[1], 0.32);
        }
        break;
    }
    case Bass::walk: {
        static const int offsets[8] = {0, 7, 12, 7, 0, 7, 12, 7};
        for (int i = 0; i < 8; ++i) {
            bass(out, bar + i * 2 * sixteenth, 2 * sixteenth, root + offsets[i], 0.3);
        }
        break;
    }
    case Bass::dotted:
        bass(out, bar, 6 * sixteenth, root, 0.34);
        bass(out, bar + 6 * sixteenth, 4 * sixteenth, root, 0.3);
        bass(out, bar + 10 * sixteenth, 6 * sixteenth, root + 7, 0.3);
        break;
    }
}

void playArp(Arp style, std::vector<Note>& out, double bar, double songTime, const Chord& chord,
             double gain) {
    if (chord.root < 0) {
        return;
    }
    switch (style) {
    case Arp::none:
        break;
    case Arp::sparkle: {
        const std::vector<int> tones = arpTones(chord, false);
        for (int i = 0; i < 16; ++i) {
            arpNote(out, bar + i * sixteenth, sixteenth, tones[i % tones.size()], gain,
                    i % 2 ? 0.6 : -0.6, 0.125, 0.25);
        }
        break;
    }
    case Arp::skank: {
        std::vector<int> intervals = chord.intervals;
        for (int step = 2; step < 16; step += 4) {
            chordStab(out, bar + step * sixteenth, 0.11, 60 + chord.root, intervals, gain * 1.2,
                      step % 8 == 2 ? 0.4 : -0.4);
        }
        break;
    }
    case Arp::updown: {
        const std::vector<int> tones = arpTones(chord, false);
        const int n = static_cast<int>(tones.size());
        for (int i = 0; i < 16; ++i) {
            const int k = i % (2 * n - 2);
            const int index = k < n ? k : 2 * n - 2 - k;
            arpNote(out, bar + i * sixteenth, sixteenth, tones[index] + 12, gain,
                    i % 2 ? 0.6 : -0.6, 0.25, 0.2);
        }
        break;
    }
    case Arp::dream: {
        const std::vector<int> tones = arpTones(chord, true);
        static const int order[8] = {0, 2, 1, 3, 2, 4, 3, 5};
        for (int i = 0; i < 16; ++i) {
            // The width breathes across the bar: thin to square and back.
            const double duty = 0.125 + 0.375 * (0.5 - 0.5 * std::cos(i * 3.14159265358979 / 8.0));
            arpNote(out, bar + i * sixteenth, sixteenth, tones[order[i % 8] % tones.size()], gain,
                    i % 2 ? 0.7 : -0.7, duty, 0.55);
        }
        break;
    }
    case Arp::scanner: {
        const std::vector<int> tones = arpTones(chord, false);
        const int n = static_cast<int>(tones.size());
        for (int i = 0; i < 16; ++i) {
            const int k = i % (2 * n - 2);
            const int index = k < n ? k : 2 * n - 2 - k;
            const double t = songTime + i * sixteenth;
            // Sweeps left and right once a second, like the light on the car's nose.
            const double pan = std::sin(t * 2.0 * 3.14159265358979);
            arpNote(out, bar + i * sixteenth, sixteenth, tones[index], gain, pan, 0.25, 0.3);
        }
        break;
    }
    }
}

void playDrums(Drums style, std::vector<Note>& out, double bar, int barIndex, Fill fill) {
    const bool lastBar = barIndex == 1;
    int fillFrom = 16;
    if (lastBar && fill == Fill::beat) {
        fillFrom = 12;
    } else if (lastBar && fill == Fill::halfBar) {
        fillFrom = 8;
    }
    for (int step = 0; step < 16; ++step) {
        const double t = bar + step * sixteenth;
        if (step >= fillFrom) {
            // A snare roll that grows towards the next downbeat.
            const double rise = static_cast<double>(step - fillFrom + 1) / (16 - fillFrom);
            snare(out, t, 0.2 + 0.3 * rise);
            if (step == fillFrom) {
                kick(out, t, 0.55);
            }
            continue;
        }
        const bool beat = step % 4 == 0;
        const bool offbeat = step % 4 == 2;
        switch (style) {
        case Drums::none:
            break;
        case Drums::hats:
            if (step % 2 == 0) {
                hat(out, t, false, offbeat ? 0.06 : 0.035);
            }
            break;
        case Drums::build:
            if (beat) {
                kick(out, t, 0.3 + 0.1 * barIndex);
            }
            if (step % 2 == 0) {
                hat(out, t, false, offbeat ? 0.07 : 0.04);
            }
            break;
        case Drums::four:
            if (beat) {
                kick(out, t, 0.6);
            }
            if (step == 4 || step == 12) {
                snare(out, t, 0.45);
            }
            if (offbeat) {
                hat(out, t, false, 0.09);
            }
            break;
        case Drums::drive:
            if (beat || (lastBar && step == 10)) {
                kick(out, t, 0.62);
            }
            if (step == 4 || step == 12) {
                snare(out, t, 0.5);
            }
            if (offbeat) {
                hat(out, t, true, 0.09);
            } else {
                hat(out, t, false, step % 2 ? 0.045 : 0.065);
            }
            break;
        case Drums::half:
            if (step == 0 || step == 10) {
                kick(out, t, 0.5);
            }
            if (step == 8) {
                snare(out, t, 0.4);
            }
            if (step % 2 == 0) {
                hat(out, t, false, offbeat ? 0.05 : 0.03);
            } else if (step >= 13) {
                hat(out, t, false, 0.02);
            }
            break;
        case Drums::gallery:
            if (beat) {
                kick(out, t, 0.58);
            }
            if (step == 4 || step == 12) {
                snare(out, t, 0.42);
            }
            hat(out, t, offbeat && step == 14, offbeat ? 0.08 : 0.035);
            break;
        case Drums::outro:
            if (step == 0 || step == 8) {
                kick(out, t, 0.5);
            }
            if (step % 2 == 0) {
                hat(out, t, false, 0.05);
            }
            break;
        case Drums::outroHats:
            if (step % 2 == 0) {
                hat(out, t, false, 0.05 * (1.0 - (barIndex * 16 + step) / 40.0));
            }
            break;
        }
    }
}

// Sounds tied to what the intro shows rather than to the bar.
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
    const size_t frames = static_cast<size_t>(std::llround(count * patternSeconds * sampleRate));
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
            const float gain = static_cast<float>(std::max(0.0, (fadeEnd - t) / (fadeEnd - fadeStart)));
            mix.samples[2 * n] *= gain;
            mix.samples[2 * n + 1] *= gain;
        }
    }
    return std::move(mix.samples);
}

std::vector<float> renderSong(float peak) {
    std::vector<float> samples = renderPatterns(0, songPatterns);
    const float loudest = peakOf(samples);
    if (loudest > 0.0f) {
        const float scale = peak / loudest;
        for (float& s : samples) {
            s *= scale;
        }
    }
    return samples;
}
