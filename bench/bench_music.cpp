// What making data/music.ogg costs: synthesis and Vorbis encoding of one 4-second pattern
// (the track is 43 of them), and the whole track as the build makes it.
#include <benchmark/benchmark.h>

#include "tools/music/Score.h"
#include "tools/music/VorbisWriter.h"

namespace {

void BM_RenderLiftPattern(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<float> samples = renderPatterns(16, 1);
        benchmark::DoNotOptimize(samples.data());
    }
}
BENCHMARK(BM_RenderLiftPattern)->Unit(benchmark::kMillisecond);

void BM_EncodeLiftPattern(benchmark::State& state) {
    const std::vector<float> samples = renderPatterns(16, 1);
    std::vector<unsigned char> ogg;
    std::string error;
    for (auto _ : state) {
        encodeOggVorbis(samples, 2, sampleRate, 0.4f, 1, ogg, error);
        benchmark::DoNotOptimize(ogg.data());
    }
}
BENCHMARK(BM_EncodeLiftPattern)->Unit(benchmark::kMillisecond);

void BM_WholeTrack(benchmark::State& state) {
    std::vector<unsigned char> ogg;
    std::string error;
    for (auto _ : state) {
        const std::vector<float> samples = renderSong(0.7f);
        encodeOggVorbis(samples, 2, sampleRate, 0.4f, 1, ogg, error);
        benchmark::DoNotOptimize(ogg.data());
    }
}
BENCHMARK(BM_WholeTrack)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
