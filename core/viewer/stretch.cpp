/*
 * Works out the range of values a colour map spans and converts between values and places on the
 * map. SliceStretch collects the usable cells of one slice, or of all slices for the common kind,
 * and takes two quantiles as the ends of the range. StretchShare bends a value's place between
 * those ends by the kind's curve, and StretchValue undoes it, so a change to one curve must be
 * made in both.
 */
#include "core/viewer/stretch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace karvel {
namespace {

// The logarithmic curve log(1 + k t) / log(1 + k): the lowest hundredth of
// the range takes about a seventh of the map.
constexpr double kLogBend = 99;
constexpr double kLowQuantile = 0.02;
constexpr double kHighQuantile = 0.98;

struct KindNames {
  StretchKind kind;
  const char* option;
  const char* label;
};

constexpr KindNames kNames[] = {
    {StretchKind::kPercentile, "p2-98", "Per slice, 2nd-98th percentile"},
    {StretchKind::kMinMax, "minmax", "Per slice, minimum to maximum"},
    {StretchKind::kCommon, "common", "Common to all slices, 2nd-98th percentile"},
    {StretchKind::kSquareRoot, "sqrt", "Per slice, square root"},
    {StretchKind::kLogarithmic, "log", "Per slice, logarithmic"},
};

const KindNames& NamesOf(StretchKind kind) {
  for (const KindNames& names : kNames) {
    if (names.kind == kind) return names;
  }
  // Reached only by a kind without a row in the table, which then goes by the percentile names.
  return kNames[0];
}

// The filled, finite values of the slices.
std::vector<double> FilledValues(const std::vector<const SliceGrid*>& slices) {
  std::vector<double> values;
  for (const SliceGrid* slice : slices) {
    for (std::size_t i = 0; i < slice->values.size(); ++i) {
      // The flags may be fewer than the values; cells beyond their end count as filled.
      const bool empty = i < slice->empty.size() && slice->empty[i] != 0;
      if (!empty && std::isfinite(slice->values[i])) values.push_back(slice->values[i]);
    }
  }
  return values;
}

// The quantile of values, reordering them.
double Quantile(std::vector<double>& values, double fraction) {
  if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
  // For 10, 20, 30, 40, 100 and fraction 0.98 the rank is 0.98 * 4 = 3.92, so the result lies 0.92
  // of the way from 40 to 100, at 95.2.
  const double rank = std::clamp(fraction, 0.0, 1.0) * static_cast<double>(values.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(rank));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(below), values.end());
  const double low = values[below];
  if (below + 1 >= values.size()) return low;
  // The next rank is the smallest of the values above `below`.
  const double high = *std::min_element(values.begin() + static_cast<std::ptrdiff_t>(below) + 1, values.end());
  return low + (rank - static_cast<double>(below)) * (high - low);
}

Stretch RangeOf(StretchKind kind, const std::vector<const SliceGrid*>& slices, double lowFraction,
                double highFraction) {
  std::vector<double> values = FilledValues(slices);
  Stretch stretch{kind, 0, 0};
  if (values.empty()) return stretch;
  stretch.low = Quantile(values, lowFraction);
  stretch.high = Quantile(values, highFraction);
  // A slice almost all of one value: the percentiles meet, and the full
  // range keeps the few other cells apart.
  if (!(stretch.high > stretch.low)) {
    // With 99 cells of 0 and one of 50, ranks 1.98 and 97.02 both fall among the zeros, so the
    // range widens from 0..0 to 0..50. If all cells are equal, the ends still meet.
    stretch.low = *std::min_element(values.begin(), values.end());
    stretch.high = *std::max_element(values.begin(), values.end());
  }
  return stretch;
}

}  // namespace

const char* StretchOptionName(StretchKind kind) { return NamesOf(kind).option; }
const char* StretchLabel(StretchKind kind) { return NamesOf(kind).label; }

std::optional<StretchKind> ParseStretch(const std::string& name) {
  for (const KindNames& names : kNames) {
    if (name == names.option) return names.kind;
  }
  return std::nullopt;
}

double SliceQuantile(const std::vector<const SliceGrid*>& slices, double fraction) {
  std::vector<double> values = FilledValues(slices);
  return Quantile(values, fraction);
}

Stretch SliceStretch(StretchKind kind, const std::vector<SliceGrid>& slices, std::size_t index) {
  if (index >= slices.size()) return {kind, 0, 0};
  if (kind == StretchKind::kCommon) {
    // `index` plays no part in the common range, which is computed afresh from all slices at each
    // call.
    std::vector<const SliceGrid*> all;
    for (const SliceGrid& slice : slices) all.push_back(&slice);
    return RangeOf(kind, all, kLowQuantile, kHighQuantile);
  }
  const std::vector<const SliceGrid*> one{&slices[index]};
  if (kind == StretchKind::kPercentile) return RangeOf(kind, one, kLowQuantile, kHighQuantile);
  // Fractions 0 and 1 are the smallest and largest value; the curve is applied later, in
  // StretchShare.
  return RangeOf(kind, one, 0, 1);
}

double StretchShare(const Stretch& stretch, double value) {
  // Written as a negated comparison so that a NaN end also counts as an empty range, and the
  // division below cannot be by zero.
  if (!(stretch.high > stretch.low) || std::isnan(value)) return 0;
  const double t = std::clamp((value - stretch.low) / (stretch.high - stretch.low), 0.0, 1.0);
  switch (stretch.kind) {
    case StretchKind::kSquareRoot: return std::sqrt(t);
    case StretchKind::kLogarithmic: return std::log1p(kLogBend * t) / std::log1p(kLogBend);
    default: return t;
  }
}

double StretchValue(const Stretch& stretch, double t) {
  t = std::clamp(t, 0.0, 1.0);
  switch (stretch.kind) {
    case StretchKind::kSquareRoot: t = t * t; break;
    // Share 0.5 gives (10 - 1) / 99, about 0.09 of the range, so half the map serves the lowest
    // eleventh of the values.
    case StretchKind::kLogarithmic: t = std::expm1(t * std::log1p(kLogBend)) / kLogBend; break;
    default: break;
  }
  return stretch.low + t * (stretch.high - stretch.low);
}

}  // namespace karvel
