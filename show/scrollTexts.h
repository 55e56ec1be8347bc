#pragma once

// The two scroll texts, byte for byte as the show prints them.
extern const char scrollTextIntro[];
extern const char scrollTextTrails[];
