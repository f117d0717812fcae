// Profiles read for the radargram viewer: amplitudes, marks, and where
// traces and samples stand on the axes; no window involved.
#include "core/profileview/profile_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/dzt_mark_fixtures.h"
#include "support/gpr_writers.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

TEST(ReadViewProfile, ReadsChannelZerosAmplitudesAndMarksOfEveryWidth) {
  for (const int bits : {8, 16, 32}) {
    SCOPED_TRACE(bits);
    test::TempDrives drives;
    test::DztFixture fixture = test::MarkedDzt(bits, 12, {2, 7, 11}, 2, 16);
    fixture.range_ns = 32;
    // Sample 5 of scan k, channel 0, lies k levels above zero; channel 1 far off.
    fixture.sample = [bits, inner = fixture.sample](int scan, int channel, int sample) {
      if (channel == 1) return test::ZeroLevel(bits) + 50;
      return sample == 5 ? test::ZeroLevel(bits) + static_cast<uint32_t>(scan) : inner(scan, channel, sample);
    };
    test::WriteDztFixture(drives.Drive() / "LINE1.DZT", fixture);
    ViewProfile view;
    ASSERT_EQ(ReadViewProfile("c:\\LINE1.DZT", view), "");
    EXPECT_EQ(view.profile.traces, 12);
    EXPECT_EQ(view.profile.samples, 16);
    EXPECT_DOUBLE_EQ(view.profile.ns_per_sample, 2.0);
    EXPECT_EQ(view.marks, (std::vector<int>{2, 7, 11}));
    EXPECT_EQ(view.profile.Trace(9)[5], 9.0f);
    EXPECT_EQ(view.profile.Trace(9)[6], 0.0f) << "channel 1 is not mixed in";
    EXPECT_EQ(view.profile.Trace(7)[1], 0.0f) << "the mark word is no echo";
  }
}

TEST(ReadViewProfile, RefusesWhatItCannotShowAndKeepsTheWholeTracesOfACutFile) {
  test::TempDrives drives;
  test::DztFixture fixture;
  fixture.scans = 10;
  test::Bytes bytes = test::DztFileBytes(fixture);
  bytes.resize(bytes.size() - 100);  // the last scan cut short
  test::WriteBytes(drives.Drive() / "CUT.DZT", bytes);
  test::WriteBytes(drives.Drive() / "NOISE.DZT", test::Bytes(3000, 7));
  ViewProfile view;
  view.description = "untouched";
  EXPECT_NE(ReadViewProfile("c:\\MISSING.DZT", view), "");
  EXPECT_NE(ReadViewProfile("c:\\NOISE.DZT", view), "");
  EXPECT_EQ(view.description, "untouched");
  // A file cut short shows the traces it holds whole.
  ASSERT_EQ(ReadViewProfile("c:\\CUT.DZT", view), "");
  EXPECT_EQ(view.profile.traces, 9);
}

struct PlacementCase {
  const char* name;
  int traces;
  std::vector<int> marks;
  double spacing, scansPerMetre;
  std::vector<double> distance;
};

TEST(TraceDistances, PlaceTracesFromMarksOrTheirPaceOrNotAtAll) {
  const PlacementCase cases[] = {
      {"between marks, unevenly walked", 9, {1, 3, 7}, 2, 0, {-1, 0, 1, 2, 2.5, 3, 3.5, 4, 4.5}},
      {"one mark: the pace instead", 4, {1}, 2, 10, {0, 0.1, 0.2, 0.3}},
      {"no mark spacing: the pace", 3, {0, 2}, 0, 4, {0, 0.25, 0.5}},
      {"neither: trace numbers", 3, {0, 2}, 0, 0, {}},
      {"no traces", 0, {}, 1, 1, {}},
  };
  for (const PlacementCase& c : cases) {
    const std::vector<double> distance = TraceDistances(c.traces, c.marks, c.spacing, c.scansPerMetre);
    ASSERT_EQ(distance.size(), c.distance.size()) << c.name;
    for (size_t k = 0; k < distance.size(); ++k) EXPECT_NEAR(distance[k], c.distance[k], 1e-12) << c.name << " " << k;
  }
}

TEST(ProfileAxes, DepthAndHyperbolaFollowTheVelocity) {
  EXPECT_DOUBLE_EQ(DepthOfTime(20, 0.1), 1.0);
  EXPECT_DOUBLE_EQ(TimeOfDepth(1.0, 0.1), 20);
  EXPECT_EQ(TimeOfDepth(1.0, 0), 0) << "no velocity, no division";
  // A reflector 1 m deep at 0.1 m/ns: 20 ns at the apex; 1 m aside the path
  // is sqrt(2) m each way.
  EXPECT_DOUBLE_EQ(HyperbolaTime(5, 5, 20, 0.1), 20);
  EXPECT_NEAR(HyperbolaTime(6, 5, 20, 0.1), 2 * std::sqrt(2.0) / 0.1, 1e-9);
  EXPECT_NEAR(HyperbolaTime(4, 5, 20, 0.1), HyperbolaTime(6, 5, 20, 0.1), 1e-12);
  EXPECT_EQ(HyperbolaTime(6, 5, 20, 0), 20);
}

}  // namespace
}  // namespace karvel
