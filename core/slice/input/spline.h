// Positions of every used trace of a profile from the positions of its marks:
// a natural cubic spline of strictly ordered data (Spline) and the splining
// of a file's marks into one X, Y and Z per used trace (SplineXyzData).
#pragma once

#include "core/report/reporter.h"
#include "core/slice/job/slice_job.h"

namespace karvel {

// Outcomes of Spline; the numbers are the rows of its message table.
enum SplineStatus : int {
  kSplineDone = 0,
  kSplineTooFewPoints = 1,         // fewer than three knots or no point
  kSplineKnotsNotMonotonic = 2,
  kSplinePointsNotMonotonic = 3,
  kSplinePointsOutside = 4,        // a point outside the knots' range
  kSplineNoStorage = 5,
};

// Natural cubic spline through the n knots (x, y), evaluated at the m points
// xi into yi. x and xi may each be rising or falling, but strictly. On every
// return the four arrays are in the order the caller passed them.
SplineStatus Spline(int n, int m, double* x, double* y, double* xi, double* yi);

// Outcomes of SplineXyzData; the numbers are the rows of its message table.
enum SplineXyzStatus : int {
  kSplineXyzDone = 0,
  kSplineXyzTooFewMarks = 1,         // fewer than two marks
  kSplineXyzMarksOutOfOrder = 2,     // mark trace numbers not strictly rising
  kSplineXyzMarksOutsideTraces = 3,  // a mark beyond the file's traces
  kSplineXyzNoStorage = 4,
  kSplineXyzXFailed = 5,             // the spline of X, Y or Z failed
  kSplineXyzYFailed = 6,
  kSplineXyzZFailed = 7,
};

// Chooses the used traces (first to last mark) of the file in progress and
// fills trace_Xval, trace_Yval and trace_Zval. A failing spline shows its
// message titled "Tomogrid Error" and sets `errorFlag`.
SplineXyzStatus SplineXyzData(FileInProgress& file, int& errorFlag, Reporter& reporter);

const char* SplineMessage(int status);
const char* SplineXyzDataMessage(int status);

}  // namespace karvel
