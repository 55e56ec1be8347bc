#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "raster/Rasteriser.h"
#include "runtime/platform/VideoScreen.h"
#include "testSupport.h"

namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

std::string probe(const std::string& file, const std::string& entries) {
    return shell("ffprobe -v error -count_frames -show_entries " + entries + " -of default=nw=1 " + file).out;
}

}  // namespace

TEST(VideoExport, ShortCaptureHasTheFramesSizeAndSoundtrack) {
    const std::string file = testing::TempDir() + "capture.mp4";
    const CommandResult r = shell(std::string(MORLET4_BINARY) + " --video " + file + " --keys escape@2000");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string video =
        probe(file, "stream=codec_type,codec_name,width,height,nb_read_frames,pix_fmt,color_space,chroma_location");
    EXPECT_NE(video.find("codec_name=h264"), std::string::npos) << video;
    // What every player takes, with the colours said outright rather than left to a guess.
    EXPECT_NE(video.find("pix_fmt=yuv420p"), std::string::npos) << video;
    EXPECT_NE(video.find("color_space=bt709"), std::string::npos) << video;
    EXPECT_NE(video.find("chroma_location=center"), std::string::npos) << video;
    EXPECT_NE(video.find("width=1280"), std::string::npos) << video;
    EXPECT_NE(video.find("height=800"), std::string::npos) << video;
    EXPECT_NE(video.find("nb_read_frames=121"), std::string::npos) << video;  // turns 0-120 at 60 fps
    EXPECT_NE(video.find("codec_type=audio"), std::string::npos) << video;
    std::remove(file.c_str());
}

// A lossless capture decodes back to exactly the rasterised frames of record mode.
TEST(VideoExport, LosslessFramesMatchRecordMode) {
    const std::string file = testing::TempDir() + "lossless.mkv";
    const std::string frames = testing::TempDir() + "lossless.frames";
    const std::string keys = " --fps 10 --keys space@500,escape@1500";
    ASSERT_EQ(shell(std::string(MORLET4_BINARY) + " --video " + file + keys + " --scale 1 --aspect --lossless").status, 0);
    ASSERT_EQ(shell(std::string(MORLET4_BINARY) + " --record " + frames + keys).status, 0);
    const std::string recorded = readFile(frames);
    ASSERT_EQ(recorded.size(), 16u * 8000);

    const std::string decoded = testing::TempDir() + "lossless.rgb";
    ASSERT_EQ(shell("ffmpeg -v error -y -i " + file + " -f rawvideo -pix_fmt rgb24 " + decoded).status, 0);
    const std::string pixels = readFile(decoded);
    const VideoGeometry g{1, true};
    const size_t frameSize = static_cast<size_t>(g.width()) * g.height() * 3;
    ASSERT_EQ(pixels.size(), 16 * frameSize);

    Rasteriser rasteriser(pcFont());
    std::vector<uint32_t> picture(rasterWidth * rasterHeight);
    std::vector<uint8_t> expected(frameSize);
    for (int k = 0; k < 16; ++k) {
        rasteriser.rasterise(reinterpret_cast<const Cell*>(recorded.data() + k * 8000), picture.data());
        scalePicture(picture.data(), g, expected.data());
        ASSERT_EQ(0, memcmp(expected.data(), pixels.data() + k * frameSize, frameSize)) << "frame " << k;
    }
    for (const std::string& f : {file, frames, decoded}) std::remove(f.c_str());
}

