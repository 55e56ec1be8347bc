#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "demo/seams.h"

struct _Mix_Music;
struct SDL_Thread;

// The music through SDL2_mixer: a stream that starts at once and seeks in milliseconds.
// No audio device, or a file that is missing or cannot be played, gives one warning and
// silence; the show goes on on its clock. The warnings are kept, for whoever runs the show
// to say them where the user can read them, once close() has returned.
class SdlMusic : public Music {
public:
    ~SdlMusic() override { close(); }
    // Brings the device up and loads the file on a thread of its own, so the first frames
    // need not wait for a slow sound device, or for SDL giving up on a missing one. The
    // show's own start() and open() of that file then find it under way. A play() or
    // setTime() before it is ready is remembered, and the music starts where the show has
    // got to by then.
    void prepareInBackground(const char* path);
    void start() override;
    void open(const char* path) override;
    void play() override;
    void setTime(int milliseconds) override;
    // Stops the music and shuts the library down. With leaveDeviceToExit the device stays
    // open for the end of the process to close: closing it waits for SDL's audio thread to
    // play out two buffers of silence, a tenth of a second that nobody hears.
    void close() override;
    // Waits until the background preparation is done.
    void waitUntilPrepared();

    bool leaveDeviceToExit = false;
    std::vector<std::string> warnings;  // every warning, in the order given
    bool audioUp = false;
    _Mix_Music* stream = nullptr;

private:
    void startNow();
    void openNow(const char* path);
    // Plays from the position, where a stream is loaded. Holds `lock`.
    void playFrom(int milliseconds);
    void warn(const std::string& text);

    bool started = false;
    std::string openedPath;

    // Between the show's calls and the preparing thread.
    std::mutex lock;
    SDL_Thread* preparing = nullptr;  // an SDL thread: SDL frees what it keeps for it at its end
    bool inBackground = false;  // prepared, or being prepared, on the thread
    std::string backgroundPath;
    bool prepared = false;      // the thread is done with the device and the file
    bool playWanted = false;    // what the show asked for before that
    int wantedMs = 0;
    uint64_t wantedAt = 0;      // when, on the monotonic clock
};
