// The group's logo, ZOLK: four fat letters filling the screen. The show recolours it and
// reveals it cell by cell, so it speaks only through its glyphs: solid faces, chrome
// stripes thickening towards the foot, and a light-shade ground kept a cell away.
#include <cmath>

#include "tools/pictures/pictures.h"

namespace {

// A rounded box, |u|^4 + |v|^4 <= 1.
Shape roundBox(double cx, double cy, double rx, double ry) {
    return [=](double x, double y) {
        const double u = (x - cx) / rx, v = (y - cy) / ry;
        return u * u * u * u + v * v * v * v <= 1.0;
    };
}

const double top = 3.0, bottom = 46.0, bar = 7.5, stem = 6.0, wide = 17.0;

Shape letterZ(double x0) {
    return either({rectShape(x0, top, x0 + wide, top + bar), rectShape(x0, bottom - bar, x0 + wide, bottom),
                   polygonShape({x0 + wide - 8.0, top + bar, x0 + wide, top + bar, x0 + 8.0, bottom - bar, x0, bottom - bar})});
}

Shape letterO(double x0) {
    return minus(roundBox(x0 + wide / 2, (top + bottom) / 2, wide / 2, (bottom - top) / 2),
                 roundBox(x0 + wide / 2, (top + bottom) / 2, wide / 2 - stem, (bottom - top) / 2 - bar));
}

Shape letterL(double x0) {
    return either({rectShape(x0, top, x0 + stem, bottom), rectShape(x0, bottom - bar, x0 + wide - 1.0, bottom)});
}

Shape letterK(double x0) {
    const double mid = (top + bottom) / 2;
    return either({rectShape(x0, top, x0 + stem, bottom),
                   polygonShape({x0 + stem, mid - 5, x0 + wide - 8.0, top, x0 + wide, top, x0 + stem, mid + 5}),
                   polygonShape({x0 + stem, mid - 3, x0 + wide, bottom, x0 + wide - 8.0, bottom, x0 + stem - 1.0, mid + 4})});
}

}  // namespace

Art makeLogo() {
    const Shape letters = either({letterZ(1.5), letterO(21.5), letterL(41.5), letterK(60.5)});
    const Shape halo = grown(letters, 1.0);
    const double horizon = top + (bottom - top) * 0.45;

    Art art;
    // Ground: light shade everywhere, kept clear of the letters by a margin.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 80; ++x)
            if (!halo(x + 0.5, y + 0.5)) art.put(x, y, lightShade, 0x0F);
    // Faces: solid above the horizon; below it, pixel rows drop out ever more often.
    art.pixels([&](double x, double y) {
        if (!letters(x, y)) return false;
        if (y < horizon) return true;
        const int row = static_cast<int>((y - horizon) * 2.0);
        const int period = row < 12 ? 6 : 3;
        return row % period != period - 1;
    }, white);
    return art;
}
