#pragma once

#include <climits>

// Truncates toward zero like a plain cast, but maps NaN to 0 and clamps values beyond the
// int range instead of leaving them undefined.
inline int truncToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}
