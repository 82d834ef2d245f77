// How a control follows the window's edges when the window is resized, the
// same in every front end.
#pragma once

#include <utility>

namespace app {

// One axis of a control: its design start and length, whether it is anchored
// to the near and the far edge, and the client area's design and present
// extent. Anchored to both it stretches, to one it keeps its distance to that
// edge, to neither its middle keeps its fraction. The new start and length.
std::pair<int, int> placeaxis(int start, int length, bool nearedge, bool faredge, int designtotal,
                              int nowtotal);

// Where a window of extent `length` starts on one axis of a work area from
// `start` of extent `total`: in its middle, but never before its start, so
// that a window larger than the work area keeps its title bar on screen.
int centreaxis(int start, int total, int length);

}  // namespace app
