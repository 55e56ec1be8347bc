#pragma once

#include "demo/seams.h"

// Held now, or pressed since the previous query, from the page's key-down and key-up events.
class PageKeys : public Keys {
public:
    void down(Key key) { held[index(key)] = pressedSince[index(key)] = true; }
    void up(Key key) { held[index(key)] = false; }
    // The page lost the focus: no key-up will come for what is held.
    void releaseAll() { held[0] = held[1] = false; }
    // A new show starts with no key pressed before it.
    void reset() { held[0] = held[1] = pressedSince[0] = pressedSince[1] = false; }
    bool pressed(Key key) override {
        const int i = index(key);
        const bool answer = held[i] || pressedSince[i];
        pressedSince[i] = false;
        return answer;
    }

private:
    static int index(Key key) { return key == Key::space ? 1 : 0; }
    bool held[2] = {false, false};
    bool pressedSince[2] = {false, false};
};
