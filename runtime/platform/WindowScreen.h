#pragma once

#include <signal.h>

#include <cstdint>
#include <string>
#include <vector>

#include "raster/Rasteriser.h"
#include "demo/seams.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

// Where the 640x400 picture lands in a window: as large as fits at the 4:3 shape a VGA
// monitor gave it, centred, the rest black.
struct PictureRect {
    int x, y, w, h;
};
PictureRect pictureRect(int windowWidth, int windowHeight);

// True when DISPLAY or WAYLAND_DISPLAY names a display.
bool displayNamed();

// True when SDL can open windows here; otherwise false with SDL's reason. With keepDisplay
// the display stays connected for a WindowScreen made with displayKept: a server that resets
// when its last client leaves (Xvfb does) can refuse a connection made just after.
bool windowAvailable(std::string& why, bool keepDisplay = false);

// A window of its own showing the cells in the PC font: maximised, sharp pixels,
// Alt+Enter for fullscreen. Its events also feed the keys (WindowKeys).
class WindowScreen : public Screen {
public:
    // displayKept: windowAvailable(why, true) left the display connected for this window.
    explicit WindowScreen(const PcFont& font, bool displayKept = false) : rasteriser(font), videoUp(displayKept) {}
    ~WindowScreen() override { close(); }
    bool open() override;
    void setTitle(const char* title) override;
    // False once the user has closed the window.
    bool present(const Cell* frame) override;
    void close() override;

    // Takes every waiting event: key edges, Alt+Enter, the window being closed.
    void pumpEvents();
    // Held now, or pressed since the previous query of this key; a closed window is Escape.
    bool keyPressed(Key key);
    // Draws the last presented frame again and reads the window's pixels back
    // (0x00RRGGBB, row after row). For checking what the user sees.
    bool readBack(std::vector<uint32_t>& pixels, int& width, int& height);

    bool closed = false;
    bool fullscreen = false;
    bool maximisedBeforeFullscreen = false;
    std::string error;  // why open() failed
    SDL_Window* window = nullptr;

private:
    void draw();
    void toggleFullscreen();

    Rasteriser rasteriser;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::vector<uint32_t> pixels;
    std::string title;
    bool videoUp = false;
    bool signalsTaken = false;
    struct sigaction savedActions[3] = {};
    bool held[2] = {false, false};
    bool pressedSinceQuery[2] = {false, false};
};

class WindowKeys : public Keys {
public:
    explicit WindowKeys(WindowScreen& window) : screen(window) {}
    bool pressed(Key key) override { return screen.keyPressed(key); }

private:
    WindowScreen& screen;
};
