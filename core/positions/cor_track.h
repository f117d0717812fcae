// The .cor position file of a MALA line: one row per fix, tab-separated
// (blanks also taken): trace (from 1), date, time, latitude, N or S,
// longitude, E or W, elevation, its unit, fix quality. Latitude and
// longitude are decimal degrees.
#pragma once

#include <string>
#include <string_view>

#include "core/positions/track.h"

namespace karvel {

// The fixes of a .cor file, traces counted from 0 as in the mark files.
// Rows that do not read, lie outside the globe or have quality 0 (no fix)
// are skipped and counted.
Track ParseCorTrack(std::string_view text);

// "" when every fix of `track` lies on one of the line's `traces`;
// otherwise a message naming `name` and the first fix beyond them.
std::string CheckCorTraces(const Track& track, long long traces, const std::string& name);

}  // namespace karvel
