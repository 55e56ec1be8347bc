// Breakdance: a b-boy in a head-spin freeze on a cardboard mat before a graffiti wall,
// a boombox beside him.
#include <cmath>

#include "tools/pictures/pictures.h"

Art makeBreakdance() {
    Art art;
    // Brick wall.
    for (int y = 0; y < 38; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool mortar = y % 3 == 2 || (x + (y / 3 % 2) * 4) % 8 == 0;
            art.put(x, y, mortar ? mediumShade : ' ', mortar ? attr(darkGrey, red) : attr(red, red));
        }
    // Graffiti across the wall: FRESH in outlined neon with drips.
    const Shape word = Art::bigTextShape(6, 3, "fresh", 2.4, 3.2);
    art.pixels(grown(grown(word, 0.5), 0.5), black);
    art.pixels(grown(word, 0.5), white);
    art.pixels(word, [](double x, double) { return x < 28 ? lightCyan : x < 50 ? pink : yellow; });
    for (int i = 0; i < 6; ++i) art.pixels(rectShape(10 + i * 11.3, 14, 10.6 + i * 11.3, 16 + (i % 3) * 1.5), lightCyan);
    // Pavement and the cardboard mat.
    const int pavement[] = {darkGrey, lightGrey};
    art.verticalRamp(38, 50, pavement, 2);
    art.pixels(polygonShape({18, 42, 62, 42, 68, 49, 12, 49}), brown);
    art.pixels(segmentShape(30, 45.5, 50, 45.5, 0.4), yellow);

    // The dancer, upside down: head on the mat, legs flung wide in a V.
    const int suit = blue, stripe = white, skin = brown;
    art.pixels(segmentShape(40, 28, 28, 8, 2.6), suit);            // left leg
    art.pixels(segmentShape(40, 28, 55, 10, 2.6), suit);           // right leg
    art.pixels(segmentShape(40, 28, 28, 8, 0.5), stripe);
    art.pixels(segmentShape(40, 28, 55, 10, 0.5), stripe);
    art.pixels(polygonShape({25, 5, 29, 4.5, 31, 8.5, 27, 9}), white);     // sneakers
    art.pixels(polygonShape({54, 7.5, 58, 7.5, 57.5, 11.5, 53.5, 11}), white);
    art.pixels(ellipseShape(40, 32, 4.5, 6), lightRed);            // torso in a red jacket
    art.pixels(segmentShape(40, 26, 40, 38, 0.5), white);          // zip
    art.pixels(segmentShape(37, 36, 31, 43, 1.6), lightRed);       // arms down to the mat
    art.pixels(segmentShape(43, 36, 49, 43, 1.6), lightRed);
    art.pixels(either({ellipseShape(31, 43.5, 1.2, 0.8), ellipseShape(49, 43.5, 1.2, 0.8)}), skin);
    art.pixels(ellipseShape(40, 41, 2.8, 2.4), skin);              // head
    art.pixels(ellipseShape(40, 43, 3.2, 1.2), yellow);           // cap on the mat
    // Spin lines round the legs.
    art.pixels([](double x, double y) {
        const double d = std::hypot(x - 40, (y - 28) * 1.6);
        const double a = std::atan2(y - 28, x - 40);
        return std::fabs(d - 27) < 0.4 && a < -0.3 && a > -2.9 && std::fmod(a + 10, 0.5) < 0.3;
    }, white);

    // The boombox, left.
    art.pixels(rectShape(2, 39, 17, 47), lightGrey);
    art.pixels(segmentShape(4, 38, 15, 38, 0.5), darkGrey);
    art.pixels(either({ellipseShape(5.5, 43.5, 2.6, 2.6), ellipseShape(13.5, 43.5, 2.6, 2.6)}), black);
    art.pixels(either({ellipseShape(5.5, 43.5, 1.0, 1.0), ellipseShape(13.5, 43.5, 1.0, 1.0)}), darkGrey);
    art.pixels(rectShape(8.5, 40, 10.5, 42), cyan);
    art.put(19, 36, 0x0E, attr(yellow, red));
    art.put(21, 34, 0x0D, attr(yellow, red));
    return art;
}
