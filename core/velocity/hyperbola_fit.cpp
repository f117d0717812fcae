/*
 * Finds the ground velocity and the depth of a reflector from the hyperbola its echo draws across
 * neighbouring traces. FitHyperbola takes the envelope of the profile, settles the apex near the
 * picked time, and has FollowEcho trace the echo to both sides, each step predicted from the picks
 * so far. The squared times are then fitted by FitColumns as a straight line or parabola, and the
 * coefficients become velocity, apex and depth. The fit is filled in as the work proceeds, so
 * Message can quote what was reached when a later check refuses.
 */
#include "core/velocity/hyperbola_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "core/depth/velocity_model.h"
#include "core/formats/text/string_printf.h"
#include "core/profileview/profile_view.h"
#include "core/velocity/trace_time.h"

namespace karvel {
namespace {

// The apex is looked for this far either side of the picked time; the echo
// on the next trace this far either side of the time predicted for it.
constexpr double kApexSearchNs = 5;
constexpr double kFollowNs = 2;
// A trace's peak below this share of the apex's is not the echo.
constexpr double kMinPeakShare = 0.2;
// Following one side stops after this many traces in a row without the echo.
constexpr int kMaxMisses = 3;

// A position and height found by FindPeak. The position is in samples and may be fractional; the
// height is that of the whole sample, not of the parabola.
struct Peak {
  double sample = 0;
  double magnitude = 0;
  bool inside = false;  // a maximum inside the window, not at its edge
};

// The largest magnitude of `envelope` in samples [from, to], refined to a
// fraction of a sample by the parabola through it and its neighbours.
Peak FindPeak(std::span<const float> envelope, long long from, long long to) {
  const long long last = static_cast<long long>(envelope.size()) - 1;
  // The window is cut to the record, and a largest value at the cut edge then counts as not
  // inside. The refinement below can therefore rely on a neighbour on both sides. The envelope
  // must not be empty.
  from = std::clamp(from, 0LL, last);
  to = std::clamp(to, 0LL, last);
  long long best = from;
  for (long long s = from; s <= to; ++s) {
    // Of equal values the first is kept.
    if (envelope[static_cast<std::size_t>(s)] > envelope[static_cast<std::size_t>(best)]) best = s;
  }
  Peak peak{static_cast<double>(best), envelope[static_cast<std::size_t>(best)], best > from && best < to};
  if (!peak.inside) return peak;
  const double before = envelope[static_cast<std::size_t>(best - 1)], after = envelope[static_cast<std::size_t>(best + 1)];
  const double curvature = before - 2 * peak.magnitude + after;
  // Heights 6, 10, 8 give a curvature of -6 and a shift of 0.5 * (6 - 8) / -6 = +0.17 sample,
  // towards the higher neighbour. The shift is at most half a sample.
  if (curvature < 0) peak.sample += 0.5 * (before - after) / curvature;
  return peak;
}

// Least squares of y on up to three columns, through the normal equations
// scaled to a unit diagonal (so the condition does not depend on units).
struct LinearFit {
  // Entries beyond the columns in use stay 0.
  std::array<double, 3> coefficients{};
  std::array<double, 3> variances{};  // of the coefficients, from the residuals
  // Stays infinite unless the matrix could be inverted, so an unsolved fit also fails a limit on
  // the condition.
  double condition = std::numeric_limits<double>::infinity();
  bool solved = false;
};

// There must be more rows than columns, because the residual variance is divided by the
// difference.
LinearFit FitColumns(const std::vector<std::array<double, 3>>& rows, const std::vector<double>& y, int columns) {
  LinearFit fit;
  double normal[3][3] = {}, right[3] = {};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (int a = 0; a < columns; ++a) {
      right[a] += rows[i][a] * y[i];
      for (int b = 0; b < columns; ++b) normal[a][b] += rows[i][a] * rows[i][b];
    }
  }
  double scale[3] = {1, 1, 1};
  for (int a = 0; a < columns; ++a) {
    // A column of zeros, as when all picks lie at the apex distance, cannot be scaled and leaves
    // the fit unsolved.
    if (!(normal[a][a] > 0)) return fit;
    scale[a] = std::sqrt(normal[a][a]);
  }
  // Gauss-Jordan inverse of the scaled matrix, with partial pivoting.
  double m[3][6] = {};
  for (int a = 0; a < columns; ++a) {
    for (int b = 0; b < columns; ++b) m[a][b] = normal[a][b] / (scale[a] * scale[b]);
    // The right half starts as the identity and has become the inverse once the left half is
    // reduced to it.
    m[a][columns + a] = 1;
  }
  for (int c = 0; c < columns; ++c) {
    int pivot = c;
    for (int r = c + 1; r < columns; ++r) {
      if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
    }
    // The diagonal was scaled to 1, so a fixed threshold works whatever the units. A pivot this
    // small means the columns depend on one another.
    if (!(std::fabs(m[pivot][c]) > 1e-14)) return fit;
    // Whole rows are swapped, both halves together, or the right half would no longer match.
    std::swap(m[c], m[pivot]);
    // Copied first, since the loop overwrites m[c][c]; the factor below is copied for the same
    // reason.
    const double divisor = m[c][c];
    for (int k = 0; k < 2 * columns; ++k) m[c][k] /= divisor;
    for (int r = 0; r < columns; ++r) {
      if (r == c) continue;
      const double factor = m[r][c];
      for (int k = 0; k < 2 * columns; ++k) m[r][k] -= factor * m[c][k];
    }
  }
  // The 1-norm condition: largest column sum of the matrix times its inverse's.
  double norm = 0, inverseNorm = 0;
  for (int b = 0; b < columns; ++b) {
    double sum = 0, inverseSum = 0;
    for (int a = 0; a < columns; ++a) {
      // The left half of m is the identity by now, so the scaled matrix is worked out again from
      // `normal`.
      sum += std::fabs(normal[a][b] / (scale[a] * scale[b]));
      inverseSum += std::fabs(m[a][columns + b]);
    }
    norm = std::max(norm, sum);
    inverseNorm = std::max(inverseNorm, inverseSum);
  }
  fit.condition = norm * inverseNorm;
  for (int a = 0; a < columns; ++a) {
    // Dividing by both scales turns the inverse of the scaled matrix into that of the original
    // one.
    for (int b = 0; b < columns; ++b) fit.coefficients[a] += m[a][columns + b] / (scale[a] * scale[b]) * right[b];
  }
  double squares = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    double predicted = 0;
    for (int a = 0; a < columns; ++a) predicted += fit.coefficients[a] * rows[i][a];
    squares += (y[i] - predicted) * (y[i] - predicted);
  }
  // The size is cast to int so that the subtraction is signed. With 12 picks and 3 columns the
  // divisor is 9.
  const double residualVariance = squares / static_cast<double>(static_cast<int>(rows.size()) - columns);
  for (int a = 0; a < columns; ++a) fit.variances[a] = residualVariance * m[a][columns + a] / (scale[a] * scale[a]);
  fit.solved = true;
  return fit;
}

