#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "demo/RecordClock.h"
#include "demo/RecordKeys.h"
#include "runtime/options.h"
#include "showHarness.h"
#include "testSupport.h"


TEST(KeyScript, ParsesHoldsAndRejectsNonsense) {
    std::vector<KeyHold> holds;
    std::string error;
    ASSERT_TRUE(parseKeyScript("space@8100,escape@2000-2500", holds, error)) << error;
    ASSERT_EQ(holds.size(), 2u);
    EXPECT_EQ(holds[0].key, Key::space);
    EXPECT_EQ(holds[0].from, 8100u);
    EXPECT_EQ(holds[0].to, 8101u);
    EXPECT_EQ(holds[1].key, Key::escape);
    EXPECT_EQ(holds[1].to, 2500u);
    ASSERT_TRUE(parseKeyScript("", holds, error));
    EXPECT_TRUE(holds.empty());

    for (const char* bad : {"space", "enter@10", "space@", "space@-5", "space@10-5", "space@10-10",
                            "space@1x", "space@10,", ",space@10", "escape@1-2-3"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseKeyScript(bad, holds, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(KeyScript, PressedMeansHeldNowOrPressedSinceTheLastQuery) {
    struct Query {
        int turn;  // at 100 fps, turn k reads k * 10 ms
        bool pressed;
    };
    struct Case {
        const char* keys;
        std::vector<Query> queries;
    };
    const Case cases[] = {
        // A 1 ms tap between two queries is seen by the next query only.
        {"space@105", {{10, false}, {11, true}, {12, false}}},
        // A tap before the very first query counts: the previous query was never.
        {"space@5", {{3, true}, {4, false}}},
        // A hold is seen at every query inside it, and not at its end.
        {"space@100-130", {{10, true}, {11, true}, {12, true}, {13, false}}},
        // The hold starts exactly at the query tick.
        {"space@110-111", {{10, false}, {11, true}, {12, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        std::vector<KeyHold> holds;
        std::string error;
        ASSERT_TRUE(parseKeyScript(c.keys, holds, error));
        RecordClock clock(1000, 100);
        RecordKeys keys(clock, holds);
        int turn = 0;
        for (const Query& q : c.queries) {
            while (turn <= q.turn) {
                clock.beginTurn();
                ++turn;
            }
            EXPECT_EQ(keys.pressed(Key::space), q.pressed) << "turn " << q.turn;
            EXPECT_FALSE(keys.pressed(Key::escape));
        }
    }
}

TEST(RecordMode, TwoRunsGiveIdenticalFiles) {
    const std::string a = testing::TempDir() + "record_a.frames";
    const std::string b = testing::TempDir() + "record_b.frames";
    const std::string args = " --fps 10 --keys space@30000,space@60000";
    ASSERT_EQ(runMorlet4("--record " + a + args).status, 0);
    ASSERT_EQ(runMorlet4("--record " + b + args).status, 0);
    const std::string fa = readFile(a), fb = readFile(b);
    EXPECT_GT(fa.size(), 0u);
    EXPECT_EQ(fa.size() % 8000, 0u);
    EXPECT_TRUE(fa == fb);
    std::remove(a.c_str());
    std::remove(b.c_str());
}

TEST(RecordMode, FrameCountsAndLimits) {
    const std::string path = testing::TempDir() + "record_count.frames";
    struct Case {
        const char* args;
        size_t frames;
    };
    const Case cases[] = {
        {"--fps 30", 5161},                  // the whole show: turns 0 to 5160
        {"--fps 30 --max-frames 3", 3},
        {"--fps 30 --max-frames 0", 0},
        {"--fps 30 --keys escape@0", 0},     // Escape held at start-up
        {"--fps 10 --keys escape@1000", 11}, // turns 0 to 10, Escape after the present
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ASSERT_EQ(runMorlet4("--record " + path + " " + c.args).status, 0);
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(static_cast<size_t>(st.st_size), c.frames * 8000);
    }
    std::remove(path.c_str());
}

// Where the live show would wait for Escape (a skip past the end) or run on with a wrapped
// clock, a headless run ends right after presenting the first frame outside the show; every
// frame up to it is the live show's. The cap only keeps an unending run from filling the disk.
TEST(RecordMode, HeadlessRunsEndAtTheFirstFrameOutsideTheShow) {
    struct Case {
        uint32_t startTick;
        int fps;
        const char* keys;
        size_t frames;
    };
    const Case cases[] = {
        {0, 10, "space@164000", 1641},      // from pattern 41 to 45
        {0, 10, "space@170000", 1701},      // from pattern 42 to 46
        {4294967000u, 1000, "", 297},       // the tick count wraps 296 ms in
        {4294867296u, 10, "", 1001},        // ... or 100 s in, in the scroller
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startTick << " " << c.fps << " fps " << c.keys);
        const std::string file = dir / "run.frames";
        std::string args = "--record " + file + " --max-frames 4000 --fps " + std::to_string(c.fps) +
                           " --start-tick " + std::to_string(c.startTick);
        if (*c.keys) args += std::string(" --keys ") + c.keys;
        ASSERT_EQ(runMorlet4(args).status, 0);
        const std::string recorded = readFile(file);
        ASSERT_EQ(recorded.size(), c.frames * frameBytes);
        ShowRun live(c.startTick, c.fps, c.keys, true, c.frames);
        ASSERT_EQ(live.screen.presents.size(), c.frames);
        const PresentRecord& last = live.screen.presents.back();
        EXPECT_TRUE(last.pattern < 0 || last.pattern >= 43) << last.pattern;
        for (size_t k = 0; k < c.frames; ++k)
            ASSERT_EQ(0, memcmp(recorded.data() + k * frameBytes, live.screen.presents[k].frame.data(), frameBytes))
                << "frame " << k;
    }
}

// A failed record says why. It removes the file only when this run created it, and never
// touches a device.
TEST(RecordMode, WriteFailuresSayWhyAndRemoveOnlyWhatTheRunMade) {
    TempFolder dir;
    if (!dir.makeDevice("full", 7)) GTEST_SKIP() << "device nodes cannot be made here (needs root)";
    std::ofstream(dir / "old.frames") << "an earlier record";
    struct Case {
        const char* name;
        std::string command;
        std::string file;
        const char* says;
        const char* left;  // "device", "gone" or "file"
    };
    const std::string record = std::string(MORLET4_BINARY) + " --max-frames 20 --record ";
    const Case cases[] = {
        {"full device", record + dir / "full", dir / "full", "No space left on device", "device"},
        {"new file, full disk", withFileSizeLimit(50000, record + dir / "new.frames"), dir / "new.frames",
         "File too large; the unfinished file was removed", "gone"},
        {"existing file, full disk", withFileSizeLimit(50000, record + dir / "old.frames"), dir / "old.frames",
         "File too large; what it holds is incomplete", "file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandResult r = shell(c.command);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        const std::string left = c.left;
        EXPECT_EQ(isCharacterDevice(c.file), left == "device");
        EXPECT_EQ(std::filesystem::exists(c.file), left != "gone");
        EXPECT_EQ(std::filesystem::is_regular_file(c.file), left == "file");
    }
}

TEST(CommandLine, BadUseGivesOneLineAndExitTwo) {
    // Numbers are plain decimal: no blanks, signs, hexadecimal or exponents.
    const char* bad[] = {"--bogus", "--fps 0 --record x", "--fps abc --record x", "--record",
                         "--keys jump@5 --record x", "--max-frames 3", "--colors 8",
                         "--terminal --window", "--screenshot 5", "--start-tick -1 --record x",
                         "--record a --video b", "--screenshot '' x.png", "--screenshot 0x10 x.png",
                         "--screenshot 1e1 x.png", "--screenshot ' 5' x.png", "--screenshot inf x.png",
                         "--fps +5 --record x", "--fps ' 5' --record x", "--data ''",
                         // A start in the show, to the millisecond.
                         "--start-at 172", "--start-at 172.000 --record x", "--start-at -1", "--start-at abc",
                         "--start-at 1.2345", "--start-at 1e2", "--start-at ''",
                         // Pacing is for live play; full chroma for a video.
                         "--max-fps 0", "--max-fps 60 --record x", "--max-fps 60 --video x.mp4",
                         "--full-chroma --record x"};
    for (const char* args : bad) {
        SCOPED_TRACE(args);
        const CommandResult r = runMorlet4(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out.find("morlet4: "), 0u) << r.out;
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
    }
}

// Help and parser come from one table: every option there is listed with its values and
// its help, and the parser takes it with values of that shape in a run it belongs to.
TEST(CommandLine, HelpListsEveryOptionTheParserTakes) {
    const CommandResult r = runMorlet4("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind(usageText(), 0), 0u);
    const std::map<std::string, const char*> sample = {
        {"MODE", "256"}, {"FILE", "out.frames"}, {"SECONDS", "1.5"}, {"FILE.png", "out.png"}, {"K", "3"},
        {"N", "7"},      {"LIST", "space@100"},  {"MS", "1000"},     {"DIR", "data"}};
    for (const OptionEntry& entry : optionTable) {
        SCOPED_TRACE(entry.name);
        const std::string firstHelpLine = std::string(entry.help).substr(0, std::string(entry.help).find('\n'));
        const std::string line = std::string("  ") + entry.name + (*entry.values ? " " : "") + entry.values;
        EXPECT_NE(r.out.find(line), std::string::npos);
        EXPECT_NE(r.out.find(firstHelpLine), std::string::npos);

        std::vector<std::string> words = {"morlet4", entry.name};
        std::istringstream values(entry.values);
        for (std::string value; values >> value;) {
            ASSERT_TRUE(sample.count(value)) << "no sample for " << value;
            words.push_back(sample.at(value));
        }
        // An option that belongs to some runs only is given with one of them.
        if (entry.modes != anyMode && !(entry.modes & modeBit(Options::Mode::live))) {
            words.push_back(entry.modes & modeBit(Options::Mode::record) ? "--record" : "--video");
            words.push_back("out");
        }
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        Options options;
        std::string error;
        EXPECT_TRUE(parseOptions(static_cast<int>(argv.size()), argv.data(), options, error)) << error;
    }
}

TEST(CommandLine, VersionNamesTheProgramAndItsVersion) {
    const CommandResult r = runMorlet4("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("morlet4 ") + MORLET4_VERSION + "\n");
}

TEST(RecordMode, UnwritableFileFails) {
    const CommandResult r = runMorlet4("--record /nonexistent-dir/x.frames --max-frames 1");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("/nonexistent-dir/x.frames"), std::string::npos);
}
