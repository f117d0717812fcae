// The fixes of a track chosen as the control points of a profile's
// navigation files.
#pragma once

#include <vector>

#include "core/positions/track.h"

namespace karvel {

// Closest two control points may lie, in metres: closer fixes are noise of
// a standing antenna and would bend the spline between them.
inline constexpr double kMinControlSpacing = 0.1;

// Orders the fixes by trace (a later fix on a trace already held is
// dropped, so the traces rise strictly), then keeps every `every`-th fix
// (every one for 1 or less) and the first and the last, and drops kept
// fixes that lie closer than `minSpacing` (X, Y distance) to the point kept
// before them. The first and the last fix always stay, whatever their
// spacing; the point before the last gives way when it is too close to it.
std::vector<PositionFix> ChooseControlPoints(std::vector<PositionFix> fixes, int every,
                                             double minSpacing = kMinControlSpacing);

}  // namespace karvel
