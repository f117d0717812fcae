#include "core/viewer/map_axes.h"

#include <cmath>
#include <cstdio>

#include "core/formats/text/string_printf.h"

namespace karvel {
namespace {

// Slop for values that are round in decimal but not in binary.
constexpr double kRoundSlop = 1e-9;
// Colour bar labels closer than this share of their spacing overlap.
constexpr double kCrowdedShare = 0.6;

// The smallest of 1, 2, 5 times a power of ten that is at least `raw`.
double NiceStepAtLeast(double raw) {
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double factor : {1.0, 2.0, 5.0}) {
    if (factor * power >= raw * (1 - kRoundSlop)) return factor * power;
  }
  return 10 * power;
}

// The largest of 1, 2, 5 times a power of ten that is at most `limit`.
double NiceStepAtMost(double limit) {
  const double power = std::pow(10.0, std::floor(std::log10(limit)));
  for (const double factor : {5.0, 2.0, 1.0}) {
    if (factor * power <= limit * (1 + kRoundSlop)) return factor * power;
  }
  return power / 2;
}

// Decimals that show multiples of a 1-2-5 step exactly.
int DecimalsOf(double step) { return std::max(0, static_cast<int>(-std::floor(std::log10(step) + kRoundSlop))); }

std::string Fixed(double value, int decimals) {
  // No "-0": a tick at zero reached from below.
  if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;
  return StringPrintf("%.*f", decimals, value);
}

// The fewest decimals, up to four, that give `value` as it is.
int DecimalsShowing(double value) {
  for (int decimals = 0; decimals < 4; ++decimals) {
    const double scale = std::pow(10.0, decimals);
    if (std::fabs(std::round(value * scale) / scale - value) < 1e-6 * std::max(1.0, std::fabs(value))) return decimals;
  }
  return 4;
}

struct MethodName {
  const char* inf;   // as the INF words it
  const char* kind;  // as the colour bar names it
};

constexpr MethodName kMethods[] = {
    {"(as they are)", "Amplitude"},
    {"ABSOLUTE VALUE", "Absolute amplitude"},
    {"SQUARE", "Squared amplitude"},
    {"INSTANTANEOUS AMPLITUDE", "Instantaneous amplitude"},
    {"INSTANTANEOUS POWER", "Instantaneous power"},
};

}  // namespace

std::vector<AxisTick> AxisTicks(double low, double high, double pixelLow, double pixelHigh, double minSpacing) {
  const double span = high - low, pixels = std::fabs(pixelHigh - pixelLow);
  if (!std::isfinite(span) || !(span > 0) || !(pixels >= 1) || !(minSpacing > 0)) return {};
  const double intervals = std::max(1.0, std::floor(pixels / minSpacing));
  const double step = NiceStepAtLeast(span / intervals);
  const int decimals = DecimalsOf(step);
  std::vector<AxisTick> ticks;
  for (double k = std::ceil(low / step - kRoundSlop); k * step <= high + step * kRoundSlop; ++k) {
    const double value = k * step;
    ticks.push_back({value, pixelLow + (value - low) / span * (pixelHigh - pixelLow), Fixed(value, decimals)});
  }
  return ticks;
}

std::vector<AxisTick> ColourBarTicks(const Stretch& stretch, double top, double height, double minSpacing) {
  std::vector<AxisTick> kept;
  for (AxisTick& tick : AxisTicks(stretch.low, stretch.high, 0, height, minSpacing)) {
    tick.pixel = top + (height - 1) * (1 - StretchShare(stretch, tick.value));
    if (kept.empty() || std::fabs(kept.back().pixel - tick.pixel) >= minSpacing * kCrowdedShare) kept.push_back(tick);
  }
  return kept;
}

ScaleBar ChooseScaleBar(double unitsPerPixel, double maxPixels, const std::string& unit) {
  const double longest = unitsPerPixel * maxPixels;
  if (!std::isfinite(longest) || !(longest > 0)) return {};
  const double length = NiceStepAtMost(longest);
  return {length, length / unitsPerPixel, Fixed(length, DecimalsOf(length)) + " " + unit};
}

std::string SliceWindowLabel(const SliceSet& set, std::size_t index) {
  if (index >= set.from.size() || index >= set.to.size()) return {};
  const double from = set.from[index], to = set.to[index];
  const int decimals = std::max(DecimalsShowing(from), DecimalsShowing(to));
  const std::string range = Fixed(from, decimals) + "\u2013" + Fixed(to, decimals);
  if (set.direction == 2) return range + " ns";
  return std::string(set.AxisName()) + " " + range + " m";
}

std::string AmplitudeLabel(const SliceSet& set) {
  for (const MethodName& method : kMethods) {
    if (set.amplitudeMethod == method.inf) {
      // The TXT files hold the run's values divided by 8, after the
      // stretch to 0..65535 when the run expanded them.
      return std::string(method.kind) + (set.expanded ? " (expanded to 0-65535, /8)" : " (counts/8)");
    }
  }
  return "Amplitude";
}

}  // namespace karvel
