#include <benchmark/benchmark.h>

#include "runtime/seams.h"
#include "trails/TrailLayer.h"

namespace {

class FrameClock : public Clock {
public:
    uint32_t ticks() override { return now; }
    uint32_t now = 5000;
};

int countNodes(const TrailNode* n) {
    int count = 0;
    for (; n != nullptr; n = n->nextSibling) count += 1 + countNodes(n->firstChild);
    return count;
}

// A layer whose tree has grown for a minute of show time at 60 frames a second.
struct GrownLayer {
    FrameClock clock;
    TrailLayer layer;
    int frame = 0;
    explicit GrownLayer(float scale) {
        seams.clock = &clock;
        layer.scale = scale;
        while (frame < 60 * 60) advance();
    }
    ~GrownLayer() { seams.clock = nullptr; }
    void advance() {
        ++frame;
        clock.now = 5000 + static_cast<uint32_t>(frame * 1000 / 60);
        layer.update(static_cast<float>(frame / 60.0));
    }
};

float scaleArg(const benchmark::State& state) { return static_cast<float>(state.range(0)); }

// One frame as a scene sees it: clear, motion (every third frame), draw.
void BM_TrailFrame(benchmark::State& state) {
    GrownLayer grown(scaleArg(state));
    for (auto _ : state) {
        grown.advance();
        benchmark::DoNotOptimize(grown.layer.cells);
    }
    state.counters["nodes"] = countNodes(grown.layer.root);
}

// The drawing alone, on a tree that stands still.
void BM_TrailDraw(benchmark::State& state) {
    GrownLayer grown(scaleArg(state));
    const float scale = scaleArg(state);
    for (auto _ : state) {
        grown.layer.root->drawFollow(grown.layer.cells, scale, -1);
        benchmark::DoNotOptimize(grown.layer.cells);
    }
    state.counters["nodes"] = countNodes(grown.layer.root);
}

}  // namespace

// Scales 1 and 2, and -1 for the automatic zoom.
BENCHMARK(BM_TrailFrame)->Arg(1)->Arg(2)->Arg(-1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrailDraw)->Arg(1)->Arg(2)->Arg(-1)->Unit(benchmark::kMicrosecond);
