#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "show/runningOrder.h"
#include "showHarness.h"
#include "testSupport.h"

// A show started S seconds in at N frames a second draws at its turn k what the whole show
// draws at turn k + S*N, wherever nothing carries over from earlier frames: the scroller and
// the end scene cell for cell; the gallery in every character, as the trail's shadow and the
// logo's colours that it inherits are attributes only.
TEST(StartAt, DrawsWhatTheWholeShowDrawsAtThatMoment) {
    struct Case {
        const char* seconds;
        int fps;
        size_t offset;  // seconds * fps: the whole show's turn at the start
    };
    const Case cases[] = {{"40", 10, 400}, {"144.5", 10, 1445}, {"36.125", 8, 289}, {"165.25", 8, 1322}};
    std::map<int, std::unique_ptr<ShowRun>> whole;
    std::map<std::string, int> compared;
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "--start-at " << c.seconds << " --fps " << c.fps);
        auto& full = whole[c.fps];
        if (!full) full = std::make_unique<ShowRun>(0, c.fps, "", true);
        const auto& reference = full->screen.presents;

        const std::string file = dir / "start.frames";
        const CommandResult r = runMorlet4("--record " + file + " --fps " + std::to_string(c.fps) + " --start-at " +
                                           c.seconds);
        ASSERT_EQ(r.status, 0) << r.out;
        const std::string frames = readFile(file);
        // It ends where the whole show ends.
        ASSERT_EQ(frames.size(), (reference.size() - c.offset) * frameBytes);
        for (size_t k = 0; k + c.offset < reference.size(); ++k) {
            const PresentRecord& there = reference[k + c.offset];
            const Act* act = actAt(there.pattern);
            if (!act) continue;
            const std::string scene = act->name;
            const char* cells = frames.data() + k * frameBytes;
            const char* want = reinterpret_cast<const char*>(there.frame.data());
            if (scene == "scroller" || scene == "end") {
                ASSERT_EQ(0, memcmp(cells, want, frameBytes)) << scene << ", frame " << k;
            } else if (scene == "gallery") {
                for (size_t i = 0; i < frameBytes; i += 2) ASSERT_EQ(cells[i], want[i]) << "gallery, frame " << k;
            } else {
                continue;
            }
            ++compared[scene];
        }
    }
    for (const char* scene : {"scroller", "gallery", "end"}) EXPECT_GT(compared[scene], 100) << scene;
}
