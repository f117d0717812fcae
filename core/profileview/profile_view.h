// A radar profile read for viewing as a radargram: channel 0's traces as
// amplitudes, its marks, and the placement of traces and samples on the
// picture's axes (metres along the line, two-way time in ns, depth for a
// velocity), with the hyperbola a point reflector at a velocity draws.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/processing/profile.h"

namespace karvel {

struct ViewProfile {
  Profile profile;         // channel 0; the unit's words of a DZT trace as 0
  std::vector<int> marks;  // traces carrying a fiducial mark, increasing
  std::string description; // "DZT, 16-bit unsigned", for the window's title
  double metresPerMark = 0;   // from the header, 0 when it does not say
  double scansPerMetre = 0;
};

// Reads `name` (a program file name: DZT of every generation, DT1 with its
// HD file, SEG-Y). Returns "" or why it cannot be shown; `view` is left
// untouched on failure. The bytes the file's header declares are checked
// against the file's size before any is read.
std::string ReadViewProfile(const std::string& name, ViewProfile& view);

// The distance of every trace along the line in metres: marks `spacing`
// metres apart with the traces between them spread evenly (and beyond the
// first and last at the pace of the nearest pair); without two marks,
// `scansPerMetre` traces a metre; with neither, nothing (the axis counts
// traces).
std::vector<double> TraceDistances(int traces, const std::vector<int>& marks, double spacing, double scansPerMetre);

// Depth in metres of two-way time `ns` at `velocity` m/ns; the time of a depth.
double DepthOfTime(double ns, double velocity);
double TimeOfDepth(double metres, double velocity);

// Two-way time at distance `x` of the echo of a point reflector at distance
// `apexX` and apex time `apexNs`, for the wave's `velocity` in m/ns.
double HyperbolaTime(double x, double apexX, double apexNs, double velocity);

// A profile's timing as its header gives it: samples a trace, the time they
// span, and where time zero lies after the first sample.
struct ProfileTiming {
  int samples = 0;
  double rangeNs = 0;
  double timeZeroNs = 0;
};

// Reads the timing of `name` (a program file name of any format
// ReadViewProfile takes); "" or why not, `timing` untouched then.
std::string ReadProfileTiming(const std::string& name, ProfileTiming& timing);

// The slice form's time fields a timing suggests: the first sample at minus
// the time zero (Start Time), the window from time zero to the end of the
// record, in layers of about 2 ns (at least one, at most one a sample).
struct SliceTimeWindow {
  double startTime = 0;
  double zFirst = 0;
  double zLast = 0;
  int layers = 0;
};
SliceTimeWindow SuggestedSliceWindow(const ProfileTiming& timing);

// Traces are drawn as wiggles when each has at least this many pixels.
inline constexpr double kWigglePixelsPerTrace = 6;

}  // namespace karvel
