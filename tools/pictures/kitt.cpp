// The closing picture: a black 80s sports car, head on, on a neon grid at night, its red
// scanner sweeping across the nose.
#include <cmath>

#include "tools/pictures/pictures.h"

Art makeKitt() {
    Art art;
    const int sky[] = {black, black, blue, magenta};
    art.verticalRamp(0, 22, sky, 4);
    Dice dice(2);
    for (int i = 0; i < 45; ++i) {
        const int x = dice.below(80), y = dice.below(14);
        art.put(x, y, i % 4 ? 0xFA : '+', attr(i % 3 ? lightGrey : white, art.cells[y * 80 + x].attr >> 4));
    }
    // Distant hills on the horizon, then the grid floor running to the vanishing point.
    art.pixels([](double x, double y) { return y >= 19.5 - 2.0 * std::fabs(std::sin(x * 0.11)) - std::fabs(std::sin(x * 0.29)); },
               black);
    art.fillCells(0, 22, 80, 50, ' ', attr(black, black));
    art.pixels([](double x, double y) {
        if (y < 22) return false;
        const double depth = y - 21.5;
        const double u = (x - 40.0) / depth;  // the floor's column coordinate
        const bool across = std::fmod(std::sqrt(depth) * 3.0, 1.0) < 0.25;
        const bool along = std::fabs(u * 2.0 - std::round(u * 2.0)) * depth < 0.45;
        return across || along;
    }, magenta);
    art.pixels(rectShape(0, 21.5, 80, 22), pink);

    // Body silhouette, rim-lit in blue so the black car stands out from the night.
    const Shape body = polygonShape({17, 30, 63, 30, 71, 35, 72, 41, 8, 41, 9, 35});
    const Shape cabin = polygonShape({27, 21.5, 53, 21.5, 60, 30, 20, 30});
    const Shape wheels = either({rectShape(11, 40, 21, 45.5), rectShape(59, 40, 69, 45.5)});
    art.pixels(grown(either({body, cabin, wheels}), 0.6), lightBlue);
    art.pixels(wheels, darkGrey);
    art.pixels(either({rectShape(12, 41, 20, 45.5), rectShape(60, 41, 68, 45.5)}), black);
    art.pixels(body, black);
    art.pixels(cabin, black);
    // Windscreen with the sky in it.
    art.pixels(polygonShape({29, 23, 51, 23, 57, 29, 23, 29}), blue);
    art.pixels(polygonShape({33, 23, 36, 23, 30, 29, 27, 29}), lightBlue);
    art.pixels(polygonShape({38, 23, 39.5, 23, 33.5, 29, 32, 29}), lightBlue);
    // Mirrors, the crease along the hood and the bumper line.
    art.pixels(either({rectShape(16, 28, 20, 29.5), rectShape(60, 28, 64, 29.5)}), darkGrey);
    art.pixels(segmentShape(18, 31, 62, 31, 0.4), darkGrey);
    art.pixels(segmentShape(10, 39.5, 70, 39.5, 0.4), darkGrey);
    // Amber corner lights.
    art.pixels(either({rectShape(10, 36, 14, 37), rectShape(66, 36, 70, 37)}), brown);

    // The scanner slot: a bright head at the right, a fading red tail behind it.
    art.fillCells(22, 34, 58, 36, ' ', attr(black, black));
    for (int x = 23; x < 57; ++x) {
        const int d = 50 - x;
        if (x >= 49 && x <= 51) art.fillCells(x, 34, x + 1, 36, fullBlock, attr(lightRed, black));
        else if (d > 0 && d < 14) art.fillCells(x, 34, x + 1, 36, d < 4 ? fullBlock : d < 8 ? darkShade : d < 11 ? mediumShade : lightShade,
                                                attr(red, black));
        else art.fillCells(x, 34, x + 1, 36, 0xC4, attr(darkGrey, black));
    }
    art.put(52, 34, lightShade, attr(red, black));
    art.put(52, 35, lightShade, attr(red, black));
    // Its glow on the wet road.
    for (int x = 40; x < 56; ++x)
        art.put(x, 46 + (x % 3 == 0), x % 2 ? 0xC4 : lightShade, attr(x > 46 && x < 53 ? lightRed : red, black));
    return art;
}