// Each video pixel shows its nearest picture pixel, and each colour sample at half
// resolution the mean of the four video pixels it stands for: at even scales that is one
// font pixel's colour, exactly.
TEST(VideoPlanes, EachColourSampleIsTheMeanOfItsPixels) {
    struct Case {
        const char* name;
        VideoGeometry geometry;
        bool halfChroma;
    };
    const Case cases[] = {
        {"scale 2", {2, false}, true}, {"scale 1", {1, false}, true}, {"scale 3", {3, false}, true},
        {"scale 2, 4:3", {2, true}, true}, {"scale 1, full colour", {1, false}, false},
    };
    std::mt19937 random(7);
    std::vector<uint32_t> picture(rasterWidth * rasterHeight);
    for (uint32_t& p : picture) p = random() & 0xFFFFFF;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VideoGeometry& g = c.geometry;
        const int w = g.width(), h = g.height();
        std::vector<uint8_t> planes(videoFrameBytes(g, c.halfChroma ? VideoPixels::yuv420 : VideoPixels::yuv444));
        scalePlanes(picture.data(), g, c.halfChroma, planes.data());
        const auto shown = [&](int x, int y) {
            return picture[static_cast<size_t>(static_cast<long>(y) * rasterHeight / h) * rasterWidth + x / g.scale];
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(planes[static_cast<size_t>(y) * w + x], (shown(x, y) >> 16) & 255);
        const int cw = c.halfChroma ? w / 2 : w, ch = c.halfChroma ? h / 2 : h, span = c.halfChroma ? 2 : 1;
        const uint8_t* cb = planes.data() + static_cast<size_t>(w) * h;
        const uint8_t* cr = cb + static_cast<size_t>(cw) * ch;
        for (int cy = 0; cy < ch; ++cy) {
            for (int cx = 0; cx < cw; ++cx) {
                unsigned sumCb = 0, sumCr = 0;
                for (int dy = 0; dy < span; ++dy)
                    for (int dx = 0; dx < span; ++dx) {
                        const uint32_t p = shown(cx * span + dx, cy * span + dy);
                        sumCb += (p >> 8) & 255;
                        sumCr += p & 255;
                    }
                const unsigned n = static_cast<unsigned>(span * span);
                ASSERT_EQ(cb[static_cast<size_t>(cy) * cw + cx], (sumCb + n / 2) / n) << cx << "," << cy;
                ASSERT_EQ(cr[static_cast<size_t>(cy) * cw + cx], (sumCr + n / 2) / n) << cx << "," << cy;
            }
        }
    }
}

// The encoded video decodes back to the show's own colours, glyph edges included: with
// colour at half resolution at the default scale, where each font pixel covers whole colour
// samples, and at full resolution at any scale. A colour bleeding over the edges, a wrong
// colour matrix or a frame out of step would each put many samples far off.
TEST(VideoExport, DecodesBackToTheShowsColours) {
    struct Case {
        const char* name;
        const char* options;
        VideoGeometry geometry;
        const char* pixelFormat;
    };
    const Case cases[] = {
        {"half-resolution colour at scale 2", "", {2, false}, "pix_fmt=yuv420p"},
        {"full-resolution colour at scale 1", " --scale 1 --full-chroma", {1, false}, "pix_fmt=yuv444p"},
    };
    const std::string keys = " --fps 10 --keys space@500,escape@1500";
    const std::string frames = testing::TempDir() + "colours.frames";
    ASSERT_EQ(shell(std::string(MORLET4_BINARY) + " --record " + frames + keys).status, 0);
    const std::string recorded = readFile(frames);
    ASSERT_EQ(recorded.size(), 16u * 8000);
    Rasteriser rasteriser(pcFont());
    std::vector<uint32_t> picture(rasterWidth * rasterHeight);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = testing::TempDir() + "colours.mp4";
        const std::string decoded = testing::TempDir() + "colours.rgb";
        ASSERT_EQ(shell(std::string(MORLET4_BINARY) + " --video " + file + keys + c.options).status, 0);
        EXPECT_NE(probe(file, "stream=pix_fmt").find(c.pixelFormat), std::string::npos);
        ASSERT_EQ(shell("ffmpeg -v error -y -i " + file + " -f rawvideo -pix_fmt rgb24 " + decoded).status, 0);
        const std::string pixels = readFile(decoded);
        const size_t frameSize = static_cast<size_t>(c.geometry.width()) * c.geometry.height() * 3;
        ASSERT_EQ(pixels.size(), 16 * frameSize);
        std::vector<uint8_t> expected(frameSize);
        size_t farOff = 0;
        double error = 0;
        for (int k = 0; k < 16; ++k) {
            rasteriser.rasterise(reinterpret_cast<const Cell*>(recorded.data() + k * 8000), picture.data());
            scalePicture(picture.data(), c.geometry, expected.data());
            const auto* got = reinterpret_cast<const uint8_t*>(pixels.data() + k * frameSize);
            for (size_t i = 0; i < frameSize; ++i) {
                const int d = std::abs(static_cast<int>(got[i]) - expected[i]);
                error += d;
                farOff += d > 16;
            }
        }
        const double samples = 16.0 * static_cast<double>(frameSize);
        EXPECT_LT(error / samples, 1.0) << "mean error per colour sample";
        EXPECT_LT(static_cast<double>(farOff) / samples, 1.0 / 5000) << farOff << " samples off by more than 16";
        std::remove(file.c_str());
        std::remove(decoded.c_str());
    }
    std::remove(frames.c_str());
}