// Follows the echo from the apex pick towards one end (`step` -1 or +1),
// appending the picks.
void FollowEcho(const Profile& envelope, const HyperbolaRequest& request, const EchoPick& apex, double apexMagnitude,
                int step, std::vector<EchoPick>& picks) {
  const double dt = envelope.ns_per_sample;
  // At least two samples, so that a peak has room inside the window: 0.5 ns a sample gives 4, 2 ns
  // a sample would give just 1.
  const long long reach = std::max(2LL, std::llround(kFollowNs / dt));
  std::optional<EchoPick> last;
  int misses = 0;
  // A pick resets the count, so gaps of one or two traces are bridged.
  for (int k = 1; k <= request.tracesEachSide && misses < kMaxMisses; ++k) {
    const int trace = apex.trace + step * k;
    if (trace < 0 || trace >= envelope.traces) break;
    const double x = envelope.distance[static_cast<std::size_t>(trace)];
    // The hyperbola through the apex and the last pick of this side.
    double predicted = apex.ns;
    // Before the first pick of a side the apex time serves as the prediction. The distances are
    // compared to avoid dividing by zero when the last pick lies at the apex's distance.
    if (last && last->distance != apex.distance) {
      const double share = (x - apex.distance) / (last->distance - apex.distance);
      // Squared time grows with squared distance. From an apex at 20 ns and a pick at 25 ns 1 m
      // away, the trace at 2 m has share 2 and 400 + 225 * 4 = 1300, so about 36.1 ns.
      const double squared = apex.ns * apex.ns + (last->ns * last->ns - apex.ns * apex.ns) * share * share;
      // A last pick earlier than the apex bends the curve upwards, and the square can then fall
      // below zero.
      predicted = squared > 0 ? std::sqrt(squared) : 0;
    } else if (last) {
      predicted = last->ns;
    }
    const double centreSample = SampleOfTime(envelope, predicted);
    // A prediction outside the record ends this side at once and is not counted as a miss.
    if (!(centreSample >= 0 && centreSample < envelope.samples)) break;
    const long long centre = std::llround(centreSample);
    const Peak peak = FindPeak(envelope.Trace(trace), centre - reach, centre + reach);
    // A miss leaves `last` alone, so the next prediction still rests on a real pick.
    if (!peak.inside || peak.magnitude < kMinPeakShare * apexMagnitude) {
      ++misses;
      continue;
    }
    misses = 0;
    last = EchoPick{trace, x, SampleTime(envelope, peak.sample)};
    picks.push_back(*last);
  }
}

}  // namespace

