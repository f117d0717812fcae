// The chain on real field files (skipped when they are absent).
#include <gtest/gtest.h>

#include <cmath>

#include "core/processfile/profile_file.h"
#include "processing/synthetic_profile.h"
#include "support/real_data.h"

namespace karvel {
namespace {

// The first sample of `trace` whose magnitude reaches 0.3 of its largest.
int FirstBreak(std::span<const float> trace) {
  float peak = 0;
  for (float value : trace) peak = std::max(peak, std::fabs(value));
  int at = 0;
  while (at < static_cast<int>(trace.size()) && std::fabs(trace[static_cast<std::size_t>(at)]) < 0.3f * peak) ++at;
  return at;
}

TEST(RealDataChain, APulseEkkoLineIsAlignedFilteredEnvelopedAndMigrated) {
  KARVEL_REQUIRE_REALDATA("pulseekko_line.DT1");
  ProfileFile file;
  ASSERT_EQ(ReadProfileFile((test::RealDataFolder() / "pulseekko_line.DT1").string(), file), "");
  ASSERT_EQ(file.profile.traces, 391);
  ASSERT_EQ(file.profile.samples, 500);
  Profile aligned = file.profile;
  // Its direct wave has a precursor of a fifth of its peak, so the first
  // break is taken at 0.3, on the main half-wave.
  test::RunChain("dewow:window=20 timezero:at=auto,threshold=0.3", aligned);
  // The direct wave arrived 64 samples in; now its half-wave starts at time
  // zero, the first sample, in every trace.
  const auto spread = [](const Profile& p) {
    int low = p.samples, high = 0;
    for (int t = 0; t < p.traces; ++t) {
      low = std::min(low, FirstBreak(p.Trace(t)));
      high = std::max(high, FirstBreak(p.Trace(t)));
    }
    return std::pair{low, high};
  };
  EXPECT_GE(spread(file.profile).first, 60);
  EXPECT_LE(spread(aligned).second, 8);

  Profile profile = file.profile;
  if (profile.distance.empty()) {
    for (int t = 0; t < profile.traces; ++t) profile.distance.push_back(0.25 * t);  // the line's 0.25 m steps
  }
  test::RunChain("dewow:window=20 timezero:at=auto bandpass:low=50,high=200 gain:type=sec,alpha=0.01,exponent=1 "
                 "background migrate:velocity=0.1 envelope equalise",
                 profile);
  for (float value : profile.values) ASSERT_TRUE(std::isfinite(value) && value >= 0);
}

TEST(RealDataChain, TheSir4000HeaderGivesTimeZeroAndAChainRuns) {
  KARVEL_REQUIRE_REALDATA("gssi_sir4000.DZT");
  ProfileFile file;
  ASSERT_EQ(ReadProfileFile((test::RealDataFolder() / "gssi_sir4000.DZT").string(), file), "");
  ASSERT_TRUE(file.profile.header_time_zero_ns);
  EXPECT_EQ(*file.profile.header_time_zero_ns, 230);
  Profile profile = file.profile;
  test::RunChain("dc dewow:window=10 bandpass:low=100,high=400 background:window=15 envelope", profile);
  for (float value : profile.values) ASSERT_TRUE(std::isfinite(value) && value >= -1e-3);
}

}  // namespace
}  // namespace karvel
