// Positions of every used trace of a profile from the positions of its marks:
// a natural cubic spline of strictly ordered data (Spline) and the splining
// of a file's marks into one X, Y and Z per used trace (SplineXyzData).
#pragma once

#include "core/report/reporter.h"
#include "core/slice/job/slice_job.h"

namespace karvel {

// Outcomes of Spline.
enum class SplineStatus {
  kDone,
  kTooFewPoints,  // fewer than three knots or no point
  kKnotsNotMonotonic,
  kPointsNotMonotonic,
  kPointsOutside,  // a point outside the knots' range
  kNoStorage,
};

// Natural cubic spline through the n knots (x, y), evaluated at the m points
// xi into yi. x and xi may each be rising or falling, but strictly. On every
// return the four arrays are in the order the caller passed them.
SplineStatus Spline(int n, int m, double* x, double* y, double* xi, double* yi);

// Outcomes of SplineXyzData.
enum class SplineXyzStatus {
  kDone,
  kTooFewMarks,         // fewer than two marks
  kMarksOutOfOrder,     // mark trace numbers not strictly rising
  kMarksOutsideTraces,  // a mark beyond the file's traces
  kNoStorage,
  kXFailed,  // the spline of X, Y or Z failed
  kYFailed,
  kZFailed,
};

// Chooses the used traces (first to last mark) of the file in progress and
// fills trace_Xval, trace_Yval and trace_Zval. A failing spline shows its
// message titled "Tomogrid Error" before the axis's outcome is returned.
SplineXyzStatus SplineXyzData(FileInProgress& file, Reporter& reporter);

const char* Message(SplineStatus status);
const char* Message(SplineXyzStatus status);

}  // namespace karvel