HyperbolaStatus FitHyperbola(const Profile& profile, const HyperbolaRequest& request, HyperbolaFit& fit) {
  // Clears results of an earlier call, so a refusal shows values from this one alone.
  fit = HyperbolaFit{};
  if (!(profile.ns_per_sample > 0) || profile.samples < 3) return HyperbolaStatus::kNoTiming;
  if (profile.distance.size() != static_cast<std::size_t>(profile.traces) || profile.traces < 1)
    return HyperbolaStatus::kNoDistances;
  const double apexSample = SampleOfTime(profile, request.apexNs);
  if (request.apexTrace < 0 || request.apexTrace >= profile.traces || !(apexSample >= 0) ||
      apexSample > profile.samples - 1) {
    return HyperbolaStatus::kApexOutside;
  }
  // The envelope has one positive hump where the wavelet swings both ways, so the search need not
  // know the echo's polarity. It is made on a copy.
  Profile envelope = profile;
  if (!RunChainOn("dc envelope", envelope)) return HyperbolaStatus::kNoTiming;

  const long long reach = std::max(3LL, std::llround(kApexSearchNs / profile.ns_per_sample));
  const long long centre = std::llround(apexSample);
  const Peak apexPeak = FindPeak(envelope.Trace(request.apexTrace), centre - reach, centre + reach);
  // A largest value at the window's edge may be the flank of another echo outside it, so it is not
  // taken as the apex.
  if (!apexPeak.inside || !(apexPeak.magnitude > 0)) return HyperbolaStatus::kNoEcho;
  const EchoPick apex{request.apexTrace, profile.distance[static_cast<std::size_t>(request.apexTrace)],
                      SampleTime(profile, apexPeak.sample)};

  std::vector<EchoPick> picks;
  FollowEcho(envelope, request, apex, apexPeak.magnitude, -1, picks);
  // The first side was collected outwards from the apex. Reversing it puts all picks in trace
  // order, with the apex once in the middle.
  std::reverse(picks.begin(), picks.end());
  picks.push_back(apex);
  FollowEcho(envelope, request, apex, apexPeak.magnitude, +1, picks);
  fit.picks = picks;
  // Provisional values from the pick; the fit replaces them if it succeeds.
  fit.apexNs = apex.ns;
  fit.apexDistance = apex.distance;
  if (static_cast<int>(picks.size()) < kMinHyperbolaTraces) return HyperbolaStatus::kTooFewTraces;

  // t² = t₀² + b·(x − x₀)² with b = 4/v²; about the apex trace u = x − xₐ,
  // refining x₀ makes it c₀ + c₁·u + c₂·u² with b = c₂, x₀ = xₐ − c₁/(2c₂).
  const int columns = request.refineApex ? 3 : 2;
  std::vector<std::array<double, 3>> rows;
  std::vector<double> squares;
  for (const EchoPick& pick : picks) {
    const double u = pick.distance - apex.distance;
    // For u = 2 the row is 1, 2, 4 when the apex is refined and 1, 4 otherwise, where the third
    // entry is not read.
    rows.push_back(request.refineApex ? std::array<double, 3>{1, u, u * u} : std::array<double, 3>{1, u * u, 0});
    squares.push_back(pick.ns * pick.ns);
  }
  const LinearFit linear = FitColumns(rows, squares, columns);
  fit.condition = linear.condition;
  // Picks on one side alone make u and u² nearly proportional, which shows as a large condition.
  if (!linear.solved || !(linear.condition <= kMaxHyperbolaCondition)) return HyperbolaStatus::kIllConditioned;
  // The coefficient of the squared distance is the last one in either layout.
  const double b = linear.coefficients[static_cast<std::size_t>(columns - 1)];
  const double shift = request.refineApex && b != 0 ? -linear.coefficients[1] / (2 * b) : 0;
  // This completes the square: c₀ = 401, c₁ = -20 and b = 100 give a shift of 0.1 m and 401 - 100
  // * 0.01 = 400, an apex at 20 ns.
  const double apexSquare = linear.coefficients[0] - b * shift * shift;
  // Both values go under a square root below, and b is also a divisor.
  if (!(b > 0) || !(apexSquare > 0)) return HyperbolaStatus::kNotHyperbola;
  fit.velocity = 2 / std::sqrt(b);
  // The slope of v = 2/√b is b^-1.5 in size, so it scales the standard error of b: b = 400 with an
  // error of 40 gives 0.1 m/ns +/- 40 / 8000 = 0.005.
  fit.velocityUncertainty = std::sqrt(linear.variances[static_cast<std::size_t>(columns - 1)]) / std::pow(b, 1.5);
  fit.apexNs = std::sqrt(apexSquare);
  fit.apexDistance = apex.distance + shift;
  fit.depth = DepthOfTime(fit.apexNs, fit.velocity);
  double residuals = 0;
  for (const EchoPick& pick : picks) {
    // The misfit is taken in plain time, not in the squared time that was fitted, so it reads in
    // ns.
    const double error = HyperbolaTime(pick.distance, fit.apexDistance, fit.apexNs, fit.velocity) - pick.ns;
    residuals += error * error;
  }
  fit.rmsResidualNs = std::sqrt(residuals / static_cast<double>(picks.size()));
  // These two limits come last, once the whole fit is filled in, so that the refused numbers can
  // still be reported.
  if (!(fit.velocityUncertainty <= kMaxHyperbolaUncertainty * fit.velocity)) return HyperbolaStatus::kUncertain;
  if (!(fit.velocity > 0 && fit.velocity <= kMaxGroundVelocity)) return HyperbolaStatus::kVelocityOutOfRange;
  return HyperbolaStatus::kFitted;
}

