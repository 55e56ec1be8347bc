#pragma once

#include <cstdint>

// What the show asks of the page's script (page.js), which holds the canvas, the audio and
// the key events. Each call goes straight to the script's hooks.
extern "C" {
// Milliseconds of the page's clock: the audio clock as it is heard, once the music runs.
double pageNow();
void pageSetTitle(const char* title);
// Shows width x height pixels of R, G, B, A bytes.
void pagePresent(const uint8_t* rgba, int width, int height);
// The music by its path in the data folder; play starts it from the beginning.
void pageMusicOpen(const char* path);
void pageMusicPlay();
void pageMusicSetTime(int milliseconds);
void pageMusicClose();
// Keeps one frame of a page record: `bytes` bytes of cells.
void pageRecordFrame(const uint8_t* cells, int bytes);
}
