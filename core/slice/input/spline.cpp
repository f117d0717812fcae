/*
 * Turns the coordinates of a profile's marked traces into one X, Y and Z for each trace from the
 * first mark to the last. SplineXyzData checks the marks, settles the range of used traces and
 * sizes the outputs, then runs Spline once per coordinate with the trace number as abscissa; two
 * marks alone are joined by a straight line. Spline solves for the second derivatives at the knots
 * by repeated sweeps, then evaluates the cubic of each interval. Both report through status
 * values, which the Message overloads turn into text.
 */
#include "core/slice/input/spline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace karvel {
namespace {

// Over-relaxation factor 8 - 4 * sqrt(3), to eleven decimals.
constexpr double kRelaxation = 1.07179676976;
// Absolute limit on the largest change a sweep makes to a second derivative, so it does not scale
// with the data.
constexpr double kTolerance = 1e-6;
// The sweeps converge within a few dozen for any survey's coordinates; the
// cap only stops a run from hanging on values so large that rounding noise
// alone stays above the tolerance.
constexpr int kMaxSweeps = 100000;

// Reverses arrays passed in falling order and puts them back when it ends.
class OrderGuard {
 public:
  OrderGuard(double* a, double* b, int count) : a_(a), b_(b), count_(count) {
    // Only the two ends are compared; data that is out of order inside, or has equal ends, is left
    // for StrictlyRising to refuse.
    reversed_ = count > 1 && a[count - 1] < a[0];
    Flip();
  }
  // Flipping twice restores the order, on early returns too. For the points this also turns the
  // results: xi 30, 20, 10 is evaluated as 10, 20, 30 and yi then matches the caller's order.
  ~OrderGuard() { Flip(); }
  OrderGuard(const OrderGuard&) = delete;
  OrderGuard& operator=(const OrderGuard&) = delete;

 private:
  void Flip() {
    if (!reversed_) return;
    std::reverse(a_, a_ + count_);
    std::reverse(b_, b_ + count_);
  }
  double* a_;
  double* b_;
  int count_;
  bool reversed_ = false;
};

bool StrictlyRising(const double* values, int count) {
  for (int k = 1; k < count; ++k) {
    // Written as a negated "greater" so that a NaN in either value fails the test, as equal
    // neighbours do.
    if (!(values[k] > values[k - 1])) return false;
  }
  return true;
}

}  // namespace

