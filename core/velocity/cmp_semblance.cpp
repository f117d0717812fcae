/*
 * Measures how well the traces of a gather line up along trial moveout curves, and picks the best
 * velocity for successive time windows. ComputeSemblance first checks the request, then fills the
 * spectrum one velocity at a time: it stacks the traces at every start time, turns the two
 * energies into running sums and divides their differences over the gate. BestVelocities scans a
 * finished spectrum, and Message words a refusal from the same request.
 */
#include "core/velocity/cmp_semblance.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/depth/velocity_model.h"
#include "core/formats/text/string_printf.h"
#include "core/velocity/trace_time.h"

namespace karvel {
namespace {

// Trial velocities from vmin to vmax a step apart, the last one at most
// vmax (a rounding step's worth over is kept as vmax).
std::vector<double> TrialVelocities(const SemblanceRequest& request) {
  std::vector<double> velocities;
  // Dividing 0.27 by 0.001 can land a hair under 270. The 1e-9 keeps the floor at 270, which makes
  // 271 velocities with both ends counted.
  const auto count = static_cast<long long>(std::floor((request.vmax - request.vmin) / request.vstep + 1e-9)) + 1;
  for (long long k = 0; k < count; ++k) velocities.push_back(request.vmin + static_cast<double>(k) * request.vstep);
  return velocities;
}

}  // namespace

SemblanceStatus ComputeSemblance(const Profile& gather, const SemblanceRequest& request, SemblanceSpectrum& spectrum) {
  // The tests here are written as negated comparisons so that NaN is refused as well.
  if (!(gather.ns_per_sample > 0) || gather.samples < 2) return SemblanceStatus::kNoTiming;
  if (gather.traces < kMinGatherTraces) return SemblanceStatus::kTooFewTraces;
  if (request.offsets.size() != static_cast<std::size_t>(gather.traces) ||
      std::any_of(request.offsets.begin(), request.offsets.end(), [](double h) { return !(h >= 0) || h > 1e6; })) {
    return SemblanceStatus::kBadOffsets;
  }
  // The number of steps is limited here, before TrialVelocities builds its list from the same
  // numbers.
  if (!(request.vmin > 0 && request.vmin < request.vmax && request.vmax <= kMaxGroundVelocity && request.vstep > 0) ||
      (request.vmax - request.vmin) / request.vstep >= kMaxTrialVelocities) {
    return SemblanceStatus::kBadVelocities;
  }
  const double dt = gather.ns_per_sample;
  // Rows start at time zero, so a record that ends at or before it has none to offer.
  const double lastNs = SampleTime(gather, gather.samples - 1);
  if (!(lastNs > 0)) return SemblanceStatus::kNoTiming;
  if (!(request.gateNs >= dt) || request.gateNs > lastNs) return SemblanceStatus::kBadGate;
  // A header's time zero far before the first sample makes rows of nothing.
  const double rowCount = std::floor(lastNs / dt) + 1;
  // The product is taken in double, where it cannot overflow, and before the large arrays are
  // allocated. It also bounds rowCount for the cast to int below.
  if (rowCount * static_cast<double>(TrialVelocities(request).size()) > kMaxSemblanceCells)
    return SemblanceStatus::kTooLarge;

  // The chain changes the traces it runs on, so it gets a copy.
  Profile traces = gather;
  // A constant offset would add up coherently at any velocity and hide the moveout, so it is
  // removed first.
  if (!RunChainOn("dc", traces)) return SemblanceStatus::kNoTiming;
  SemblanceSpectrum result;
  result.velocities = TrialVelocities(request);
  result.nsPerRow = dt;
  result.rows = static_cast<int>(rowCount);
  const std::size_t columns = result.velocities.size();
  const auto rows = static_cast<std::size_t>(result.rows);
  result.values.assign(rows * columns, 0.0f);

  // Per (row, velocity): the square of the stack and the count times the
  // stack's energy, then summed over the window of rows about each row.
  std::vector<double> coherent(rows), total(rows);
  // Half is rounded up: 7 traces need 4, while 4 traces still need the minimum of 3.
  const int minimumCount = std::max(kMinGatherTraces, (traces.traces + 1) / 2);
  // Rows on either side of the centre one: a gate of 4 ns at 0.5 ns a sample gives 4, hence a
  // window of 9 rows.
  const long long half = std::max(0LL, std::llround(request.gateNs / (2 * dt)));
  for (std::size_t column = 0; column < columns; ++column) {
    const double slowness = 1 / result.velocities[column];
    for (std::size_t row = 0; row < rows; ++row) {
      const double t0 = result.RowNs(static_cast<int>(row));
      double sum = 0, energy = 0;
      int count = 0;
      for (int k = 0; k < traces.traces; ++k) {
        const double moveout = request.offsets[static_cast<std::size_t>(k)] * slowness;
        // With 1 m and 0.1 m/ns the moveout is 10 ns. At t0 40 the arrival is 41.2 ns, within the
        // limit of 52; at t0 10 it is 14.1 ns, past the limit of 13, and the trace is skipped.
        const double arrival = std::sqrt(t0 * t0 + moveout * moveout);
        // Stretched wavelets no longer match the near traces' ones.
        if (arrival > (1 + kMaxMoveoutStretch) * t0) continue;
        const double sample = SampleOfTime(traces, arrival);
        // The last sample itself is allowed. It has no successor to interpolate with, so its value
        // is taken as it stands.
        if (!(sample >= 0) || sample > traces.samples - 1) continue;
        const auto below = static_cast<std::size_t>(sample);
        const std::span<const float> trace = std::as_const(traces).Trace(k);
        const double share = sample - static_cast<double>(below);
        const double value =
            below + 1 < trace.size() ? trace[below] * (1 - share) + trace[below + 1] * share : trace[below];
        sum += value;
        energy += value * value;
        ++count;
      }
      // Times too few traces reach (late in the record at slow velocities,
      // early behind the mute) cannot show coherence.
      const bool enough = count >= minimumCount;
      // Four traces of value 2 give 8 * 8 = 64 here and 4 * 16 = 64 in total, a ratio of 1. A row
      // with too few traces puts zero in both sums and so does not weigh on the windows around it.
      coherent[row] = enough ? sum * sum : 0;
      total[row] = enough ? count * energy : 0;
    }
    // Running sums over rows, so each window is one difference.
    for (std::size_t row = 1; row < rows; ++row) {
      // Done in place and upwards, so that the row before already holds the sum of all rows up to
      // it.
      coherent[row] += coherent[row - 1];
      total[row] += total[row - 1];
    }
    for (std::size_t row = 0; row < rows; ++row) {
      // For row 5 and half 4 the window is rows 1 to 9, the sum at 9 less the sum at 0. Up to row
      // 4 nothing is subtracted, which also keeps the unsigned index from wrapping below zero. At
      // the end of the record the window is cut short.
      const std::size_t to = std::min(rows - 1, row + static_cast<std::size_t>(half));
      const bool atStart = row <= static_cast<std::size_t>(half);
      const std::size_t before = atStart ? 0 : row - static_cast<std::size_t>(half) - 1;
      const double numerator = coherent[to] - (atStart ? 0 : coherent[before]);
      const double denominator = total[to] - (atStart ? 0 : total[before]);
      // Clamped: the differences of running sums can stray a rounding past 0 or 1.
      result.values[row * columns + column] =
          denominator > 0 ? static_cast<float>(std::clamp(numerator / denominator, 0.0, 1.0)) : 0.0f;
    }
  }
  spectrum = std::move(result);
  return SemblanceStatus::kDone;
}

// The texts quote the request's values, so it must be the request that gave the status.
std::string Message(SemblanceStatus status, const SemblanceRequest& request, int traces) {
  switch (status) {
    case SemblanceStatus::kDone: return "";
    case SemblanceStatus::kNoTiming: return "the gather's header gives no time a sample";
    case SemblanceStatus::kTooFewTraces:
      return StringPrintf("the gather has %d traces; a semblance needs at least %d", traces, kMinGatherTraces);
    case SemblanceStatus::kBadOffsets:
      return StringPrintf("the gather needs an antenna separation of 0 m or more for each of its %d traces (%d given)",
                          traces, static_cast<int>(request.offsets.size()));
    case SemblanceStatus::kBadVelocities:
      return StringPrintf("the velocities must run 0 < vmin < vmax <= %.1f m/ns with a step above 0 and at most %d "
                          "of them, not %g..%g step %g",
                          kMaxGroundVelocity, kMaxTrialVelocities, request.vmin, request.vmax, request.vstep);
    case SemblanceStatus::kTooLarge:
      return StringPrintf("the spectrum would hold more than %.0g times and velocities; narrow the range or take a "
                          "larger step",
                          kMaxSemblanceCells);
    case SemblanceStatus::kBadGate:
      return StringPrintf("the semblance gate must span at least one sample and at most the record, not %g ns",
                          request.gateNs);
  }
  return "";
}

std::vector<VelocityPick> BestVelocities(const SemblanceSpectrum& spectrum, double windowNs) {
  std::vector<VelocityPick> picks;
  // A window narrower than a row could fall between two rows, and NaN fails this test too.
  if (!(windowNs >= spectrum.nsPerRow) || spectrum.rows < 1 || spectrum.velocities.empty()) return picks;
  const double endNs = spectrum.RowNs(spectrum.rows - 1);
  for (long long window = 0; window * windowNs <= endNs && window < spectrum.rows; ++window) {
    const double from = static_cast<double>(window) * windowNs;
    // The reported end is cut to the last row: rows up to 10 ns in windows of 4 ns give 0 to 4, 4
    // to 8 and 8 to 10. The row test below uses the uncut end, so the row at 10 ns still counts.
    VelocityPick best{from, std::min(from + windowNs, endNs), 0, 0, 0};
    for (int row = 0; row < spectrum.rows; ++row) {
      const double ns = spectrum.RowNs(row);
      // The window is half open, so a row on a boundary belongs to the later window alone.
      if (ns < from || ns >= from + windowNs) continue;
      for (std::size_t column = 0; column < spectrum.velocities.size(); ++column) {
        // Equal values keep the earlier time and, within a row, the lower velocity. Since the best
        // starts at 0, a window of zeros gives no pick.
        if (spectrum.At(row, column) > best.semblance) {
          best.semblance = spectrum.At(row, column);
          best.ns = ns;
          best.velocity = spectrum.velocities[column];
        }
      }
    }
    if (best.semblance > 0) picks.push_back(best);
  }
  return picks;
}

}  // namespace karvel
