// How the cells between survey lines are filled, written as a slice job
// writes it: "METHOD[:NAME=VALUE,NAME=VALUE...]", e.g.
// "invdist:power=2,radius=1.5,min_points=3" (radii in metres). The text is
// checked here and turned into GDAL's own algorithm text, so that a job and
// gdal_grid speak one language and GDAL does the gridding.
//
// Methods and their parameters:
//   invdist   power (> 0, default 2), smoothing (>= 0), radius | radius1, radius2 (> 0),
//             angle (degrees), max_points, min_points (>= 0)
//   invdistnn power, smoothing, radius (> 0), max_points, min_points
//   average   radius | radius1, radius2, angle, min_points
//   nearest   radius | radius1, radius2, angle
//   linear    radius (> 0)
// "radius" sets both axes of the search ellipse.
#pragma once

#include <string>

namespace karvel {

enum class InterpolationParse {
  kParsed,
  kUnknownMethod,
  kUnknownParameter,
  kBadValue,  // not a number, out of its range, or given twice
};

struct InterpolationMethod {
  std::string text;       // as the job gave it, for reports
  std::string gdal_text;  // GDAL's algorithm text, e.g. "invdist:power=2:radius1=1.5:radius2=1.5"
};

// Parses `text`. On failure `error` names the method, the parameter and
// what it accepts.
InterpolationParse ParseInterpolationMethod(const std::string& text, InterpolationMethod& method, std::string& error);

}  // namespace karvel
