// Tie levelling of crossing lines: where lines running along X and lines
// running along Y reach the same grid cell, their amplitude levels there
// should agree. A gain per line is fitted by least squares on the
// logarithms, log g_i - log g_j = log(level_j / level_i) for every pair of
// crossing lines at every cell they share, with the mean log gain of each
// group of lines tied together held at 0 so the survey keeps its level.
// Lines that cross no line of the other direction keep gain 1.
#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace karvel {

enum class LineDirection { kNone, kAlongX, kAlongY };

// Which way a line's track runs: along the axis of its larger extent; none
// when its traces all lie at one place.
LineDirection TrackDirection(std::span<const double> x, std::span<const double> y);

struct TieLine {
  LineDirection direction = LineDirection::kNone;
  // The line's level (RMS) in each cell its traces reach: (cell, level),
  // one entry a cell.
  std::vector<std::pair<std::size_t, double>> cells;
};

struct TieGains {
  std::vector<double> gains;  // one a line, in the lines' order
  std::vector<int> crossings;  // crossings each line's gain rests on: (cell, line of the other direction) pairs
  int crossing_cells = 0;      // cells reached by lines of both directions
};

enum class TieFitStatus { kDone, kOneDirection, kNoCrossing };
const char* Message(TieFitStatus status);

// Fits the gains of `lines` (see above); `fitted` is set only when done.
TieFitStatus FitTieGains(const std::vector<TieLine>& lines, TieGains& fitted);

}  // namespace karvel
