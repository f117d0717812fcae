/*
 * Fits one gain a line from the levels that crossing lines have in shared grid cells. FitTieGains
 * gathers the usable levels into one list sorted by cell, so each run of equal cells holds the
 * lines meeting there, and each pair of an X line and a Y line in a run adds one equation on their
 * log gains. The same pass joins the pair into one group, and the groups decide which matrix
 * entries are pinned before SolvePositiveDefinite turns the sums into log gains.
 */
#include "core/processing/tie_levelling.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace karvel {
namespace {

struct CellLevel {
  std::size_t cell;
  std::size_t line;
  double level;
};

// Solves a x = b for symmetric positive definite `a` (n x n, row after row)
// by Cholesky's factorisation in place; b becomes x.
void SolvePositiveDefinite(std::vector<double>& a, std::vector<double>& b) {
  const std::size_t n = b.size();
  // Only the lower triangle is read or overwritten. Each pivot must stay above 0, as it is
  // square-rooted and then divided by.
  for (std::size_t j = 0; j < n; ++j) {
    double diagonal = a[j * n + j];
    for (std::size_t k = 0; k < j; ++k) diagonal -= a[j * n + k] * a[j * n + k];
    diagonal = std::sqrt(diagonal);
    a[j * n + j] = diagonal;
    for (std::size_t i = j + 1; i < n; ++i) {
      double value = a[i * n + j];
      for (std::size_t k = 0; k < j; ++k) value -= a[i * n + k] * a[j * n + k];
      a[i * n + j] = value / diagonal;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t k = 0; k < i; ++k) b[i] -= a[i * n + k] * b[k];
    b[i] /= a[i * n + i];
  }
  // Back substitution with the transposed factor, hence a[k * n + i] rather than a[i * n + k].
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t k = i + 1; k < n; ++k) b[i] -= a[k * n + i] * b[k];
    b[i] /= a[i * n + i];
  }
}

// Follows parents to the group's root, which is its own parent, pointing visited entries at their
// grandparents to shorten later walks.
std::size_t Root(std::vector<std::size_t>& parent, std::size_t i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

}  // namespace

const char* Message(TieFitStatus status) {
  switch (status) {
    case TieFitStatus::kDone: return "";
    case TieFitStatus::kOneDirection:
      return "equalise: ties=yes needs lines running along X and lines running along Y, and all the lines of this "
             "survey run one way";
    case TieFitStatus::kNoCrossing:
      return "equalise: ties=yes found no cell of the grid reached by lines of both directions (no line crosses "
             "another)";
  }
  return "";
}

LineDirection TrackDirection(std::span<const double> x, std::span<const double> y) {
  if (x.empty() || y.empty()) return LineDirection::kNone;
  const auto [xLow, xHigh] = std::minmax_element(x.begin(), x.end());
  const auto [yLow, yHigh] = std::minmax_element(y.begin(), y.end());
  const double alongX = *xHigh - *xLow, alongY = *yHigh - *yLow;
  if (!(alongX > 0) && !(alongY > 0)) return LineDirection::kNone;
  // Equal extents count as along X.
  return alongX >= alongY ? LineDirection::kAlongX : LineDirection::kAlongY;
}

TieFitStatus FitTieGains(const std::vector<TieLine>& lines, TieGains& fitted) {
  const auto runs = [&](LineDirection direction) {
    return std::any_of(lines.begin(), lines.end(), [&](const TieLine& line) { return line.direction == direction; });
  };
  if (!runs(LineDirection::kAlongX) || !runs(LineDirection::kAlongY)) return TieFitStatus::kOneDirection;

  std::vector<CellLevel> levels;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].direction == LineDirection::kNone) continue;
    // A level of zero, below zero or not finite has no usable logarithm, and one such term would
    // spoil the sums of its whole group.
    for (const auto& [cell, level] : lines[i].cells)
      if (level > 0 && std::isfinite(level)) levels.push_back({cell, i, level});
  }
  std::sort(levels.begin(), levels.end(), [](const CellLevel& a, const CellLevel& b) { return a.cell < b.cell; });

  // The normal equations of the log differences: a graph Laplacian over the lines.
  const std::size_t n = lines.size();
  std::vector<double> a(n * n, 0.0), b(n, 0.0);
  std::vector<int> crossings(n, 0);
  std::vector<std::size_t> parent(n);
  std::iota(parent.begin(), parent.end(), std::size_t{0});
  int crossingCells = 0;
  for (std::size_t begin = 0; begin < levels.size();) {
    std::size_t end = begin;
    while (end < levels.size() && levels[end].cell == levels[begin].cell) ++end;
    bool crossed = false;
    for (std::size_t p = begin; p < end; ++p) {
      if (lines[levels[p].line].direction != LineDirection::kAlongX) continue;
      for (std::size_t q = begin; q < end; ++q) {
        if (lines[levels[q].line].direction != LineDirection::kAlongY) continue;
        const std::size_t i = levels[p].line, j = levels[q].line;
        // With level 2 on line i and 8 on line j this is log 4.
        const double difference = std::log(levels[q].level / levels[p].level);
        a[i * n + i] += 1;
        a[j * n + j] += 1;
        a[i * n + j] -= 1;
        a[j * n + i] -= 1;
        b[i] += difference;
        b[j] -= difference;
        ++crossings[i];
        ++crossings[j];
        parent[Root(parent, i)] = Root(parent, j);
        crossed = true;
      }
    }
    // A cell counts once here however many pairs meet in it, while `crossings` counts each pair.
    crossingCells += crossed ? 1 : 0;
    begin = end;
  }
  if (crossingCells == 0) return TieFitStatus::kNoCrossing;

  // Each group of tied lines is fitted up to a common factor; adding the
  // group's all-ones block pins its mean log gain at 0 (the differences
  // within a group sum to zero, so the fit itself is unchanged). A line
  // without crossings is its own group of one: log gain 0.
  std::vector<std::size_t> group(n);
  for (std::size_t i = 0; i < n; ++i) group[i] = Root(parent, i);
  // Without this the matrix is singular, since shifting a group's log gains together changes no
  // difference. Two lines crossing once at levels 2 and 8 give rows (2, 0) and (0, 2) with b =
  // (log 4, -log 4), so gains 2 and 0.5 bring both levels to 4.
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      if (group[i] == group[j]) a[i * n + j] += 1;
  SolvePositiveDefinite(a, b);

  fitted.gains.resize(n);
  for (std::size_t i = 0; i < n; ++i) fitted.gains[i] = std::exp(b[i]);
  fitted.crossings = std::move(crossings);
  fitted.crossing_cells = crossingCells;
  return TieFitStatus::kDone;
}

}  // namespace karvel
