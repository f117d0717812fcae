// Synthetic radar data of known velocity for the velocity analyses: a point
// diffractor under a profile, and common-midpoint gathers over flat
// reflectors. Each echo is a Ricker wavelet centred on its arrival time.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "support/gpr_writers.h"

namespace karvel::test {

// A Ricker wavelet of peak frequency `mhz`, `ns` from its centre.
double Ricker(double ns, double mhz);

// A profile over a point reflector `depth` m below the line at `apexX` m,
// in ground of `velocity` m/ns: trace k lies at k·spacing.
struct DiffractorFixture {
  int traces = 81;
  double spacing = 0.05;   // m
  double apexX = 2.0;      // m
  double depth = 1.0;      // m
  double velocity = 0.1;   // m/ns; its echo at HyperbolaTime(x)
  double sign = 1;         // -1: the echo rises away from the apex (no diffraction)
  int samples = 512;
  double rangeNs = 60;
  double timeZeroNs = 5;   // after the first sample
  double mhz = 400;
  double amplitude = 8000;
  // Added to the echo's time on trace k.
  std::function<double(int trace)> jitterNs;

  double EchoNs(int trace) const;
};

// The profile as a 16-bit DZT with its traces a metre in its header.
DztFixture DiffractorDzt(const DiffractorFixture& fixture);

// A gather of `traces` traces, antennas `firstOffset` + k·`step` m apart,
// over reflectors at the (t₀ ns, moveout velocity m/ns) pairs.
struct CmpFixture {
  int traces = 30;
  double firstOffset = 0.5, step = 0.1;  // m
  std::vector<std::pair<double, double>> reflectors = {{30, 0.1}};
  int samples = 500;
  int rangeNs = 100;
  double mhz = 300;
  double amplitude = 6000;
  // Uniform noise of this share of the amplitude, the same for every run:
  // field data always carry some, and without it the wavelets' faint tails
  // look as coherent as their peaks.
  double noise = 0.02;
};

// Sample s of trace k: the reflectors' wavelets at sample times s·range/samples.
double CmpSample(const CmpFixture& fixture, int trace, int sample);
// The gather as DT1 + HD whose survey mode is CMP (time zero at the first
// sample), written at `dt1` and its HD name.
void WriteCmpDt1(const std::filesystem::path& dt1, const CmpFixture& fixture, const std::string& surveyMode = "CMP",
                 const std::string& units = "m");
// The gather as a 16-bit DZT, whose header says nothing of its separations.
DztFixture CmpDzt(const CmpFixture& fixture);

}  // namespace karvel::test
