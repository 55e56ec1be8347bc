// Compose time per frame of each scene over the whole show in record mode at 1,000 frames
// per second (the rate at which the trail trees grow fastest): median and 99th percentile.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "demo/RecordClock.h"
#include "demo/RecordKeys.h"
#include "demo/SilentMusic.h"
#include "demo/timeline.h"
#include "show/runningOrder.h"

namespace {

using WallClock = std::chrono::steady_clock;

// Stamps the start of every turn, so the present can see how long the turn took.
class StampingClock : public RecordClock {
public:
    using RecordClock::RecordClock;
    void beginTurn() override {
        RecordClock::beginTurn();
        turnStart = WallClock::now();
    }
    WallClock::time_point turnStart;
};

class SceneTimes : public Screen {
public:
    explicit SceneTimes(StampingClock& stamping) : clock(stamping) {}
    bool open() override { return true; }
    void setTitle(const char*) override {}
    bool present(const Cell*) override {
        const double us = std::chrono::duration<double, std::micro>(WallClock::now() - clock.turnStart).count();
        if (const Act* act = actAt(pattern)) times[act - runningOrder].push_back(us);
        return true;
    }
    void close() override {}

    StampingClock& clock;
    std::vector<double> times[actCount];
};

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * (v.size() - 1))];
}

void BM_ShowAt1000Fps(benchmark::State& state) {
    // The show reads its pictures from data/ in the source folder.
    if (chdir(MORLET4_SOURCE_DIR) != 0) state.SkipWithError("no source folder");
    for (auto _ : state) {
        StampingClock clock(0, 1000);
        RecordKeys keys(clock, {});
        SceneTimes screen(clock);
        SilentMusic music;
        seams = Seams{&clock, &keys, &screen, &music};
        setupConsole();
        runDemo();
        for (int s = 0; s < actCount; ++s) {
            state.counters[std::string(runningOrder[s].name) + "_med_us"] = percentile(screen.times[s], 0.5);
            state.counters[std::string(runningOrder[s].name) + "_p99_us"] = percentile(screen.times[s], 0.99);
        }
    }
}
BENCHMARK(BM_ShowAt1000Fps)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