// `request` and `fit` must be those of the call that gave the status. The percentage for
// kUncertain divides by the velocity, which is above 0 there because b was tested first.
std::string Message(HyperbolaStatus status, const HyperbolaRequest& request, const HyperbolaFit& fit) {
  switch (status) {
    case HyperbolaStatus::kFitted:
      return StringPrintf("velocity %.4f m/ns +/- %.4f m/ns; apex %.2f ns at %.3f m, depth %.3f m; %d traces, "
                          "rms residual %.3f ns, condition %.3g",
                          fit.velocity, fit.velocityUncertainty, fit.apexNs, fit.apexDistance, fit.depth,
                          static_cast<int>(fit.picks.size()), fit.rmsResidualNs, fit.condition);
    case HyperbolaStatus::kNoTiming: return "the profile's header gives no time a sample";
    case HyperbolaStatus::kNoDistances:
      return "the profile gives no distances (neither marks with a spacing nor traces a metre)";
    case HyperbolaStatus::kApexOutside:
      return StringPrintf("the apex (trace %d, %.2f ns) lies outside the profile", request.apexTrace, request.apexNs);
    case HyperbolaStatus::kNoEcho:
      return StringPrintf("no echo peaks within %.0f ns of %.2f ns on trace %d", kApexSearchNs, request.apexNs,
                          request.apexTrace);
    case HyperbolaStatus::kTooFewTraces:
      return StringPrintf("the echo was followed on %d traces; the fit needs at least %d",
                          static_cast<int>(fit.picks.size()), kMinHyperbolaTraces);
    case HyperbolaStatus::kIllConditioned:
      return StringPrintf("the fit is poorly conditioned (condition %.3g, at most %.0g): the traces do not spread "
                          "around the apex",
                          fit.condition, kMaxHyperbolaCondition);
    case HyperbolaStatus::kNotHyperbola:
      return StringPrintf("the echo's times on %d traces do not rise away from the apex",
                          static_cast<int>(fit.picks.size()));
    case HyperbolaStatus::kUncertain:
      return StringPrintf("the fitted velocity %.4f m/ns is uncertain by %.4f m/ns (%.0f %%, at most %.0f %%)",
                          fit.velocity, fit.velocityUncertainty, 100 * fit.velocityUncertainty / fit.velocity,
                          100 * kMaxHyperbolaUncertainty);
    case HyperbolaStatus::kVelocityOutOfRange:
      return StringPrintf("the fitted velocity %.4f m/ns lies outside (0, %.1f] m/ns", fit.velocity, kMaxGroundVelocity);
  }
  return "";
}

}  // namespace karvel
