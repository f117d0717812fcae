// How slice values are spread over a colour map: the range of values that
// runs from one end of the map to the other, and the curve between them.
//
// The default takes each slice's 2nd to 98th percentile, so a few strong
// cells do not flatten the rest of a map into one colour.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/viewer/slice_set.h"

namespace karvel {

enum class StretchKind {
  kPercentile,   // each slice its own 2nd to 98th percentile
  kMinMax,       // each slice its own smallest to largest value
  kCommon,       // 2nd to 98th percentile of the cells of every slice together
  kSquareRoot,   // each slice's smallest to largest, on a square-root curve
  kLogarithmic,  // each slice's smallest to largest, on a logarithmic curve
};

inline constexpr StretchKind kStretchKinds[] = {StretchKind::kPercentile, StretchKind::kMinMax, StretchKind::kCommon,
                                                StretchKind::kSquareRoot, StretchKind::kLogarithmic};

// The option's word ("p2-98", "minmax", "common", "sqrt", "log") and the
// text a viewer lists ("Per slice, 2nd-98th percentile", ...).
const char* StretchOptionName(StretchKind kind);
const char* StretchLabel(StretchKind kind);
// The kind whose option word is `name`; none for any other text.
std::optional<StretchKind> ParseStretch(const std::string& name);

struct Stretch {
  StretchKind kind = StretchKind::kPercentile;
  double low = 0;
  double high = 0;
};

// The `fraction` quantile (0..1) of the filled cells of the slices, with
// linear interpolation between ranks; NaN when no cell is filled. Cells
// flagged empty and values that are not finite are left out.
double SliceQuantile(const std::vector<const SliceGrid*>& slices, double fraction);

// The stretch of slice `index` of `slices` for `kind`. The range is never
// empty while the slice holds two different values; a slice of one value
// gets a range of that value alone, which maps every cell to the map's low
// end.
Stretch SliceStretch(StretchKind kind, const std::vector<SliceGrid>& slices, std::size_t index);

// Where `value` falls on the colour map, in [0, 1]: clamped to the range,
// then bent by the kind's curve. 0 for an empty range and for NaN.
double StretchShare(const Stretch& stretch, double value);

// The value at share `t` of the map, the inverse of StretchShare inside
// the range: where the colour bar's labels go.
double StretchValue(const Stretch& stretch, double t);

}  // namespace karvel
