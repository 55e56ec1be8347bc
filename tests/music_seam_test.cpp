#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "fifoWatch.h"
#include "runtime/platform/SdlMusic.h"

namespace {

// Encodes a mono 440 Hz tone of the given length as Ogg Vorbis.
void writeTone(const std::string& path, double seconds) {
    const int rate = 44100;
    vorbis_info vi;
    vorbis_info_init(&vi);
    ASSERT_EQ(vorbis_encode_init_vbr(&vi, 1, rate, 0.1f), 0);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ogg_page og;
    auto writePage = [&] {
        std::fwrite(og.header, 1, og.header_len, f);
        std::fwrite(og.body, 1, og.body_len, f);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    while (ogg_stream_flush(&os, &og)) writePage();

    const long total = static_cast<long>(seconds * rate);
    long done = 0;
    bool eos = false;
    while (!eos) {
        const int chunk = static_cast<int>(std::min(1024L, total - done));
        if (chunk > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, chunk);
            for (int i = 0; i < chunk; ++i)
                buffer[0][i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 440 * (done + i) / rate));
            done += chunk;
        }
        vorbis_analysis_wrote(&vd, chunk);
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    writePage();
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    std::fclose(f);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
}

class MusicTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/morlet4-music-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        tone = dir + "/tone.ogg";
        writeTone(tone, 3.0);
        // The disk driver plays in real time into a file instead of a sound card.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (dir + "/out.raw").c_str(), 1);
    }
    void TearDown() override {
        for (const char* name : {"/tone.ogg", "/out.raw", "/corrupt.ogg"}) std::remove((dir + name).c_str());
        rmdir(dir.c_str());
    }

    std::string dir, tone;
};

TEST_F(MusicTest, PlaysSeeksAndCloses) {
    SdlMusic music;
    music.start();
    music.open(tone.c_str());
    ASSERT_TRUE(music.audioUp);
    ASSERT_NE(music.stream, nullptr);
    music.play();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    music.setTime(1500);
    EXPECT_NEAR(Mix_GetMusicPosition(music.stream), 1.5, 0.1);
    SDL_Delay(400);

    // What reached the device is the tone, not silence.
    std::ifstream out(dir + "/out.raw", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    const auto* samples = reinterpret_cast<const int16_t*>(bytes.data());
    int loudest = 0;
    for (size_t i = 0; i < bytes.size() / 2; ++i) loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
    EXPECT_GT(loudest, 8000);

    // Ctrl+C stays with whoever owns the screen; a terminal show reads no SDL events.
    struct sigaction action {};
    sigaction(SIGINT, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_DFL);

    music.close();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_TRUE(music.warnings.empty());
}

TEST_F(MusicTest, TroubleGivesOneWarningAndSilence) {
    {
        std::ofstream corrupt(dir + "/corrupt.ogg", std::ios::binary);
        corrupt << "OggS" << std::string(4000, '\x5a');
    }
    struct Case {
        const char* name;
        std::string path;
        const char* driver;
        const char* mentions;
    };
    // A FIFO would block the show before its first frame: it is not even opened.
    FifoWatch fifo(dir + "/fifo.ogg");
    ASSERT_TRUE(fifo.made);
    const Case cases[] = {
        {"missing file", dir + "/none.ogg", "disk", "none.ogg"},
        {"corrupt file", dir + "/corrupt.ogg", "disk", "corrupt.ogg"},
        {"FIFO", fifo.path, "disk", "fifo.ogg (not a regular file)"},
        {"no audio device", tone, "no-such-driver", "audio device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        SdlMusic music;
        // The show's full sequence of calls, as on a skip and at the end.
        music.prepareInBackground(c.path.c_str());
        music.start();
        music.open(c.path.c_str());
        music.play();
        music.setTime(0);
        music.setTime(23900);
        music.close();
        ASSERT_EQ(music.warnings.size(), 1u);
        EXPECT_NE(music.warnings[0].find(c.mentions), std::string::npos) << music.warnings[0];
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
    EXPECT_EQ(fifo.readers, 0);
}

// A sound device that comes up late (here: the disk driver waits for a reader of its FIFO)
// does not hold the show up. Play and a skip made meanwhile are remembered, and the music
// starts where the show has got to by the time the device is there.
TEST_F(MusicTest, ALateDeviceStartsWhereTheShowIs) {
    const std::string fifo = dir + "/device.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    setenv("SDL_DISKAUDIOFILE", fifo.c_str(), 1);
    SdlMusic music;
    music.prepareInBackground(tone.c_str());
    music.start();
    music.open(tone.c_str());
    music.play();
    music.setTime(1000);  // a skip to 1 s
    SDL_Delay(400);
    // The device's reader arrives and drains it as a sound card would.
    const int reader = ::open(fifo.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    std::atomic<bool> draining{true};
    std::thread drain([&] {
        char bytes[8192];
        while (draining && read(reader, bytes, sizeof bytes) > 0) {
        }
    });
    music.waitUntilPrepared();
    ASSERT_TRUE(music.audioUp);
    ASSERT_NE(music.stream, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_NEAR(Mix_GetMusicPosition(music.stream), 1.4, 0.15);
    music.close();
    draining = false;
    drain.join();
    ::close(reader);
    unlink(fifo.c_str());
    EXPECT_TRUE(music.warnings.empty());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
