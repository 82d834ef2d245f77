/*
 * Computes one axis in whole units; only the unanchored case goes through floating point and is
 * rounded.
 */
#include "app/anchors.h"

#include <algorithm>
#include <cmath>

namespace app {

std::pair<int, int> placeaxis(int start, int length, bool nearedge, bool faredge, int designtotal,
                              int nowtotal) {
    if (nearedge && faredge)
        return {start, length + nowtotal - designtotal};
    if (faredge)
        return {start + nowtotal - designtotal, length};
    if (nearedge || designtotal <= 0)
        return {start, length};
    // From 100, 50 long, with 400 grown to 800: the middle 125 becomes 250, the start 225.
    const double middle = (start + length / 2.0) * nowtotal / designtotal;
    return {static_cast<int>(std::lround(middle - length / 2.0)), length};
}

int centreaxis(int start, int total, int length) { return start + std::max(0, (total - length) / 2); }

}  // namespace app
