#include "runtime/platform/SdlMusic.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <pthread.h>
#include <sys/stat.h>

#include <csignal>

#include "runtime/platform/EndingSignals.h"
#include "runtime/platform/MonotonicClock.h"
#include "runtime/platform/QuietStderr.h"
#include "runtime/platform/SdlLock.h"

void SdlMusic::warn(const std::string& text) { warnings.push_back(text); }

void SdlMusic::prepareInBackground(const char* path) {
    if (inBackground || started) return;
    inBackground = true;
    backgroundPath = path;
    // Hints are set here, on the caller's thread, where the window sets its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const auto prepare = [](void* self) {
        SdlMusic& music = *static_cast<SdlMusic*>(self);
        music.startNow();
        music.openNow(music.backgroundPath.c_str());
        std::lock_guard<std::mutex> hold(music.lock);
        music.prepared = true;
        if (music.playWanted) music.playFrom(static_cast<int>(music.wantedMs + (monotonicMs() - music.wantedAt)));
        return 0;
    };
    // Signals are the main thread's: the terminal's handlers write to it and stop the show
    // from there. This thread, and the audio threads SDL starts from it, take none but the
    // faults that only the thread that made them can take.
    sigset_t blocked, old;
    sigfillset(&blocked);
    for (int sig : faultSignals()) sigdelset(&blocked, sig);
    pthread_sigmask(SIG_BLOCK, &blocked, &old);
    preparing = SDL_CreateThread(prepare, "morlet4 music", this);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    // Without a thread it is done here, before the show.
    if (!preparing) prepare(this);
}

void SdlMusic::waitUntilPrepared() {
    if (preparing) SDL_WaitThread(preparing, nullptr);
    preparing = nullptr;
}

void SdlMusic::start() {
    if (!inBackground) startNow();
}

void SdlMusic::startNow() {
    if (started) return;
    started = true;
    // Left to itself SDL would turn Ctrl+C into an event that no terminal show reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::lock_guard<std::mutex> subsystems(sdlSubsystemLock());
    bool initialised, opened = false;
    {
        QuietStderr quiet;
        initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (initialised) {
            Mix_Init(MIX_INIT_OGG);
            opened = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) == 0;
        }
    }
    if (!initialised) {
        warn(std::string("no audio device (") + SDL_GetError() + "); the show plays without music");
        return;
    }
    if (!opened) {
        warn(std::string("no audio device (") + Mix_GetError() + "); the show plays without music");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    audioUp = true;
}

void SdlMusic::open(const char* path) {
    if (inBackground && backgroundPath == path) return;
    waitUntilPrepared();
    openNow(path);
}

void SdlMusic::openNow(const char* path) {
    if (!audioUp) return;  // already warned: no device
    if (openedPath == path) return;
    if (stream) {
        Mix_HaltMusic();
        Mix_FreeMusic(stream);
    }
    openedPath = path;
    // Anything but a regular file is no music: a FIFO would block the show before it starts.
    struct stat st {};
    if (stat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
        warn(std::string("cannot play ") + path + " (not a regular file); the show plays without music");
        return;
    }
    stream = Mix_LoadMUS(path);
    if (!stream) warn(std::string("cannot play ") + path + " (" + Mix_GetError() + "); the show plays without music");
}

void SdlMusic::playFrom(int milliseconds) {
    if (!stream) return;
    // A start past the end of the track finds nothing to play, as a skip there would.
    if (Mix_FadeInMusicPos(stream, 0, 0, milliseconds / 1000.0) != 0 && milliseconds == 0)
        warn(std::string("cannot play ") + openedPath + " (" + Mix_GetError() + "); the show plays without music");
}

void SdlMusic::play() {
    std::lock_guard<std::mutex> hold(lock);
    if (inBackground && !prepared) {
        playWanted = true;
        wantedMs = 0;
        wantedAt = monotonicMs();
        return;
    }
    playFrom(0);
}

void SdlMusic::setTime(int milliseconds) {
    std::lock_guard<std::mutex> hold(lock);
    if (inBackground && !prepared) {
        wantedMs = milliseconds;
        wantedAt = monotonicMs();
        return;
    }
    // Past the end of the track the music has stopped and there is nothing to move.
    if (stream && Mix_PlayingMusic()) Mix_SetMusicPosition(milliseconds / 1000.0);
}

void SdlMusic::close() {
    waitUntilPrepared();
    if (stream) {
        Mix_HaltMusic();
        Mix_FreeMusic(stream);
        stream = nullptr;
    }
    if (audioUp && !leaveDeviceToExit) {
        std::lock_guard<std::mutex> subsystems(sdlSubsystemLock());
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioUp = false;
    }
    started = audioUp;
    openedPath.clear();
    inBackground = prepared = playWanted = false;
}
