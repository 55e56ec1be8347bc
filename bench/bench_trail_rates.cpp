// What a cap on the loop's rate (--max-fps) does to the trails. The whole show runs on the
// virtual clock at 60, 250 and 1,000 turns a second. 1,000 stands for the busy loop: its
// clock counts milliseconds, so from 1,000 turns a second up every tick is seen and the
// trails step at the same moments. Reported per rate: the trails' motion steps a second
// (at most 25), their node counts (sampled at every whole second of the show, all three
// trees together: mean and peak), and the share of those samples in which every tree has
// as many nodes as at 1,000. The time is that of composing the whole show at that rate.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <vector>

#include "demo/timeline.h"
#include "runtime/options.h"
#include "runtime/recordRun.h"
#include "show/layerSet.h"
#include "show/runningOrder.h"
#include "trails/TrailLayer.h"

namespace {

using Counts = std::vector<std::array<int, 3>>;  // per whole second: nodes of trails A, B, C

// Samples the trees at the first turn of every second, and counts trail A's motion steps
// in the intro, where it moves all the time.
class TrailWatch : public Screen {
public:
    explicit TrailWatch(int turnsPerSecond) : fps(turnsPerSecond) {}
    bool open() override { return true; }
    void setTitle(const char*) override {}
    bool present(const Cell*) override {
        const long second = turn++ / fps;
        if (static_cast<long>(counts.size()) == second)
            counts.push_back({countNodes(trailA->root), countNodes(trailB->root), countNodes(trailC->root)});
        if (pattern <= runningOrder[0].lastPattern && trailA->root->lastUpdate != lastStep) {
            lastStep = trailA->root->lastUpdate;
            ++steps;
        }
        return true;
    }
    void close() override {}

    int fps;
    long turn = 0;
    Counts counts;
    float lastStep = -1;
    long steps = 0;
};

struct Run {
    Counts counts;
    long steps = 0;
    double seconds = 0;
};

Run runAt(int fps) {
    static std::map<int, Run> done;
    if (done.count(fps)) return done[fps];
    Run run;
    if (chdir(MORLET4_SOURCE_DIR) != 0) return run;
    Options options;
    options.mode = Options::Mode::record;
    options.fps = fps;
    TrailWatch watch(fps);
    const auto begin = std::chrono::steady_clock::now();
    runRecorded(options, watch);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    run.counts = watch.counts;
    run.steps = watch.steps;
    return done[fps] = run;
}

void BM_TrailsAtRate(benchmark::State& state) {
    const int fps = static_cast<int>(state.range(0));
    Run run;
    for (auto _ : state) {
        run = runAt(fps);
        state.SetIterationTime(run.seconds);
    }
    const Run busy = runAt(1000);
    if (run.counts.empty() || busy.counts.empty()) {
        state.SkipWithError("the show did not run");
        return;
    }
    double sum = 0;
    int peak = 0;
    size_t same = 0;
    for (size_t s = 0; s < run.counts.size(); ++s) {
        const int total = run.counts[s][0] + run.counts[s][1] + run.counts[s][2];
        sum += total;
        peak = std::max(peak, total);
        same += s < busy.counts.size() && run.counts[s] == busy.counts[s];
    }
    const double introSeconds = (runningOrder[0].lastPattern + 1) * static_cast<double>(secondsPerPattern);
    state.counters["steps_per_s"] = static_cast<double>(run.steps) / introSeconds;
    state.counters["nodes_mean"] = sum / static_cast<double>(run.counts.size());
    state.counters["nodes_peak"] = peak;
    state.counters["same_as_1000"] = static_cast<double>(same) / static_cast<double>(run.counts.size());
}
BENCHMARK(BM_TrailsAtRate)->Arg(60)->Arg(250)->Arg(1000)->Arg(2000)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
