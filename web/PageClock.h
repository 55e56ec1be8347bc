#pragma once

#include <cstdint>

#include "demo/seams.h"
#include "web/page.h"

// The page's clock: the audio clock as it is heard once the music runs, so picture and
// music cannot drift apart; the page's own clock where there is no audio.
class PageClock : public Clock {
public:
    uint32_t ticks() override { return static_cast<uint32_t>(static_cast<uint64_t>(pageNow())); }
};
