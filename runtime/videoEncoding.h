#pragma once

#include <string>
#include <vector>

#include "runtime/options.h"
#include "runtime/platform/MusicTimeline.h"
#include "runtime/platform/VideoScreen.h"

// What ffmpeg is told to make of the frames and the music, and what it says back.

// What the target's extension asks of ffmpeg.
struct Container {
    bool named;         // has an extension, from which ffmpeg picks the format
    bool mp4;           // H.264 and AAC in MP4: ours to tune
    bool carriesSound;  // animated pictures (GIF, APNG) have no sound track
};
Container containerFor(const std::string& path);

// What the frames go to ffmpeg as: the H.264 of an MP4 takes Y'CbCr made here, exact to
// the sixteen colours; lossless video and other formats take RGB for ffmpeg to convert.
VideoPixels videoPixelsFor(const Options& options, const Container& container);

// The soundtrack as the live show would play it: from each jump, the music runs on from the
// position it was given until the next jump; past its end, silence.
std::string soundtrackFilter(std::vector<MusicTimeline::Jump> jumps, int fps);

// The whole command line: raw frames on standard input, the music when given, to output.
std::vector<std::string> encoderArgs(const Options& options, const VideoGeometry& geometry, int fps,
                                     const Container& container, bool withMusic,
                                     const std::vector<MusicTimeline::Jump>& jumps, const std::string& output);

// ffmpeg can exit 0 with a file it could not finish (its index at the end failed to write);
// its messages say so. True then, with its reason.
bool unfinishedFile(const std::string& messages, std::string& reason);
