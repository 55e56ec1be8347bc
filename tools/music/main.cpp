// Makes the show's music: synthesises the track and writes it as Ogg Vorbis.
//   music OUT.ogg [--wav OUT.wav]
// The WAV is for listening and measuring; the build only asks for the Ogg file.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/music/Score.h"
#include "tools/music/VorbisWriter.h"

namespace {

constexpr float targetPeak = 0.65f;  // about -3.7 dB: room for the encoder's overshoot
constexpr float vorbisQuality = 0.4f;
constexpr int streamSerial = 0x4D6F7234;  // fixed, so every build writes the same bytes

// Writes through a temporary name so an interrupted run never leaves half a file behind.
bool writeFile(const std::string& path, const unsigned char* data, size_t size) {
    const std::string temporary = path + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "music: cannot create %s: %s\n", temporary.c_str(),
                     std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(data, 1, size, file) == size;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "music: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

void putLe(std::vector<unsigned char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

std::vector<unsigned char> wavBytes(const std::vector<float>& samples) {
    std::vector<unsigned char> out;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    putLe(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLe(out, 16, 4);
    putLe(out, 1, 2);  // PCM
    putLe(out, 2, 2);
    putLe(out, sampleRate, 4);
    putLe(out, sampleRate * 4, 4);
    putLe(out, 4, 2);
    putLe(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    putLe(out, dataBytes, 4);
    for (float s : samples) {
        const float clamped = s > 1.0f ? 1.0f : (s < -1.0f ? -1.0f : s);
        putLe(out, static_cast<uint16_t>(static_cast<int16_t>(clamped * 32767.0f)), 2);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string oggPath;
    std::string wavPath;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--wav") == 0 && i + 1 < argc) {
            wavPath = argv[++i];
        } else if (argv[i][0] != '-' && oggPath.empty()) {
            oggPath = argv[i];
        } else {
            oggPath.clear();
            break;
        }
    }
    if (oggPath.empty()) {
        std::fprintf(stderr, "usage: music OUT.ogg [--wav OUT.wav]\n");
        return 2;
    }
    const std::vector<std::string> problems = scoreProblems();
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "music: score: %s\n", problem.c_str());
    }
    if (!problems.empty()) {
        return 1;
    }

    const std::vector<float> samples = renderSong(targetPeak);
    std::vector<unsigned char> ogg;
    std::string error;
    if (!encodeOggVorbis(samples, 2, sampleRate, vorbisQuality, streamSerial, ogg, error)) {
        std::fprintf(stderr, "music: %s\n", error.c_str());
        return 1;
    }
    if (!writeFile(oggPath, ogg.data(), ogg.size())) {
        return 1;
    }
    if (!wavPath.empty()) {
        const std::vector<unsigned char> wav = wavBytes(samples);
        if (!writeFile(wavPath, wav.data(), wav.size())) {
            return 1;
        }
    }
    std::printf("music: %s, %.1f s, %zu bytes\n", oggPath.c_str(),
                samples.size() / 2.0 / sampleRate, ogg.size());
    return 0;
}
