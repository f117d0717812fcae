/*
 * Computes synthetic radar traces sample by sample, as Ricker wavelets centred on calculated
 * arrival times, and packs them into DZT or DT1 and HD fixtures. The sample callbacks capture
 * their fixture by value, so a returned DztFixture stays usable after the caller's description is
 * gone.
 */
#include "support/velocity_fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace karvel::test {
namespace {

constexpr double kZeroLevel = 32768;

// A fixed pseudo-random number in [-1, 1] for (trace, sample).
double Noise(int trace, int sample) {
  // Hashing the indices instead of drawing from a generator makes the noise independent of call
  // order; the unsigned products wrap by design.
  uint32_t h = static_cast<uint32_t>(trace) * 0x9E3779B1u ^ static_cast<uint32_t>(sample) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  // The divisor is half the largest uint32_t, so h = 0 gives -1 and h = 4294967295 gives 1.
  return h / 2147483647.5 - 1;
}

// Rounds before clamping, so an echo too strong for 16 bits saturates instead of wrapping: 32768 +
// 40000 becomes 65535.
uint32_t Clamped16(double value) { return static_cast<uint32_t>(std::clamp(std::lround(value), 0L, 65535L)); }

}  // namespace

double Ricker(double ns, double mhz) {
  // The factor 1e-3 turns MHz into cycles per ns, so a has no unit; the wavelet is 1 at its
  // centre.
  const double a = std::numbers::pi * mhz * 1e-3 * ns;
  return (1 - 2 * a * a) * std::exp(-a * a);
}

double DiffractorFixture::EchoNs(int trace) const {
  const double apexNs = 2 * depth / velocity;
  const double offset = 2 * (trace * spacing - apexX) / velocity;
  // With the defaults the apex is at 20 ns on trace 40, and trace 80 gives sqrt(400 + 1600), about
  // 44.7 ns. With sign -1 the same trace would give 400 - 1600, which is held at 0 to keep the
  // root real.
  const double squared = std::max(0.0, apexNs * apexNs + sign * offset * offset);
  return std::sqrt(squared) + (jitterNs ? jitterNs(trace) : 0);
}

DztFixture DiffractorDzt(const DiffractorFixture& fixture) {
  DztFixture dzt;
  dzt.scans = fixture.traces;
  dzt.samples = fixture.samples;
  dzt.range_ns = static_cast<float>(fixture.rangeNs);
  dzt.position_ns = static_cast<float>(-fixture.timeZeroNs);
  dzt.scans_per_m = static_cast<float>(1 / fixture.spacing);
  dzt.sample = [fixture](int scan, int, int sample) {
    // Sample 0 lies timeZeroNs before time zero, -5 ns by default, matching the negative position
    // written to the header.
    const double ns = sample * fixture.rangeNs / fixture.samples - fixture.timeZeroNs;
    return Clamped16(kZeroLevel + fixture.amplitude * Ricker(ns - fixture.EchoNs(scan), fixture.mhz));
  };
  return dzt;
}

double CmpSample(const CmpFixture& fixture, int trace, int sample) {
  // The cast keeps fractions of a nanosecond, since rangeNs and samples are integers: sample 1 of
  // the default gather is at 0.2 ns.
  const double ns = sample * static_cast<double>(fixture.rangeNs) / fixture.samples;
  const double offset = fixture.firstOffset + trace * fixture.step;
  double value = fixture.amplitude * fixture.noise * Noise(trace, sample);
  for (const auto& [t0, velocity] : fixture.reflectors) {
    // Normal moveout: for t0 = 30 ns at 0.1 m/ns, an offset of 0.5 m arrives at sqrt(900 + 25),
    // about 30.4 ns.
    const double arrival = std::sqrt(t0 * t0 + (offset / velocity) * (offset / velocity));
    value += fixture.amplitude * Ricker(ns - arrival, fixture.mhz);
  }
  return value;
}

void WriteCmpDt1(const std::filesystem::path& dt1, const CmpFixture& fixture, const std::string& surveyMode,
                 const std::string& units) {
  Dt1Fixture data;
  data.samples = fixture.samples;
  data.traces = fixture.traces;
  data.sample = [fixture](int trace, int sample) {
    // DT1 samples are signed, so silence is 0 here and no zero level is added as in the DZT.
    return static_cast<int16_t>(std::clamp(std::lround(CmpSample(fixture, trace, sample)), -32768L, 32767L));
  };
  WriteDt1Fixture(dt1, data);
  HdFixture hd;
  hd.num_traces = fixture.traces;
  hd.num_samples = fixture.samples;
  hd.time_zero = 0;
  hd.total_time_ns = fixture.rangeNs;
  hd.start_pos = fixture.firstOffset;
  hd.step_size = fixture.step;
  // There is one step fewer than traces: 30 traces from 0.5 m in steps of 0.1 m end at 3.4 m.
  hd.final_pos = fixture.firstOffset + (fixture.traces - 1) * fixture.step;
  hd.pos_units = units;
  hd.survey_mode = surveyMode;
  std::filesystem::path hdPath = dt1;
  hdPath.replace_extension(".HD");
  const std::string text = HdFileText(hd);
  WriteBytes(hdPath, Bytes(text.begin(), text.end()));
}

DztFixture CmpDzt(const CmpFixture& fixture) {
  DztFixture dzt;
  dzt.scans = fixture.traces;
  dzt.samples = fixture.samples;
  dzt.range_ns = static_cast<float>(fixture.rangeNs);
  dzt.sample = [fixture](int scan, int, int sample) { return Clamped16(kZeroLevel + CmpSample(fixture, scan, sample)); };
  return dzt;
}

}  // namespace karvel::test
