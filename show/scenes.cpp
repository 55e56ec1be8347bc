#include "show/scenes.h"

#include "show/layerSet.h"

// Each scene starts from a cleared canvas; the scenes draw the rest.
void sceneIntro(float, int) { canvas->clear(0); }
void sceneScroller(float, int) { canvas->clear(0); }
void sceneTrails(float, int) { canvas->clear(0); }
void sceneGallery(float, int) { canvas->clear(0); }
void sceneEnd() { canvas->clear(0); }