SplineStatus Spline(int n, int m, double* x, double* y, double* xi, double* yi) {
  if (n < 3 || m < 1) return SplineStatus::kTooFewPoints;
  OrderGuard knots(x, y, n);
  OrderGuard points(xi, yi, m);
  if (!StrictlyRising(x, n)) return SplineStatus::kKnotsNotMonotonic;
  if (!StrictlyRising(xi, m)) return SplineStatus::kPointsNotMonotonic;
  // Both arrays are rising by now, so checking the ends covers every point; nothing is
  // extrapolated.
  if (xi[0] < x[0] || xi[m - 1] > x[n - 1]) return SplineStatus::kPointsOutside;

  std::vector<double> M, c, r;
  try {
    M.assign(static_cast<std::size_t>(n), 0.0);
    c.assign(static_cast<std::size_t>(n), 0.0);
    r.assign(static_cast<std::size_t>(n), 0.0);
  } catch (const std::bad_alloc&) {
    return SplineStatus::kNoStorage;
  }

  for (int k = 1; k <= n - 2; ++k) {
    const double h0 = x[k] - x[k - 1];
    const double h1 = x[k + 1] - x[k];
    const double H = x[k + 1] - x[k - 1];
    // Each equation is divided by 2H, making the diagonal 1 and the neighbours' weights c[k] and
    // 0.5 - c[k]. Gaps of 1 and 3 give 0.125 and 0.375; their sum of 0.5, below the diagonal, is
    // what lets the sweeps converge.
    c[k] = 0.5 * h0 / H;
    const double d = ((y[k + 1] - y[k]) / h1 - (y[k] - y[k - 1]) / h0) / H;
    // The starting guess is the curvature of the parabola through three neighbouring knots: for y
    // = 0, 1, 4 at x = 0, 1, 2, d is 1 and M starts at 2.
    M[k] = 2 * d;
    r[k] = 3 * d;
  }
  // Zero curvature at both ends makes the spline natural; the sweeps read these two entries but
  // never change them.
  M[0] = M[n - 1] = 0;

  for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
    double largest = 0;
    for (int k = 1; k <= n - 2; ++k) {
      // M is updated in place, so M[k - 1] is already this sweep's value while M[k + 1] is still
      // the previous one's.
      const double delta = (r[k] - M[k] - c[k] * M[k - 1] - (0.5 - c[k]) * M[k + 1]) * kRelaxation;
      M[k] += delta;
      largest = std::max(largest, std::fabs(delta));
    }
    if (largest < kTolerance) break;
  }

  std::vector<double>& T = r;  // the right-hand sides are no longer needed
  for (int k = 0; k <= n - 2; ++k) T[k] = (M[k + 1] - M[k]) / (x[k + 1] - x[k]);

  // u is the right-hand knot of the current interval and only moves forward, which relies on the
  // points rising. With knots 0, 10, 20, point 10 stays in the first interval and point 11 moves
  // to the second.
  int u = 1;
  for (int j = 0; j < m; ++j) {
    while (u < n - 1 && xi[j] > x[u]) ++u;
    const int l = u - 1;
    const double t = xi[j] - x[l];
    // The chord between the two knots plus a cubic correction that vanishes at both of them, so
    // the curve passes through the knots.
    yi[j] = y[l] + (y[u] - y[l]) / (x[u] - x[l]) * t + t * (xi[j] - x[u]) * (2 * M[l] + M[u] + t * T[l]) / 6;
  }
  return SplineStatus::kDone;
}

