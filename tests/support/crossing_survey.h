// A small survey of crossing lines for the tie-levelling tests: lines along
// X at Y = ..., 5, 3, 1 (the loudest first: the run's 16-bit scale is set by
// its first profile, so none is clipped) and as many along Y at
// X = 1, 3, 5, ..., over the
// square from 0 to twice their count in metres, a trace every 0.1 m from
// 0.05 m (so a 1 m cell centred on whole metres holds ten traces either
// side symmetric). Each trace has one reflection at sample 6 whose
// amplitude is the ground's (CrossingGround) times its line's gain, as a
// unit whose gain drifted from line to line records it.
//
// Written as FILE1.DZT ... with MRK and XYZ files: the lines along X first,
// then those along Y.
#pragma once

#include <filesystem>
#include <vector>

namespace karvel::test {

inline constexpr int kCrossingSamples = 16;
inline constexpr float kCrossingRangeNs = 30;
inline constexpr int kCrossingReflectionSample = 6;

// The ground's reflection amplitude at (x, y), m: rising along both axes,
// so lines of either direction differ in level for the ground's sake alone.
double CrossingGround(double x, double y);

// Writes the lines of `gains` (one a line: the first half along X, the
// second half along Y) into `folder`.
void WriteCrossingSurvey(const std::filesystem::path& folder, const std::vector<double>& gains);

}  // namespace karvel::test
