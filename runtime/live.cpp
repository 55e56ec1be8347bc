#include "runtime/live.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "runtime/platform/RecordScreen.h"
#include "runtime/platform/TerminalKeys.h"
#include "runtime/platform/TerminalScreen.h"
#include "runtime/platform/terminal/ColorMode.h"

namespace {

bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

}  // namespace

bool chooseLiveDevices(const Options& options, LiveDevices& devices, std::string& why) {
    const bool terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    const bool wantTerminal = options.forceTerminal || (!options.forceWindow && !hasDisplay());
    if (wantTerminal && terminal) {
        const char* term = std::getenv("TERM");
        const bool linuxConsole = term && std::strcmp(term, "linux") == 0;
        const ColorMode mode = chooseColorMode(options.colors, std::getenv("COLORTERM"), term);
        auto screen = std::make_unique<TerminalScreen>(STDIN_FILENO, STDOUT_FILENO, mode, linuxConsole);
        TerminalScreen* shown = screen.get();
        devices.screenLost = [shown] { return shown->failed; };
        devices.screen = std::move(screen);
        devices.keys = std::make_unique<TerminalKeys>(STDIN_FILENO);
        devices.music = std::make_unique<SilentMusic>();
        return true;
    }
    if (options.forceTerminal)
        why = "--terminal needs a terminal on standard input and output";
    else
        why = "no screen is available: no terminal on standard input and output, and no window screen";
    return false;
}
