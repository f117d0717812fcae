// Velocity analysis of a common-midpoint gather: every trace recorded with
// the antennas `offset` metres apart about one midpoint, so a reflection at
// two-way time t₀ arrives at t(h)² = t₀² + (h/v)². For each t₀ and each
// trial velocity the traces are read along that moveout and their
// semblance taken over a window of times: the share of the energy that adds
// up coherently, 1 for equal traces, near 1/N for N unrelated ones.
//
// ComputeSemblance returns kDone or the refusal; Message gives its text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/processing/profile.h"

namespace karvel {

struct SemblanceRequest {
  std::vector<double> offsets;  // antenna separation of every trace, m
  double vmin = 0.03, vmax = 0.3, vstep = 0.001;  // trial velocities, m/ns
  double gateNs = 4;            // times summed into one semblance
};

// The semblance of every (t₀, velocity): a row per t₀ from time zero, a
// sample apart, a column per trial velocity.
struct SemblanceSpectrum {
  std::vector<double> velocities;
  int rows = 0;
  double nsPerRow = 0;
  std::vector<float> values;  // velocities.size() per row, rows in order of time

  float At(int row, std::size_t column) const {
    return values[static_cast<std::size_t>(row) * velocities.size() + column];
  }
  double RowNs(int row) const { return row * nsPerRow; }
};

// The velocity of the largest semblance in one window of t₀.
struct VelocityPick {
  double fromNs = 0, toNs = 0;  // the window
  double ns = 0;                // t₀ of the largest semblance
  double velocity = 0;          // m/ns
  double semblance = 0;
};

enum class SemblanceStatus {
  kDone,
  kNoTiming,       // the gather's header gives no time a sample
  kTooFewTraces,   // fewer than kMinGatherTraces
  kBadOffsets,     // not one per trace, or negative
  kBadVelocities,  // not 0 < vmin < vmax <= 0.3, vstep > 0, at most kMaxTrialVelocities
  kBadGate,        // shorter than a sample or longer than the record
  kTooLarge,       // more than kMaxSemblanceCells (times × velocities)
};

// A time counts only where half the traces (at least kMinGatherTraces) reach it, each
// within the stretch mute: its moveout time at most (1 + kMaxMoveoutStretch)
// times t₀, beyond which the wavelet is drawn out too far to match.
inline constexpr int kMinGatherTraces = 3;
inline constexpr double kMaxMoveoutStretch = 0.3;
inline constexpr int kMaxTrialVelocities = 10000;
inline constexpr double kMaxSemblanceCells = 5e7;

// The semblance spectrum of `gather` (its traces' mean removed first);
// `spectrum` is left untouched on a refusal.
SemblanceStatus ComputeSemblance(const Profile& gather, const SemblanceRequest& request, SemblanceSpectrum& spectrum);

std::string Message(SemblanceStatus status, const SemblanceRequest& request, int traces);

// The best velocity in each window of `windowNs` of t₀ from time zero, for
// windows where any trace contributes; none for a window shorter than a row.
std::vector<VelocityPick> BestVelocities(const SemblanceSpectrum& spectrum, double windowNs);

}  // namespace karvel
