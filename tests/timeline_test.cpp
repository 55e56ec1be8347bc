#include <gtest/gtest.h>

#include <algorithm>

#include "showHarness.h"

namespace {

int countCalls(const std::vector<std::string>& calls, const std::string& prefix) {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

}  // namespace

// Pattern and row come from a float clock: at a start tick far from 0 the start time
// rounds to a quarter second, and the wrap of the tick count sends elapsed time negative.
TEST(Timeline, PatternAndRowFollowTheFloatClock) {
    struct Case {
        uint32_t startTick;
        uint64_t offset;
        int pattern;
        int row;
    };
    const Case cases[] = {
        {0, 0, 0, 0},           {0, 62, 0, 0},          {0, 63, 0, 1},
        {0, 3999, 0, 63},       {0, 4000, 1, 0},        {0, 4062, 1, 0},
        // start rounds to 4000000.25 s: the first turn is 0.06 s before the start time.
        {4000000000u, 0, 0, 0}, {4000000000u, 250, 0, 3}, {4000000000u, 4000, 0, 63},
        {4000000000u, 4062, 1, 0}, {4000000000u, 4125, 1, 1},
        // The tick count wraps 296 ms in: elapsed becomes hugely negative.
        {4294967000u, 295, 0, 7}, {4294967000u, 296, -1073741, -48},
    };
    // One run per start tick, one turn per millisecond, up to the last turn looked at.
    for (uint32_t start : {0u, 4000000000u, 4294967000u}) {
        uint64_t last = 0;
        for (const Case& c : cases)
            if (c.startTick == start) last = std::max(last, c.offset);
        ShowRun run(start, 1000, "", false, last + 1);
        ASSERT_EQ(run.screen.presents.size(), last + 1);
        for (const Case& c : cases) {
            if (c.startTick != start) continue;
            SCOPED_TRACE(std::to_string(c.startTick) + " + " + std::to_string(c.offset));
            const PresentRecord& p = run.screen.presents[c.offset];
            EXPECT_EQ(p.pattern, c.pattern);
            EXPECT_EQ(p.row, c.row);
        }
    }
}

TEST(Timeline, SpaceAtEightPointOneSkipsFourPatternsAndMovesTheMusic) {
    ShowRun run(0, 100, "space@8100,escape@8300");
    const auto& presents = run.screen.presents;
    ASSERT_EQ(presents.size(), 831u);
    EXPECT_EQ(presents[809].pattern, 2);
    // The skip turn dispatches pattern 6 while elapsed already reads 23.9 s ...
    EXPECT_EQ(presents[810].pattern, 6);
    EXPECT_EQ(presents[810].scenePattern, 6);
    // ... and the next turn computes pattern 5 from the clock.
    EXPECT_EQ(presents[811].pattern, 5);
    EXPECT_EQ(presents[811].scenePattern, 5);
    const std::vector<std::string> expected = {"start", "open data/music.ogg", "play", "setTime 0",
                                               "setTime 23900", "close"};
    EXPECT_EQ(run.music.calls, expected);
}

TEST(Timeline, SpaceSkipsOncePerPress) {
    struct Case {
        const char* keys;
        int skips;
    };
    const Case cases[] = {
        {"space@1000-9000,escape@10000", 1},                     // held for eight seconds
        {"space@1000-2000,space@3000-4000,escape@5000", 2},      // released, pressed again
        {"space@1000,space@1005,escape@2000", 1},                // both between two queries of 10 ms turns
        {"space@1000,space@1015,escape@2000", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ShowRun run(0, 100, c.keys);
        EXPECT_EQ(countCalls(run.music.calls, "setTime") - 1, c.skips);
    }
}

TEST(Timeline, EscapeHeldAtStartUpDrawsNothing) {
    ShowRun run(0, 60, "escape@0-5000");
    EXPECT_TRUE(run.screen.presents.empty());
    EXPECT_EQ(run.music.calls.back(), "close");
    EXPECT_EQ(run.screen.title, "Morlet4 console window - press alt-enter for fullscreen");
}

TEST(Timeline, PatternFortyThreePresentsOnceMoreAndEnds) {
    ShowRun run(0, 30, "");
    const auto& presents = run.screen.presents;
    // Turn k reads k * 1000 / 30 ms; the first turn at or past 172 s is turn 5160.
    ASSERT_EQ(presents.size(), 5161u);
    EXPECT_EQ(presents.back().pattern, 43);
    EXPECT_EQ(presents[5159].pattern, 42);
    EXPECT_EQ(presents[5159].row, 63);
    EXPECT_EQ(run.music.calls.back(), "close");
}

TEST(Timeline, SkipFromPatternFortyOneFreezesUntilEscape) {
    ShowRun run(0, 10, "space@164000,escape@170000", true);
    const auto& presents = run.screen.presents;
    ASSERT_EQ(presents.size(), 1701u);
    const PresentRecord& last = presents[1639];
    EXPECT_EQ(last.pattern, 40);
    // Patterns 44 and later draw nothing: the last frame stays, presented every turn.
    for (size_t i = 1640; i < presents.size(); ++i) {
        ASSERT_GE(presents[i].pattern, 44) << i;
        ASSERT_EQ(0, memcmp(presents[i].frame.data(), last.frame.data(), frameBytes)) << i;
    }
}

// Started further in, the show begins at that pattern with the music positioned there.
TEST(Timeline, StartAtBeginsThereWithTheMusic) {
    ShowRun run(0, 10, "", false, 3, 100250);
    const auto& presents = run.screen.presents;
    ASSERT_EQ(presents.size(), 3u);
    EXPECT_EQ(presents[0].pattern, 25);
    EXPECT_EQ(presents[0].row, 4);
    EXPECT_EQ(presents[2].row, 7);
    const std::vector<std::string> expected = {"start", "open data/music.ogg", "play", "setTime 100250", "close"};
    EXPECT_EQ(run.music.calls, expected);
}
