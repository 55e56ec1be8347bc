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
        const int x = dice.below(80), y = dice.below(9);
        art.put(x, y, i % 4 ? 0xFA : '+', attr(i % 3 ? lightGrey : white, art.cells[y * 80 + x].attr >> 4));
    }
    // Distant hills on the horizon, then the grid floor running to the vanishing point.
    art.pixels([](double x, double y) { return y >= 19.5 - 2.0 * std::fabs(std::sin(x * 0.11)) - std::fabs(std::sin(x * 0.29)); },
               black);
    art.fillCells(0, 22, 80, 50, ' ', attr(black, black));
    for (double depth = 1.0; depth < 30; depth *= 1.6) art.pixels(rectShape(0, 21.5 + depth, 80, 22.0 + depth), magenta);
    for (int k = -9; k <= 9; ++k) art.pixels(segmentShape(40 + k * 1.5, 22, 40 + k * 14.0, 50, 0.5), magenta);
    art.pixels(rectShape(0, 21.5, 80, 22), pink);

    // Body silhouette, rim-lit in blue so the black car stands out from the night.
    const Shape body = polygonShape({17, 30, 63, 30, 71, 35, 72, 41, 8, 41, 9, 35});
    const Shape cabin = polygonShape({27, 21.5, 53, 21.5, 60, 30, 20, 30});
    const Shape wheels = either({rectShape(11, 39, 21, 46), rectShape(59, 39, 69, 46)});
    art.pixels(ellipseShape(40, 45.5, 36, 3.2), black);  // its shadow on the floor
    art.pixels(grown(either({body, cabin, wheels}), 0.6), lightBlue);
    art.pixels(wheels, black);
    art.pixels([&](double x, double y) { return wheels(x, y) && y > 41 && std::fmod(y, 1.5) < 0.5; }, darkGrey);
    art.pixels(rectShape(21, 40, 59, 44), black);
    art.pixels(body, black);
    art.pixels(cabin, black);
    // Gloss on the black paint: a band of faint shade along the hood.
    art.shadeCells([&](double x, double y) { return body(x, y) && y > 30 && y < 33; }, darkGrey, black, 1);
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

    // The scanner slot: a bright head at the right, a fading red tail behind it, a glow round it.
    art.fillCells(21, 33, 59, 36, ' ', attr(black, black));
    for (int x = 22; x < 58; ++x) {
        const int d = 50 - x;
        int ch = 0xC4, colour = darkGrey;
        if (x >= 49 && x <= 52) ch = fullBlock, colour = lightRed;
        else if (d > 0 && d < 16) ch = d < 5 ? fullBlock : d < 9 ? darkShade : d < 13 ? mediumShade : lightShade, colour = red;
        art.fillCells(x, 33, x + 1, 36, ch, attr(colour, black));
        if (x >= 46 && x <= 55) {
            art.put(x, 32, x >= 49 && x <= 52 ? lowerHalf : lightShade, attr(red, black));
            art.put(x, 36, x >= 49 && x <= 52 ? upperHalf : lightShade, attr(red, black));
        }
    }
    // Its glow on the wet road.
    for (int x = 40; x < 56; ++x)
        art.put(x, 46 + (x % 3 == 0), x % 2 ? 0xC4 : lightShade, attr(x > 46 && x < 53 ? lightRed : red, black));
    return art;
}
