// Video export. Per frame: what our side of the pipe costs (rasterise and scale to what
// ffmpeg is handed). Whole show: `morlet4 --video` at 60 fps and 1280x800 with its music,
// as a user runs it, reported as how many times faster than the show's 172 seconds it is
// made, the CPU it takes (ours and ffmpeg's), the file's size, and how close it decodes to
// the show: ffmpeg's SSIM of the decoded video against the rasterised record frames, both
// taken to BT.709 Y'CbCr at full colour resolution (RGB channels that sit at 0 would make
// SSIM count a one-level error as a lost picture).
//
// MORLET4_VIDEO=FILE measures a whole-show video made elsewhere (another build, say) for
// size and SSIM instead of exporting one.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/options.h"
#include "runtime/platform/ChildProcess.h"
#include "runtime/platform/VideoScreen.h"
#include "runtime/recordRun.h"
#include "runtime/videoExport.h"
#include "show/runningOrder.h"
#include "testkit/CollectScreen.h"

namespace {

// The show at one frame a second: a frame of every kind it has.
const std::vector<Cell>& sampleFrames() {
    static const std::vector<Cell> frames = [] {
        CollectScreen screen;
        if (chdir(MORLET4_SOURCE_DIR) == 0) {
            Options options;
            options.mode = Options::Mode::record;
            options.fps = 1;
            runRecorded(options, screen);
        }
        return screen.frames;
    }();
    return frames;
}

void BM_FrameForTheEncoder(benchmark::State& state) {
    const auto pixels = static_cast<VideoPixels>(state.range(0));
    const std::vector<Cell>& frames = sampleFrames();
    const size_t count = frames.size() / screenCells;
    VideoFrameMaker maker({2, false}, pixels);
    size_t k = 0;
    for (auto _ : state) {
        const std::vector<uint8_t>& out = maker.make(frames.data() + (k++ % count) * screenCells);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(pixels == VideoPixels::rgb24 ? "RGB (lossless, other formats)"
                   : pixels == VideoPixels::yuv420 ? "Y'CbCr 4:2:0 (MP4)"
                                                   : "Y'CbCr 4:4:4 (MP4, --full-chroma)");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * videoFrameBytes(maker.geometry, pixels)));
}
BENCHMARK(BM_FrameForTheEncoder)
    ->Arg(static_cast<int>(VideoPixels::rgb24))
    ->Arg(static_cast<int>(VideoPixels::yuv420))
    ->Arg(static_cast<int>(VideoPixels::yuv444))
    ->Unit(benchmark::kMicrosecond);

double cpuSeconds() {
    double total = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage r{};
        getrusage(who, &r);
        total += static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
                 static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

// The number after "key:" in ffmpeg's SSIM summary, or -1.
double ssimValue(const std::string& said, const std::string& key) {
    const size_t line = said.rfind("SSIM ");
    const size_t at = line == std::string::npos ? line : said.find(" " + key + ":", line);
    return at == std::string::npos ? -1 : std::atof(said.c_str() + at + key.size() + 2);
}

// Decodes the video and compares it frame by frame with the show rasterised here.
bool measureSsim(const std::string& video, const VideoGeometry& geometry, double& all, double& luma) {
    const std::string size = std::to_string(geometry.width()) + "x" + std::to_string(geometry.height());
    const char* toYuv = "scale=out_color_matrix=bt709:out_range=tv,format=yuv444p";
    const std::string graph = std::string("[0:v]format=rgb24,") + toYuv + "[a];[1:v]" + toYuv + "[b];[a][b]ssim";
    ChildProcess ffmpeg;
    KeptOutput messages;
    ffmpeg.errorFd = messages.fd;
    std::string error;
    if (!ffmpeg.start({"ffmpeg", "-hide_banner", "-nostats", "-i", video, "-f", "rawvideo", "-pix_fmt", "rgb24", "-s",
                       size, "-framerate", "60", "-i", "pipe:0", "-lavfi", graph, "-f", "null", "-"},
                      true, error))
        return false;
    Options options;
    options.mode = Options::Mode::record;
    options.fps = 60;
    VideoScreen reference(ffmpeg, geometry, options.fps);
    reference.showProgress = false;
    runRecorded(options, reference);
    if (ffmpeg.finish() != 0) return false;
    all = ssimValue(messages.text(), "All");
    luma = ssimValue(messages.text(), "Y");
    return all >= 0;
}

void BM_WholeShowVideo(benchmark::State& state) {
    if (chdir(MORLET4_SOURCE_DIR) != 0) {
        state.SkipWithError("no source folder");
        return;
    }
    const char* given = std::getenv("MORLET4_VIDEO");
    if (given && state.range(0) != 0) {
        state.SkipWithError("MORLET4_VIDEO is measured once");
        return;
    }
    char folder[] = "/tmp/morlet4-bench-XXXXXX";
    if (!given && !mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string file = given ? given : std::string(folder) + "/show.mp4";
    for (auto _ : state) {
        if (!given) {
            Options options;
            options.mode = Options::Mode::video;
            options.outputPath = file;
            options.fullChroma = state.range(0) == 1;
            const double cpuBefore = cpuSeconds();
            const auto begin = std::chrono::steady_clock::now();
            if (exportVideo(options) != 0) {
                state.SkipWithError("the export failed");
                break;
            }
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            state.SetIterationTime(seconds);
            state.counters["x_real_time"] = showSeconds / seconds;
            state.counters["cpu_s"] = cpuSeconds() - cpuBefore;
        } else {
            state.SetIterationTime(1);
        }
        struct stat st {};
        stat(file.c_str(), &st);
        state.counters["MB"] = static_cast<double>(st.st_size) / 1e6;
        double all = 0, luma = 0;
        if (!measureSsim(file, VideoGeometry{2, false}, all, luma)) {
            state.SkipWithError("ffmpeg could not compare the frames");
            break;
        }
        state.counters["ssim"] = all;
        state.counters["ssim_Y"] = luma;
    }
    state.SetLabel(given ? given : state.range(0) == 1 ? "--full-chroma" : "default");
    if (!given) {
        std::remove(file.c_str());
        rmdir(folder);
    }
}
BENCHMARK(BM_WholeShowVideo)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
