// The wave's velocity from a diffraction hyperbola: a point reflector's echo
// arrives at t(x)² = t₀² + (2(x − x₀)/v)² on a profile crossing it. From an
// apex the user picks, the echo is followed outward trace by trace (the time
// of the envelope's largest magnitude near the time the picks so far
// predict), and t² is fitted by least squares, linear in t₀² and 4/v² (and
// in x₀ when the apex's distance is refined).
//
// Outcomes in core/velocity: FitHyperbola and ComputeSemblance return a
// scoped status, kFitted / kDone or the refusal; Message gives the text of
// either, with the figure that failed.
#pragma once

#include <string>
#include <vector>

#include "core/processing/profile.h"

namespace karvel {

struct HyperbolaRequest {
  int apexTrace = 0;      // from 0
  double apexNs = 0;      // two-way time after time zero
  int tracesEachSide = 20;
  bool refineApex = true;  // fit x₀ too, instead of the apex trace's distance
};

// The echo's time picked on one trace.
struct EchoPick {
  int trace = 0;
  double distance = 0;  // m
  double ns = 0;        // after time zero
};

struct HyperbolaFit {
  std::vector<EchoPick> picks;  // in trace order
  double velocity = 0;          // m/ns
  double velocityUncertainty = 0;  // standard uncertainty from the residuals, m/ns
  double apexNs = 0;            // t₀
  double apexDistance = 0;      // x₀, m
  double depth = 0;             // of the reflector below time zero, m
  double rmsResidualNs = 0;
  double condition = 0;         // of the fit's column-scaled normal matrix
};

enum class HyperbolaStatus {
  kFitted,
  kNoTiming,       // the profile gives no time a sample
  kNoDistances,    // neither marks with a spacing nor traces a metre
  kApexOutside,    // the apex trace or time lies outside the profile
  kNoEcho,         // no envelope peak around the picked apex
  kTooFewTraces,   // fewer than kMinHyperbolaTraces picks
  kIllConditioned, // condition above kMaxHyperbolaCondition
  kNotHyperbola,   // the times do not rise away from the apex
  kUncertain,      // relative uncertainty above kMaxHyperbolaUncertainty
  kVelocityOutOfRange,  // not in (0, kMaxGroundVelocity]
};

inline constexpr int kMinHyperbolaTraces = 5;
inline constexpr double kMaxHyperbolaCondition = 1e6;
inline constexpr double kMaxHyperbolaUncertainty = 0.2;

// Fits the hyperbola of `request`'s apex on `profile` (its `distance` gives
// every trace's position). `fit` receives the picks and as many figures as
// the fit reached, so a refusal can name them.
HyperbolaStatus FitHyperbola(const Profile& profile, const HyperbolaRequest& request, HyperbolaFit& fit);

// The outcome as a line for the user, with the figures of `fit`.
std::string Message(HyperbolaStatus status, const HyperbolaRequest& request, const HyperbolaFit& fit);

}  // namespace karvel
