#pragma once

#include "runtime/options.h"

// Renders the show in record mode to a video file with its music, through ffmpeg.
// Returns the process exit status.
int exportVideo(const Options& options);
