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
    const Shape word = Art::bigTextShape(9, 1.5, "fresh", 2.1, 2.8, 0.4);
    art.pixels(grown(grown(word, 0.5), 0.5), black);
    art.pixels(grown(word, 0.5), white);
    art.pixels(word, [](double x, double) { return x < 30 ? lightCyan : x < 50 ? pink : yellow; });
    for (int i = 0; i < 6; ++i) art.pixels(rectShape(12 + i * 11.3, 11, 12.6 + i * 11.3, 12.5 + (i % 3) * 1.5), lightCyan);
    // Pavement and the cardboard mat.
    const int pavement[] = {darkGrey, lightGrey};
    art.verticalRamp(38, 50, pavement, 2);
    art.shadeCells(polygonShape({18, 42, 62, 42, 68, 49, 12, 49}), yellow, brown, 2);  // cardboard

    // The dancer, upside down: head on the mat, legs flung wide in a V.
    const double hipX = 40, hipY = 28;
    const double feet[2][2] = {{23, 15}, {58, 16}};
    for (const auto& f : feet) {
        art.pixels(segmentShape(hipX, hipY, f[0], f[1], 4.6), blue);
        const double dx = f[0] - hipX, dy = f[1] - hipY, len = std::hypot(dx, dy);
        const double ox = -dy / len * 1.4 * (dx < 0 ? -1 : 1), oy = dx / len * 1.4 * (dx < 0 ? -1 : 1);
        art.pixels(segmentShape(hipX + ox, hipY + oy, f[0] + ox, f[1] + oy, 0.6), white);  // side stripe
        art.pixels(ellipseShape(f[0] + dx / len * 1.5, f[1] + dy / len * 1.5, 2.6, 1.6), white);  // sneaker
        art.pixels(ellipseShape(f[0] + dx / len * 2.2, f[1] + dy / len * 2.2, 1.2, 0.8), lightRed);
    }
    art.pixels(ellipseShape(hipX, 32.5, 5.0, 6.0), yellow);  // torso in a yellow jacket
    art.pixels(segmentShape(hipX, 28, hipX, 38, 0.6), black);  // zip
    for (int side = -1; side <= 1; side += 2) {
        art.pixels(segmentShape(hipX + side * 3.5, 38, hipX + side * 8, 40.5, 2.2), yellow);  // upper arm
        art.pixels(segmentShape(hipX + side * 8, 40.5, hipX + side * 7, 45, 2.0), yellow);    // forearm
        art.pixels(ellipseShape(hipX + side * 7, 45.3, 1.3, 0.8), brown);                       // hand
    }
    art.pixels(ellipseShape(hipX, 43.2, 3.0, 2.4), brown);   // head
    art.pixels(ellipseShape(hipX, 45.2, 3.4, 0.9), black);   // cap, down on the mat
    art.pixels(rectShape(hipX - 1.5, 45.0, hipX + 1.5, 45.6), yellow);
    // Spin lines round the legs.
    art.pixels([](double x, double y) {
        const double d = std::hypot(x - 40, (y - 28) * 1.5);
        const double a = std::atan2(y - 28, x - 40);
        return (std::fabs(d - 29) < 0.5 || std::fabs(d - 31.5) < 0.5) && a < -0.5 && a > -2.65 && y > 13 &&
               std::fmod(a + 10, 0.6) < 0.35;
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
