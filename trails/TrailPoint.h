#pragma once

// One sample of a trail, in the tree's own plane (cells; not clipped to the screen).
struct TrailPoint {
    float x;
    float y;
    float heading;  // radians, 0 toward +x, pi/2 toward +y (down); never wrapped
    float speed;    // cells moved per motion step
};