// Space moves the soundtrack as it moves the live music, and a show started further in
// starts it there: Space at 1 s puts the music at 16.8 s, so the video's sound at 1.2 s is
// the track's sound at 17.0 s; started at 100 s, the sound at 0.2 s is the track's at 100.2 s.
TEST(VideoExport, TheSoundtrackFollowsTheShow) {
    struct Case {
        const char* args;
        double videoAt, trackAt;
    };
    const Case cases[] = {{"--keys space@1000,escape@2000", 1.2, 17.0}, {"--start-at 100 --keys escape@1000", 0.2, 100.2}};
    auto decode = [](const std::string& input, double from, double seconds) {
        const std::string out = testing::TempDir() + "pcm.raw";
        shell("ffmpeg -v error -y -ss " + std::to_string(from) + " -t " + std::to_string(seconds) + " -i " + input +
              " -ac 1 -ar 8000 -f s16le " + out);
        const std::string bytes = readFile(out);
        std::vector<double> samples(bytes.size() / 2);
        for (size_t i = 0; i < samples.size(); ++i) {
            int16_t v;
            memcpy(&v, bytes.data() + 2 * i, 2);
            samples[i] = v;
        }
        std::remove(out.c_str());
        return samples;
    };
    const std::string file = testing::TempDir() + "follow.mp4";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ASSERT_EQ(shell(std::string(MORLET4_BINARY) + " --video " + file + " --scale 1 " + c.args).status, 0);
        const std::vector<double> video = decode(file, c.videoAt, 0.2);
        // The track is decoded from its start: a seek into it need not land on the sample.
        std::vector<double> music = decode("data/music.ogg", 0, c.trackAt + 0.4);
        music.erase(music.begin(), music.begin() + static_cast<long>((c.trackAt - 0.2) * 8000));
        ASSERT_EQ(video.size(), 1600u);
        ASSERT_GE(music.size(), 4000u);
        // Where in the track does the video's sound fit best?
        int bestLag = -1;
        double best = -2;
        for (int lag = 0; lag + 1600 <= static_cast<int>(music.size()); ++lag) {
            double dot = 0, a = 0, b = 0;
            for (int i = 0; i < 1600; ++i) {
                dot += video[i] * music[lag + i];
                a += video[i] * video[i];
                b += music[lag + i] * music[lag + i];
            }
            const double r = dot / std::sqrt(a * b + 1e-9);
            if (r > best) best = r, bestLag = lag;
        }
        EXPECT_GT(best, 0.8);
        EXPECT_NEAR(bestLag, 1600, 80);  // 0.2 s into the decoded stretch, within 10 ms
    }
    std::remove(file.c_str());
}

TEST(VideoExport, FailuresSayWhyAndLeaveNoFile) {
    TempFolder dir;
    // An encoder that exits 0 but leaves junk: the result is checked before it is trusted.
    const std::string fake = dir / "fake";
    std::filesystem::create_directory(fake);
    std::ofstream(fake + "/ffmpeg") << "#!/bin/sh\nfor last; do :; done\ncat > /dev/null\necho junk > \"$last\"\n";
    std::filesystem::permissions(fake + "/ffmpeg", std::filesystem::perms::owner_all);
    const std::string video = std::string(MORLET4_BINARY) + " --scale 1 --keys escape@1000 --video ";
    struct Case {
        const char* name;
        std::string command;
        std::string target;
        const char* says;
    };
    const Case cases[] = {
        {"no ffmpeg", "PATH=/nonexistent " + video + dir / "a.mp4", dir / "a.mp4", "ffmpeg is not installed"},
        {"unwritable", video + "/nonexistent-dir/b.mp4", "/nonexistent-dir/b.mp4", "cannot write /nonexistent-dir/b.mp4"},
        {"encoder fails", video + dir / "c.nosuchformat", dir / "c.nosuchformat", "ffmpeg failed"},
        // ffmpeg says it could not write the index at the end, yet exits 0.
        {"disk full", withFileSizeLimit(5000, video + dir / "d.mp4"), dir / "d.mp4",
         "ffmpeg could not finish the video (File too large)"},
        {"encoder lies", "PATH=" + fake + ":$PATH " + video + dir / "e.mp4", dir / "e.mp4",
         "incomplete (0 of 61 frames)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandResult r = shell(c.command);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_FALSE(exists(c.target));
        EXPECT_EQ(hiddenFiles(dir.path), "");
    }
}

// A device is written straight to, never replaced by a file or removed, whatever happens.
TEST(VideoExport, WritesStraightToADevice) {
    TempFolder dir;
    if (!dir.makeDevice("null", 3) || !dir.makeDevice("full", 7))
        GTEST_SKIP() << "device nodes cannot be made here (needs root)";
    const std::string video = std::string(MORLET4_BINARY) + " --scale 1 --keys escape@500 --video ";
    const CommandResult written = shell(video + dir / "null");
    EXPECT_EQ(written.status, 0) << written.out;
    const CommandResult failed = shell(video + dir / "full");
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.out.find("No space left on device"), std::string::npos) << failed.out;
    EXPECT_TRUE(isCharacterDevice(dir / "null"));
    EXPECT_TRUE(isCharacterDevice(dir / "full"));
    EXPECT_EQ(hiddenFiles(dir.path), "");
}

