// Credits: a member's name in large chrome letters with their role, floating on one plain
// background attribute that the intro makes transparent. Nothing drawn may carry that
// attribute, so black ink is a full block over a blue background (it looks the same).
#include <string>

#include "tools/pictures/pictures.h"

namespace {

constexpr int creditBackground = attr(black, black);

struct CreditLook {
    const char* name;
    const char* role;
    int upper[3];  // chrome above the letters' horizon, top to bottom
    int lower[3];  // and below it
    int depth;     // the extrusion
    int stripe[2];
    int sparkle;
};

// Keeps every drawn cell off the background attribute.
void liftOffBackground(Art& art) {
    for (Cell& c : art.cells)
        if (c.attr == creditBackground && c.ch != ' ') c.attr = attr(black, blue);
}

Art credit(const CreditLook& look) {
    Art art(' ', creditBackground);

    // The name: bold 5x7 letters, chrome-shaded, extruded down-right in a dark tone.
    const std::string name = look.name;
    const double bold = 0.6;
    const double w = name.size() > 3 ? 72.0 / (6.0 * name.size() - 1.0 + bold) : 4.2, h = 6.0;
    const double x0 = (80.0 - (6.0 * name.size() - 1.0 + bold) * w) / 2.0 - 0.5, y0 = 4.0;
    const double height = 7.0 * h / 2.0, horizon = y0 + height * 0.5;
    const Shape letters = Art::bigTextShape(x0, y0, name, w, h, bold);
    for (int k = 3; k >= 1; --k) art.pixels(shifted(letters, 0.5 * k, 0.5 * k), k == 3 ? black : look.depth);
    art.pixels(minus(grown(letters, 0.5), letters), black);  // ink outline
    art.pixels(letters, [&](double, double y) {
        if (y < horizon) {
            const int k = static_cast<int>((y - y0) / (horizon - y0) * 3.0);
            return look.upper[k < 0 ? 0 : k > 2 ? 2 : k];
        }
        const int k = static_cast<int>((y - horizon) / (y0 + height - horizon) * 3.0);
        return look.lower[k < 0 ? 0 : k > 2 ? 2 : k];
    });
    // The chrome's glint: a white line just under the horizon.
    art.pixels([&](double x, double y) { return letters(x, y) && y >= horizon && y < horizon + 0.5; }, white);

    // The role, smaller, between two bundles of speed stripes.
    const std::string role = look.role;
    const double rw = 1.3, rh = 2.2;
    const double rWidth = Art::bigTextWidth(role, rw);
    const double rx = (80.0 - rWidth) / 2.0, ry = 31.0;
    const Shape roleShape = Art::bigTextShape(rx, ry, role, rw, rh, 0.3);
    art.pixels(minus(grown(roleShape, 0.6), roleShape), black);
    art.pixels(roleShape, [&](double, double y) { return y < ry + 3.5 ? white : look.stripe[0]; });
    for (int i = 0; i < 3; ++i) {
        const double y = ry + 2.0 + i * 1.5;
        const double inset = i * 3.0;
        art.pixels(rectShape(3.0 + inset, y, rx - 3.0, y + 0.5), look.stripe[i % 2]);
        art.pixels(rectShape(rx + rWidth + 3.0, y, 77.0 - inset, y + 0.5), look.stripe[i % 2]);
    }

    // A chrome bar under everything, and a few sparkles around the name.
    art.pixels(rectShape(8.0, 42.0, 72.0, 42.5), look.upper[1]);
    art.pixels(rectShape(14.0, 43.0, 66.0, 43.5), look.lower[1]);
    Dice dice(static_cast<uint32_t>(name[0]) * 31u + static_cast<uint32_t>(name.size()));
    const int sparkleSpots[][2] = {{4, 2}, {73, 2}, {40, 1}, {4, 29}, {75, 29}, {24, 46}, {56, 46}, {20, 1}};
    for (const auto& s : sparkleSpots) {
        const int x = s[0] + dice.below(3) - 1, y = s[1];
        art.put(x, y, 0x0F, attr(look.sparkle, black));
        art.put(x - 1, y, 0xC4, attr(lightGrey, black));
        art.put(x + 1, y, 0xC4, attr(lightGrey, black));
    }
    liftOffBackground(art);
    return art;
}

}  // namespace

Art makeCredKavri() {
    return credit({"kavri", "code", {white, lightCyan, cyan}, {pink, magenta, lightBlue}, blue, {lightCyan, pink}, white});
}

Art makeCredDomel() {
    return credit({"domel", "graphics", {white, yellow, lightRed}, {lightRed, red, magenta},
                   red, {yellow, lightRed}, yellow});
}

Art makeCredTez() {
    return credit({"tez", "music", {white, lightGreen, lightCyan}, {lightCyan, cyan, blue},
                   green, {lightGreen, lightCyan}, lightGreen});
}
