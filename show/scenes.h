#pragma once

// The five scenes of the timeline. Each composes the whole frame in canvas.
void sceneIntro(float time, int scenePattern);
void sceneScroller(float time, int scenePattern);
void sceneTrails(float time, int scenePattern);
void sceneGallery(float time, int scenePattern);
void sceneEnd();