SplineXyzStatus SplineXyzData(FileInProgress& file, Reporter& reporter) {
  if (file.num_ticks < 2) return SplineXyzStatus::kTooFewMarks;
  const auto knots = static_cast<std::size_t>(file.num_ticks);
  // The arrays are the file's own and always hold num_ticks entries; a record
  // filled otherwise must not make the loops below read past them.
  if (file.tick_tracenum.size() < knots || file.tick_xyz.size() < knots) return SplineXyzStatus::kTooFewMarks;
  const std::vector<int32_t>& ticks = file.tick_tracenum;
  for (int k = 1; k < file.num_ticks; ++k) {
    if (ticks[k] <= ticks[k - 1]) return SplineXyzStatus::kMarksOutOfOrder;
  }
  const int32_t first = ticks.front();
  const int32_t last = ticks[file.num_ticks - 1];
  // The first mark must have at least two traces after it: with 100 traces it may be 97 at most,
  // while the last mark may be 99.
  if (first < 0 || first >= static_cast<int64_t>(file.num_traces) - 2) return SplineXyzStatus::kMarksOutsideTraces;
  if (last < 0 || last >= file.num_traces) return SplineXyzStatus::kMarksOutsideTraces;
  file.first_trace = first;
  file.last_trace = last;
  file.grid_cols = last - first + 1;

  const auto used = static_cast<std::size_t>(file.grid_cols);
  std::vector<double> usedAbscissae, knotAbscissae, knotOrdinates;
  try {
    file.trace_Xval.assign(used, 0.0);
    file.trace_Yval.assign(used, 0.0);
    file.trace_Zval.assign(used, 0.0);
    usedAbscissae.resize(used);
    knotAbscissae.resize(knots);
    knotOrdinates.resize(knots);
  } catch (const std::bad_alloc&) {
    file.trace_Xval = {};
    file.trace_Yval = {};
    file.trace_Zval = {};
    return SplineXyzStatus::kNoStorage;
  }

  // The three tables share one index, so entry 1 is Y's coordinate, failure status and output
  // alike; keep their order the same.
  double TickXyz::*const axes[] = {&TickXyz::x, &TickXyz::y, &TickXyz::z};
  constexpr SplineXyzStatus kSplineXyzFailedAxes[] = {SplineXyzStatus::kXFailed, SplineXyzStatus::kYFailed,
                                                      SplineXyzStatus::kZFailed};
  std::vector<double>* const outputs[] = {&file.trace_Xval, &file.trace_Yval, &file.trace_Zval};

  if (file.num_ticks == 2) {
    const double span = last - first;
    for (int axis = 0; axis < 3; ++axis) {
      const double a = file.tick_xyz[0].*axes[axis];
      const double b = file.tick_xyz[1].*axes[axis];
      std::vector<double>& out = *outputs[axis];
      // Marks at traces 10 and 14 with X 0 and 8 give 0, 2, 4, 6, 8. The span cannot be zero
      // because the marks are strictly rising.
      for (std::size_t i = 0; i < used; ++i) out[i] = a + static_cast<double>(i) * (b - a) / span;
      // Set outright so that rounding cannot move the last trace off its mark.
      out[used - 1] = b;
    }
    return SplineXyzStatus::kDone;
  }

  // Trace numbers are exact in a double, so the first and last points equal the outer knots and
  // pass Spline's range check.
  for (std::size_t i = 0; i < used; ++i) usedAbscissae[i] = static_cast<double>(first) + static_cast<double>(i);
  for (std::size_t k = 0; k < knots; ++k) knotAbscissae[k] = ticks[k];
  for (int axis = 0; axis < 3; ++axis) {
    for (std::size_t k = 0; k < knots; ++k) knotOrdinates[k] = file.tick_xyz[k].*axes[axis];
    const SplineStatus status = Spline(file.num_ticks, file.grid_cols, knotAbscissae.data(), knotOrdinates.data(),
                              usedAbscissae.data(), outputs[axis]->data());
    if (status != SplineStatus::kDone) {
      reporter.Message("\n" + std::string(Message(status)) + "\n", "Tomogrid Error");
      // One failed axis discards all three, including those already splined, so no partial
      // positions remain; the trace range and grid_cols stay set.
      file.trace_Xval = {};
      file.trace_Yval = {};
      file.trace_Zval = {};
      return kSplineXyzFailedAxes[axis];
    }
  }
  return SplineXyzStatus::kDone;
}

const char* Message(SplineStatus status) {
  switch (status) {
    case SplineStatus::kDone: return "Spline(): No errors.";
    case SplineStatus::kTooFewPoints: return "Spline() ERROR: arrays too small to spline.";
    case SplineStatus::kKnotsNotMonotonic: return "Spline() ERROR: independent variable array not strictly monotonic.";
    case SplineStatus::kPointsNotMonotonic:
      return "Spline() ERROR: interpolated independent variable array not strictly monotonic.";
    case SplineStatus::kPointsOutside: return "Spline() ERROR: interpolated independent variable array exceed limits.";
    case SplineStatus::kNoStorage: return "Spline() ERROR: unable to allocate temporary storage.";
  }
  return "";
}

const char* Message(SplineXyzStatus status) {
  switch (status) {
    case SplineXyzStatus::kDone: return "SplineXyzData() No error.";
    case SplineXyzStatus::kTooFewMarks: return "SplineXyzData() ERROR: Number of marked traces < 2.";
    case SplineXyzStatus::kMarksOutOfOrder: return "SplineXyzData() ERROR: Marked trace numbers not in proper order.";
    case SplineXyzStatus::kMarksOutsideTraces:
      return "SplineXyzData() ERROR: Marked trace numbers outside of data trace numbers.";
    case SplineXyzStatus::kNoStorage: return "SplineXyzData() ERROR: Not able to allocate sufficient storage.";
    case SplineXyzStatus::kXFailed: return "SplineXyzData() ERROR: Problem splining X topography data.";
    case SplineXyzStatus::kYFailed: return "SplineXyzData() ERROR: Problem splining Y topography data.";
    case SplineXyzStatus::kZFailed: return "SplineXyzData() ERROR: Problem splining Z topography data.";
  }
  return "";
}

}  // namespace karvel
