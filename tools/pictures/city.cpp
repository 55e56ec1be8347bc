// Two outdoor scenes under an 80s sky: a skyline at night and a Ferris wheel at dusk.
#include <algorithm>
#include <cmath>

#include "tools/pictures/pictures.h"

Art makeCity() {
    Art art;
    const int sky[] = {black, blue, magenta, pink};
    art.verticalRamp(0, 32, sky, 4);
    art.fillCells(0, 32, 80, 38, ' ', attr(pink, pink));
    Dice dice(7);
    for (int i = 0; i < 70; ++i) {
        const int x = dice.below(80), y = dice.below(20);
        const Cell c = art.cells[y * 80 + x];
        if (c.ch == ' ') art.put(x, y, i % 5 ? 0xFA : '*', attr(i % 3 ? lightGrey : white, c.attr >> 4));
    }
    // The moon with two craters.
    art.pixels(ellipseShape(64, 8, 4.5, 4.5), [](double x, double y) { return x + y < 70 ? white : yellow; });
    art.pixels(ellipseShape(62.5, 7, 1.0, 0.8), lightGrey);
    art.pixels(ellipseShape(65.5, 10, 0.8, 0.6), lightGrey);

    // Far towers in blue, then near ones in black with lit windows.
    for (int pass = 0; pass < 2; ++pass) {
        int x = pass ? -2 : 0;
        while (x < 80) {
            const int w = 4 + dice.below(pass ? 7 : 5);
            const int h = pass ? 8 + dice.below(22) : 14 + dice.below(18);
            const int y0 = 38 - h;
            const int body = pass ? black : blue, window = pass ? yellow : lightBlue;
            art.fillCells(x, y0, x + w, 38, ' ', attr(body, body));
            if (pass && dice.below(3) == 0) art.put(x + w / 2, y0 - 1, 0xB3, attr(lightRed, art.cells[(y0 - 1) * 80 + std::max(0, std::min(79, x + w / 2))].attr >> 4));
            for (int wy = y0 + 1; wy < 37; wy += 2)
                for (int wx = x + 1; wx < x + w - 1; ++wx)
                    if (dice.below(pass ? 3 : 4) == 0)
                        art.put(wx, wy, pass ? 0xFE : 0xFA, attr(dice.below(5) ? window : lightCyan, body));
            x += w + (pass ? dice.below(2) : 1);
        }
    }
    // The river: dark water with the towers' lights smeared on it.
    const int water[] = {blue, black};
    art.verticalRamp(38, 50, water, 2);
    for (int y = 38; y < 50; ++y)
        for (int x = 0; x < 80; ++x) {
            const Cell above = art.cells[(37 - (y - 38) * 2 > 10 ? 37 - (y - 38) * 2 : 10) * 80 + x];
            const Cell here = art.cells[y * 80 + x];
            if (above.ch == 0xFE && dice.below(3)) art.put(x, y, 0xC4, attr(yellow, here.attr >> 4));
            else if (here.ch == ' ' && dice.below(12) == 0) art.put(x, y, 0xC4, attr(magenta, here.attr >> 4));
        }
    art.fillCells(0, 38, 80, 39, 0xDF, attr(darkGrey, blue));
    return art;
}

Art makeNoria() {
    Art art;
    const int dusk[] = {blue, magenta, pink, lightRed, yellow};
    art.verticalRamp(0, 42, dusk, 5);
    // A striped setting sun on the horizon.
    art.pixels(minus(ellipseShape(18, 38, 10, 10), [](double, double y) { return y > 31 && std::fmod(y, 2.5) < 0.6; }),
               [](double, double y) { return y < 33 ? yellow : white; });

    const double cx = 50, cy = 22, r = 17;
    // The frame: two legs to the ground, twelve spokes, a double rim.
    art.pixels(segmentShape(cx, cy, cx - 12, 45, 2.0), black);
    art.pixels(segmentShape(cx, cy, cx + 12, 45, 2.0), black);
    for (int i = 0; i < 12; ++i) {
        const double a = i * 0.5235988;
        art.pixels(segmentShape(cx, cy, cx + std::cos(a) * r, cy + std::sin(a) * r, 0.8), black);
    }
    art.pixels(ringShape(cx, cy, r, 1.6), black);
    art.pixels(ringShape(cx, cy, r - 4, 0.9), black);
    art.pixels(ellipseShape(cx, cy, 2.2, 2.0), darkGrey);
    // Gondolas hang below the rim; lamps shine on it between them.
    const int cabins[] = {lightRed, lightCyan, yellow, lightGreen, pink, white};
    for (int i = 0; i < 12; ++i) {
        const double a = i * 0.5235988 + 0.26;
        const double gx = cx + std::cos(a) * r, gy = cy + std::sin(a) * r;
        art.pixels(segmentShape(gx, gy, gx, gy + 1.2, 0.4), black);
        art.pixels(polygonShape({gx - 2.2, gy + 1.0, gx + 2.2, gy + 1.0, gx + 1.8, gy + 3.8, gx - 1.8, gy + 3.8}),
                   cabins[i % 6]);
        art.pixels(rectShape(gx - 2.2, gy + 1.0, gx + 2.2, gy + 1.5), black);
        const double la = a + 0.26;
        art.put(static_cast<int>(cx + std::cos(la) * (r - 0.4)), static_cast<int>(cy + std::sin(la) * (r - 0.4)), 0x0F,
                attr(yellow, black));
    }
    // Fairground below: roofs and trees in silhouette, with strings of bulbs.
    art.fillCells(0, 42, 80, 50, ' ', attr(black, black));
    art.pixels(polygonShape({0, 44, 6, 39, 12, 44}), black);
    art.pixels(polygonShape({62, 44, 70, 37, 78, 44}), black);
    art.pixels(either({ellipseShape(30, 41, 4, 3), ellipseShape(35, 40, 3, 3.5), ellipseShape(76, 41, 4, 3)}), black);
    for (int x = 2; x < 78; x += 3) art.put(x, 44 + (x / 3) % 2, 0x07, attr((x / 3) % 2 ? yellow : lightRed, black));
    return art;
}
