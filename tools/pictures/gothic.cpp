// Gothic love: a blood-red heart run through by a dagger, wound with thorns, before a pointed
// stained-glass window under a full moon, with bats and candles.
#include <cmath>

#include "tools/pictures/pictures.h"

namespace {

// A pointed arch: the overlap of two circles, each centred inside the opposite half,
// above a rectangle.
Shape arch(double cx, double top, double halfWidth, double bottom) {
    const double r = halfWidth * 1.2, offset = r - halfWidth;
    const double springY = top + std::sqrt(r * r - offset * offset);
    return [=](double x, double y) {
        if (y > bottom || std::fabs(x - cx) > halfWidth) return false;
        if (y >= springY) return true;
        return std::hypot(x - (cx - offset), y - springY) <= r && std::hypot(x - (cx + offset), y - springY) <= r;
    };
}

Shape heart(double cx, double cy, double size) {
    return [=](double x, double y) {
        const double u = (x - cx) / size, v = -(y - cy) / size;
        const double a = u * u + v * v - 1.0;
        return a * a * a - u * u * v * v * v <= 0.0;
    };
}

}  // namespace

Art makeGothicLove() {
    Art art(' ', attr(black, black));
    // The wall: dark purple stone courses.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 80; ++x)
            art.put(x, y, (y % 3 == 2 || (x + (y / 3) * 4) % 9 == 0) ? lightShade : ' ', attr(darkGrey, black));
    const Shape outer = arch(40, 2, 22, 47), window = arch(40, 4, 19.5, 45);
    art.shadeCells(outer, darkGrey, black, 2);
    // Stained glass: diamonds in blue and purple, lead lines in black.
    art.pixels(window, [](double x, double y) {
        const double u = x + y * 1.2, v = x - y * 1.2;
        const int cell = (static_cast<int>(std::floor(u / 6)) + static_cast<int>(std::floor(v / 6))) & 3;
        const int glass[] = {blue, magenta, blue, lightBlue};
        return glass[cell];
    });
    art.pixels([&](double x, double y) {
        if (!window(x, y)) return false;
        const double u = x + y * 1.2, v = x - y * 1.2;
        return std::fmod(u + 600, 6.0) < 0.7 || std::fmod(v + 600, 6.0) < 0.7;
    }, black);
    // The moon shows through the upper panes.
    art.pixels(ellipseShape(40, 13, 6, 6), [](double x, double y) { return (x - 38) * (x - 38) + (y - 11) * (y - 11) < 9 ? white : lightGrey; });

    // Thorns round the heart, the heart, its shine, and the dagger through it.
    const Shape love = heart(40, 28, 11);
    art.pixels([](double x, double y) {
        const double a = std::atan2((y - 28) * 1.3, x - 40), d = std::hypot(x - 40, (y - 28) * 1.3);
        const double wave = 15.5 + 1.2 * std::sin(a * 7.0);
        return std::fabs(d - wave) < 0.5 || (std::fabs(d - wave - 1.0) < 0.6 && std::fmod(a * 7.0 + 70, 2.1) < 0.25);
    }, green);
    art.pixels(grown(love, 0.5), black);
    art.pixels(love, [](double x, double y) { return y < 25 && x < 38 ? lightRed : red; });
    art.shadeCells([&](double x, double y) { return love(x, y) && x > 44 && y > 30; }, black, red, 1);
    art.pixels(ellipseShape(34, 23, 2.2, 1.4), white);
    art.pixels(segmentShape(52, 12, 30, 40, 1.1), lightGrey);      // blade
    art.pixels(segmentShape(52, 12, 42, 25, 0.4), white);         // its edge
    art.pixels(segmentShape(57, 12, 50, 8, 1.4), darkGrey);       // cross-guard
    art.pixels(segmentShape(52, 12, 56, 6, 1.4), brown);          // grip
    art.pixels(ellipseShape(56.5, 5.5, 1.2, 1.0), yellow);        // pommel
    for (int i = 0; i < 3; ++i) art.pixels(ellipseShape(38.5 + i * 1.5, 41.5 + i * 1.5 + (i == 1) * 1.0, 0.5, 0.6), lightRed);

    // Candles on both sides, and bats over the window.
    for (int side = 0; side < 2; ++side) {
        const double x = side ? 70 : 9;
        art.pixels(rectShape(x - 1.5, 36, x + 1.5, 47), white);
        art.pixels(rectShape(x - 1.5, 36, x - 0.5, 47), lightGrey);
        art.pixels(ellipseShape(x, 34, 0.9, 1.5), yellow);
        art.pixels(ellipseShape(x, 34.6, 0.5, 0.7), lightRed);
        art.pixels(rectShape(x - 3, 47, x + 3, 48), darkGrey);
    }
    const int bats[][2] = {{12, 6}, {66, 8}, {72, 3}, {7, 15}};
    for (const auto& b : bats) {
        art.pixels(polygonShape({b[0] - 4.0, b[1] - 1.0, b[0] - 1.0, b[1] + 0.5, b[0] + 0.0, b[1] - 0.5,
                                 b[0] + 1.0, b[1] + 0.5, b[0] + 4.0, b[1] - 1.0, b[0] + 1.5, b[1] + 1.5, b[0] - 1.5, b[1] + 1.5}),
                   magenta);
    }
    return art;
}
