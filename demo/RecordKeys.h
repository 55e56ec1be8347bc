#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "demo/RecordClock.h"
#include "demo/seams.h"

// One scripted hold of a key: held during [from, to) milliseconds after the start tick.
struct KeyHold {
    Key key;
    uint64_t from;
    uint64_t to;
};

// Parses "space@8100,escape@2000-2500". Returns false and sets error on a bad list.
bool parseKeyScript(const std::string& text, std::vector<KeyHold>& holds, std::string& error);

// Scripted keys of record mode, read against the virtual clock.
class RecordKeys : public Keys {
public:
    RecordKeys(RecordClock& virtualClock, std::vector<KeyHold> script) : clock(virtualClock), holds(std::move(script)) {}
    bool pressed(Key key) override;

private:
    RecordClock& clock;
    std::vector<KeyHold> holds;
    bool queried[2] = {false, false};
    uint64_t lastQuery[2] = {0, 0};
};
