/*
 * Checks an interpolation text against a table of methods and rewrites it in GDAL's
 * colon-separated form. The name before the first colon picks a row of the table, and each
 * comma-separated item must be a parameter of that row with a value in its range. The first fault
 * ends the parse with an error saying what is accepted. The caller's method is written once
 * everything has passed, so a failed parse leaves it as it was.
 */
#include "core/interpolate/interpolation_method.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>
#include <vector>

#include "core/formats/text/number_field.h"

namespace karvel {
namespace {

// A new kind needs a case in both RangeText and InRange, which otherwise end in an empty text and
// a refusal.
enum class Range { kPositive, kNonNegative, kAngle, kCount };

struct Parameter {
  std::string_view name;
  Range range;
};

struct Method {
  std::string_view name;
  std::vector<Parameter> parameters;
};

constexpr Parameter kPower{"power", Range::kPositive};
constexpr Parameter kSmoothing{"smoothing", Range::kNonNegative};
constexpr Parameter kRadius{"radius", Range::kPositive};
constexpr Parameter kRadius1{"radius1", Range::kPositive};
constexpr Parameter kRadius2{"radius2", Range::kPositive};
constexpr Parameter kAngle{"angle", Range::kAngle};
constexpr Parameter kMaxPoints{"max_points", Range::kCount};
constexpr Parameter kMinPoints{"min_points", Range::kCount};

// The names go to GDAL as spelt here, and their order is the order shown in error messages.
const std::array<Method, 5> kMethods{{
    {"invdist", {kPower, kSmoothing, kRadius, kRadius1, kRadius2, kAngle, kMaxPoints, kMinPoints}},
    {"invdistnn", {kPower, kSmoothing, kRadius, kMaxPoints, kMinPoints}},
    {"average", {kRadius, kRadius1, kRadius2, kAngle, kMinPoints}},
    {"nearest", {kRadius, kRadius1, kRadius2, kAngle}},
    {"linear", {kRadius}},
}};

const char* RangeText(Range range) {
  switch (range) {
    case Range::kPositive: return "a number above 0";
    case Range::kNonNegative: return "a number of 0 or more";
    case Range::kAngle: return "an angle from -360 to 360 degrees";
    case Range::kCount: return "a whole number of 0 or more";
  }
  return "";
}

bool InRange(Range range, const std::string& text) {
  double value = 0;
  // Counts are parsed as integers and leave here; their case in the switch below just completes
  // it.
  if (range == Range::kCount) {
    int count = 0;
    return ParseIntField(text, count) && count >= 0;
  }
  if (!ParseRealField(text, value)) return false;
  switch (range) {
    case Range::kPositive: return value > 0;
    case Range::kNonNegative: return value >= 0;
    case Range::kAngle: return value >= -360 && value <= 360;
    case Range::kCount: break;
  }
  return false;
}

std::string MethodList() {
  std::string list;
  for (const Method& method : kMethods) list += (list.empty() ? "" : ", ") + std::string(method.name);
  return list;
}

}  // namespace

InterpolationParse ParseInterpolationMethod(const std::string& text, InterpolationMethod& method, std::string& error) {
  // Without a colon this is npos, and the whole text is the name.
  const std::size_t colon = text.find(':');
  const std::string name = text.substr(0, colon);
  const auto known = std::find_if(kMethods.begin(), kMethods.end(), [&](const Method& m) { return m.name == name; });
  if (known == kMethods.end()) {
    error = "interpolation method \"" + name + "\" is unknown (" + MethodList() + ")";
    return InterpolationParse::kUnknownMethod;
  }
  std::string gdal = name;
  std::set<std::string> given;
  std::string rest = colon == std::string::npos ? "" : text.substr(colon + 1);
  std::size_t start = 0;
  // The <= lets an empty last item through to be refused: for "power=2," start reaches 8, the
  // size, and the empty key is unknown. A colon with nothing after it ends the same way.
  while (colon != std::string::npos && start <= rest.size()) {
    // On the last item the size stands in for npos, so start moves one past it and the loop ends.
    const std::size_t comma = std::min(rest.find(',', start), rest.size());
    const std::string item = rest.substr(start, comma - start);
    start = comma + 1;
    const std::size_t equals = item.find('=');
    const std::string key = item.substr(0, equals);
    const auto parameter = std::find_if(known->parameters.begin(), known->parameters.end(),
                                        [&](const Parameter& p) { return p.name == key; });
    if (parameter == known->parameters.end()) {
      std::string names;
      for (const Parameter& p : known->parameters) names += (names.empty() ? "" : ", ") + std::string(p.name);
      error = name + ": parameter \"" + key + "\" is unknown (" + (names.empty() ? "none" : names) + ")";
      return InterpolationParse::kUnknownParameter;
    }
    const std::string value = equals == std::string::npos ? "" : item.substr(equals + 1);
    // The insert fails on a repeated key, even with the same value.
    if (!InRange(parameter->range, value) || !given.insert(key).second) {
      error = name + ": " + key + " must be " + RangeText(parameter->range) + " and given once, not \"" + value + "\"";
      return InterpolationParse::kBadValue;
    }
    // GDAL's search ellipse has two radii; one "radius" sets both, except
    // for the methods whose only radius is a circle.
    const bool circle = known->name == "linear" || known->name == "invdistnn";
    // So average:radius=1.5 becomes average:radius1=1.5:radius2=1.5, while linear:radius=3 stays
    // as it is.
    if (key == "radius" && !circle) {
      gdal += ":radius1=" + value + ":radius2=" + value;
    } else {
      gdal += ":" + key + "=" + value;
    }
  }
  // Waits for the end because the keys may come in any order. A radius has already been written
  // out as radius1 and radius2, so GDAL would be given one of them twice.
  if (given.count("radius") && (given.count("radius1") || given.count("radius2"))) {
    error = name + ": give radius, or radius1 and radius2, not both";
    return InterpolationParse::kBadValue;
  }
  method.text = text;
  method.gdal_text = gdal;
  return InterpolationParse::kParsed;
}

}  // namespace karvel
