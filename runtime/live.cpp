#include "runtime/live.h"

#include "runtime/platform/PcFont.h"
#include "runtime/platform/SdlMusic.h"
#include "runtime/platform/WindowScreen.h"

static bool chooseScreen(const Options& options, LiveDevices& devices, std::string& why) {
    if (options.forceWindow || (displayNamed() && !options.forceTerminal)) {
        std::string videoWhy;
        if (windowAvailable(videoWhy)) {
            auto window = std::make_unique<WindowScreen>(pcFont());
            devices.keys = std::make_unique<WindowKeys>(*window);
            devices.screen = std::move(window);
            return true;
        }
        if (options.forceWindow) {
            why = "--window needs a display, and none could be opened (" + videoWhy + ")";
            return false;
        }
    }
    why = "no screen is available: this build has neither a terminal nor a window screen";
    return false;
}

bool chooseLiveDevices(const Options& options, LiveDevices& devices, std::string& why) {
    if (!chooseScreen(options, devices, why)) return false;
    // Audio needs no window: every live show gets its music, warned about before the
    // screen opens.
    auto music = std::make_unique<SdlMusic>();
    music->prepare("data/music.ogg");
    devices.music = std::move(music);
    return true;
}
