// The furniture of a slice map: axis ticks in survey units, a scale bar,
// the label of a slice's window and of its amplitude. Values in, labels and
// pixel positions out, for the viewer and the report pictures alike.
#pragma once

#include <string>
#include <vector>

#include "core/viewer/slice_set.h"
#include "core/viewer/stretch.h"

namespace karvel {

struct AxisTick {
  double value = 0;
  double pixel = 0;  // along the axis, where `value` falls
  std::string label;
};

// Ticks at round values (1, 2 or 5 times a power of ten) inside
// [low, high], which runs from pixel `pixelLow` to `pixelHigh` (the pixels
// may fall, as on an upward axis), at least `minSpacing` pixels apart. The
// labels carry as many decimals as the step needs ("0.5", "1.0", "1.5").
// None for an empty or non-finite range or a span of no pixels.
std::vector<AxisTick> AxisTicks(double low, double high, double pixelLow, double pixelHigh, double minSpacing);

// Ticks of a vertical colour bar `height` pixels tall from `top` (the top
// is the stretch's high end): round values of the stretch's range where its
// curve puts them, those closer than `minSpacing` to the one kept before
// them left out.
std::vector<AxisTick> ColourBarTicks(const Stretch& stretch, double top, double height, double minSpacing);

struct ScaleBar {
  double length = 0;  // in survey units
  double pixels = 0;
  std::string label;  // "5 m", "0.5 m", "200 m"
};

// The longest round bar (1, 2 or 5 times a power of ten) that is at most
// `maxPixels` long at `unitsPerPixel`; length 0 when none fits.
ScaleBar ChooseScaleBar(double unitsPerPixel, double maxPixels, const std::string& unit = "m");

// "20–22 ns" for a time slice, "X 1.5–2.5 m" for a vertical one: the
// fewest decimals (up to four) that show both ends as the INF gives them.
std::string SliceWindowLabel(const SliceSet& set, std::size_t index);

// The colour bar's caption: the amplitude the run stored and its unit
// ("Squared amplitude (counts/8)"); "Amplitude" when the set does not say.
std::string AmplitudeLabel(const SliceSet& set);

}  // namespace karvel
