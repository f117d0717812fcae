// The steps that work on spectra (bandpass, envelope, migrate), on traces
// whose answer is known.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/parallel/parallel_for.h"
#include "processing/synthetic_profile.h"

namespace karvel {
namespace {

using test::MakeProfile;
using test::RunChain;

// Gain in dB of "bandpass:low=50,high=300" for a sinusoid of `mhz`,
// measured away from the trace's ends (0.1 ns a sample, 4096 samples).
double BandpassGainDb(double mhz) {
  const auto sine = [&](int, double t) { return std::sin(2 * M_PI * mhz / 1000 * t); };
  Profile profile = MakeProfile(1, 4096, 0.1, sine);
  const Profile before = profile;
  RunChain("bandpass:low=50,high=300", profile);
  return 20 * std::log10(test::Rms(profile, 0, 1024, 3072) / test::Rms(before, 0, 1024, 3072));
}

TEST(Bandpass, StopsHalfTheLowCornerAndTwiceTheHighAndPassesBetween) {
  struct Case {
    double mhz;
    double lowestDb;
    double highestDb;
  };
  const Case cases[] = {
      {25, -1000, -40},   // F1 / 2
      {15, -1000, -40},
      {600, -1000, -40},  // 2 F2
      {1500, -1000, -40},
      {62.5, -1, 1},  // 1.25 F1
      {100, -1, 1},
      {240, -1, 1},  // 0.8 F2
  };
  for (const Case& c : cases) {
    const double db = BandpassGainDb(c.mhz);
    EXPECT_GE(db, c.lowestDb) << c.mhz << " MHz";
    EXPECT_LE(db, c.highestDb) << c.mhz << " MHz";
  }
}

TEST(Bandpass, IsZeroPhase) {
  // A pulse inside the band keeps its peak where it was.
  Profile profile = MakeProfile(1, 1024, 0.1, [](int, double t) { return test::Ricker(t, 50, 150); });
  RunChain("bandpass:low=50,high=300", profile);
  const auto peak = std::max_element(profile.values.begin(), profile.values.end()) - profile.values.begin();
  EXPECT_EQ(peak, 500);
}

TEST(Envelope, FollowsTheModulationOfACarrier) {
  // A 200 MHz carrier modulated at 10 MHz between 0.5 and 1.5, on several
  // threads.
  const auto modulation = [](double t) { return 1 + 0.5 * std::cos(2 * M_PI * 0.010 * t); };
  Profile profile = MakeProfile(8, 2048, 0.1, [&](int, double t) { return modulation(t) * std::cos(2 * M_PI * 0.2 * t); });
  ProcessingChain chain;
  ASSERT_EQ(ProcessingChain::Parse("envelope", chain), "");
  ASSERT_TRUE(chain.Apply(profile, [](std::size_t n, std::size_t grain, const auto& body) { ParallelFor(n, grain, body, 4); }));
  for (int t = 0; t < 8; ++t) {
    for (int i = 512; i < 1536; ++i) {
      ASSERT_NEAR(profile.Trace(t)[i], modulation(i * 0.1), 0.01 * modulation(i * 0.1)) << "trace " << t << " sample " << i;
    }
  }
}

// Share of the profile's energy in traces apex-2 .. apex+2.
double EnergyNearApex(const Profile& profile, int apex) {
  double near = 0, all = 0;
  for (int t = 0; t < profile.traces; ++t) {
    double energy = 0;
    for (float value : profile.Trace(t)) energy += double{value} * value;
    all += energy;
    if (std::abs(t - apex) <= 2) near += energy;
  }
  return near / all;
}

TEST(Migrate, CollapsesADiffractionHyperbolaOntoItsApex) {
  // A point 1 m deep under trace 32 of 64 traces 5 cm apart, in ground of
  // 0.1 m/ns: its echo arrives at 2 / v sqrt(z² + x²), as a 300 MHz pulse.
  const double v = 0.1, depth = 1, dx = 0.05;
  const int apex = 32;
  Profile profile = MakeProfile(64, 512, 0.25, [&](int t, double time) {
    const double x = (t - apex) * dx;
    return test::Ricker(time, 2 / v * std::hypot(depth, x), 300);
  });
  for (int t = 0; t < profile.traces; ++t) profile.distance.push_back(10 + t * dx);
  const double before = EnergyNearApex(profile, apex);
  RunChain("migrate:velocity=0.1", profile);
  const double after = EnergyNearApex(profile, apex);
  EXPECT_LT(before, 0.15);
  EXPECT_GE(after, 0.5) << "before: " << before;
  // The focus lies at the apex's time.
  const auto trace = profile.Trace(apex);
  const auto peak = std::max_element(trace.begin(), trace.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
  EXPECT_NEAR((peak - trace.begin()) * 0.25, 2 / v * depth, 1.0);
}

}  // namespace
}  // namespace karvel