// Two runs to one name work in files of their own: each finishes whole, the last one wins.
TEST(VideoExport, TwoRunsToOneNameBothFinish) {
    TempFolder dir;
    const std::string video = std::string(MORLET4_BINARY) + " --scale 1 --fps 20 --video " + dir / "v.mp4";
    const CommandResult r = shell("(" + video + " --keys escape@3000 > " + dir / "first.txt" + " 2>&1; echo first=$?) & " +
                                  video + " --keys escape@2000; echo second=$?; wait");
    EXPECT_NE(r.out.find("first=0"), std::string::npos) << r.out << readFile(dir / "first.txt");
    EXPECT_NE(r.out.find("second=0"), std::string::npos) << r.out;
    const std::string frames = probe(dir / "v.mp4", "stream=nb_read_frames");
    EXPECT_TRUE(frames.find("nb_read_frames=61") != std::string::npos ||
                frames.find("nb_read_frames=41") != std::string::npos)
        << frames;
    EXPECT_EQ(hiddenFiles(dir.path), "");
}

// Music that cannot be decoded is warned about as in the live show; the video is made silent.
TEST(VideoExport, UndecodableMusicGivesASilentVideo) {
    struct Case {
        const char* name;
        const char* make;  // shell commands run in the folder
    };
    const Case cases[] = {
        {"empty", ": > data/music.ogg"},
        {"garbage", "head -c 20000 /dev/urandom > data/music.ogg"},
        {"FIFO", "mkfifo data/music.ogg"},
        {"folder", "mkdir data/music.ogg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        ASSERT_EQ(shell("cd " + dir.path + " && mkdir data && " + c.make).status, 0);
        const CommandResult r = shell("cd " + dir.path + " && timeout 60 " + MORLET4_BINARY +
                                      " --data data --scale 1 --keys escape@500 --video v.mp4");
        EXPECT_EQ(r.status, 0) << r.out;
        const size_t warned = r.out.find("warning: "), named = r.out.find("data/music.ogg");
        EXPECT_TRUE(warned != std::string::npos && named != std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("data/music.ogg", named + 1), std::string::npos) << "warned once: " << r.out;
        EXPECT_NE(probe(dir / "v.mp4", "stream=nb_read_frames").find("nb_read_frames=31"), std::string::npos);
    }
}

// An animated picture carries no sound: the video is made without the soundtrack.
TEST(VideoExport, AGifHasNoSoundtrack) {
    TempFolder dir;
    const CommandResult r = runMorlet4("--scale 1 --fps 10 --keys escape@1000 --video " + dir / "v.gif");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string streams = probe(dir / "v.gif", "stream=codec_type,codec_name,nb_read_frames");
    EXPECT_NE(streams.find("codec_name=gif"), std::string::npos) << streams;
    EXPECT_NE(streams.find("nb_read_frames=11"), std::string::npos) << streams;
    EXPECT_EQ(streams.find("codec_type=audio"), std::string::npos) << streams;
}

// Any signal that ends the run ends it the way that signal does, and the unfinished video
// goes with it.
TEST(VideoExport, SignalsRemoveTheUnfinishedVideo) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGUSR1}) {
        SCOPED_TRACE(strsignal(sig));
        TempFolder dir;
        const pid_t pid = fork();
        if (pid == 0) {
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDERR_FILENO);
            execl(MORLET4_BINARY, "morlet4", "--scale", "1", "--video", (dir / "v.mp4").c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(pid, 0);
        // Signalled once the unfinished file is there.
        for (int i = 0; i < 3000 && hiddenFiles(dir.path).empty(); ++i) usleep(10000);
        EXPECT_NE(hiddenFiles(dir.path), "");
        usleep(200000);
        kill(pid, sig);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_FALSE(exists(dir / "v.mp4"));
        EXPECT_EQ(hiddenFiles(dir.path), "");
    }
}
