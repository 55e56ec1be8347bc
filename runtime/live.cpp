#include "runtime/live.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "raster/PcFont.h"
#include "runtime/platform/SdlMusic.h"
#include "runtime/platform/TerminalKeys.h"
#include "runtime/platform/TerminalScreen.h"
#include "runtime/platform/TurnPacer.h"
#include "runtime/platform/WindowScreen.h"
#include "runtime/platform/terminal/ColorMode.h"
#include "demo/timeline.h"
#include "show/assets.h"

// A window where a display is named (or asked for), else the terminal we were started from.
static bool chooseScreen(const Options& options, LiveDevices& devices, std::string& why) {
    if (options.forceWindow || (displayNamed() && !options.forceTerminal)) {
        std::string videoWhy;
        if (windowAvailable(videoWhy, true)) {
            auto window = std::make_unique<WindowScreen>(pcFont(), true);
            devices.keys = std::make_unique<WindowKeys>(*window);
            devices.screen = std::move(window);
            return true;
        }
        if (options.forceWindow) {
            why = "--window needs a display, and none could be opened (" + videoWhy + ")";
            return false;
        }
    }
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        const char* term = std::getenv("TERM");
        const bool linuxConsole = term && std::strcmp(term, "linux") == 0;
        const ColorMode mode = chooseColorMode(options.colors, std::getenv("COLORTERM"), term);
        auto screen = std::make_unique<TerminalScreen>(STDIN_FILENO, STDOUT_FILENO, mode, linuxConsole);
        TerminalScreen* shown = screen.get();
        devices.screenLost = [shown] { return shown->failed; };
        devices.screen = std::move(screen);
        devices.keys = std::make_unique<TerminalKeys>(STDIN_FILENO);
        return true;
    }
    if (options.forceTerminal)
        why = "--terminal needs a terminal on standard input and output";
    else
        why = "no screen is available: no display for a window and no terminal on standard input and output";
    return false;
}

bool chooseLiveDevices(const Options& options, LiveDevices& devices, std::string& why) {
    if (!chooseScreen(options, devices, why)) return false;
    // Audio needs no window: every live show gets its music.
    devices.music = std::make_unique<SdlMusic>();
    return true;
}

void playLive(LiveDevices& devices, const Options& options) {
    // Once the screen is open: a window sets SDL up on this thread while opening.
    devices.music->prepareInBackground(dataPath(musicFile).c_str());
    setupConsole();
    if (startDemo(options.startAtMs)) {
        TurnPacer pacer(options.maxFps);
        while (demoTurn()) pacer.waitForNextTurn();
    }
    // The screen goes back first, then the music stops. Its device is left for the end of
    // the process to close, which SDL would otherwise do only after playing out silence.
    devices.screen->close();
    devices.music->leaveDeviceToExit = true;
    stopDemo();
    // Said now that the terminal is back, where the user can read it.
    for (const std::string& warning : devices.music->warnings)
        std::fprintf(stderr, "morlet4: warning: %s\n", warning.c_str());
}
