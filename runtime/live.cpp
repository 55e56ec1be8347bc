#include "runtime/live.h"

bool chooseLiveDevices(const Options&, LiveDevices&, std::string& why) {
    why = "no screen is available: this build has neither a terminal nor a window screen";
    return false;
}
