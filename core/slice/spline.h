// Positions of every used trace of a profile from the positions of its marks:
// a natural cubic spline of strictly ordered data (Spline) and the splining
// of the job's marks into one X, Y and Z per used trace (SplineXyzData).
#pragma once

#include "core/report/reporter.h"
#include "core/slice/slice_job.h"

namespace karvel {

// Natural cubic spline through the n knots (x, y), evaluated at the m points
// xi into yi. x and xi may each be rising or falling, but strictly. Returns 0
// or a code of SplineMessage; on every return the four arrays are in the
// order the caller passed them.
int Spline(int n, int m, double* x, double* y, double* xi, double* yi);

// Chooses the used traces (first to last mark) of the file in progress and
// fills trace_Xval, trace_Yval and trace_Zval. A failing spline shows its
// message titled "Tomogrid Error" and sets `errorFlag`. Returns 0 or a code
// of SplineXyzDataMessage.
int SplineXyzData(SliceJob& job, int& errorFlag, Reporter& reporter);

const char* SplineMessage(int status);
const char* SplineXyzDataMessage(int status);

}  // namespace karvel
