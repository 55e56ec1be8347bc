#pragma once

#include "layers/Cell.h"

// The timeline as the loop derives it on every turn, for whoever watches the loop.
extern int pattern;
extern int row;
extern int scenePattern;

// The frame that is presented every turn.
extern Cell FrameBuffer[screenCells];

// The title the screen carries for the whole show.
extern const char* const consoleTitle;

void setupConsole();
// False when the screen is gone or done, which ends the show.
bool presentFrame();

// The main loop in its three phases. startDemo brings up the music and the layer set and
// takes the start time; false when Escape is held already and the show is over before it
// began. Given a start in milliseconds, the show begins that far in, as if Space had moved
// it there: the music is positioned there and the trail trees start fresh. demoTurn runs
// one turn: the clock, Space, the scene, the present, Escape; false once the show is over.
// stopDemo closes the music. runDemo runs them all; a host that drives the turns itself
// calls them one by one.
bool startDemo(int startAtMs = 0);
bool demoTurn();
void stopDemo();
void runDemo(int startAtMs = 0);
