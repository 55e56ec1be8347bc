// The main loop's own cost per turn in record mode: clock, keys, dispatch, the copy into
// the frame buffer and the present, with no scene drawing (patterns past the end).
#include <benchmark/benchmark.h>

#include <chrono>

#include "demo/RecordClock.h"
#include "demo/RecordKeys.h"
#include "demo/SilentMusic.h"
#include "demo/timeline.h"
#include "show/runningOrder.h"

namespace {

class TimingScreen : public Screen {
public:
    explicit TimingScreen(long turnsToTime) : turns(turnsToTime) {}
    bool open() override { return true; }
    void setTitle(const char*) override {}
    bool present(const Cell* frame) override {
        benchmark::DoNotOptimize(frame[0]);
        if (pattern <= endPattern) return true;  // still on the way past the end of the show
        if (timed == 0) begin = std::chrono::steady_clock::now();
        if (++timed < turns) return true;
        end = std::chrono::steady_clock::now();
        return false;
    }
    void close() override {}

    long turns;
    long timed = 0;
    std::chrono::steady_clock::time_point begin, end;
};

void BM_LoopTurn(benchmark::State& state) {
    const long turns = 200000;
    for (auto _ : state) {
        // One turn per second of show time; Space at 160 s skips from pattern 40 to 44,
        // where no scene draws.
        RecordClock clock(0, 1);
        std::vector<KeyHold> holds;
        std::string error;
        parseKeyScript("space@160000", holds, error);
        RecordKeys keys(clock, holds);
        TimingScreen screen(turns);
        SilentMusic music;
        seams = Seams{&clock, &keys, &screen, &music};
        setupConsole();
        runDemo();
        const double seconds = std::chrono::duration<double>(screen.end - screen.begin).count();
        state.SetIterationTime(seconds / static_cast<double>(turns));
    }
    state.SetLabel("time per loop turn, scene excluded");
}
BENCHMARK(BM_LoopTurn)->UseManualTime()->Unit(benchmark::kNanosecond)->Iterations(5);

}  // namespace
