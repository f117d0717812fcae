// The diffraction-hyperbola fit on synthetic profiles read back from DZT
// files: the velocity and depth it recovers, and what it refuses.
#include "core/velocity/hyperbola_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "core/profileview/profile_view.h"
#include "support/temp_drives.h"
#include "support/velocity_fixtures.h"

namespace karvel {
namespace {

// The fixture written as a DZT and read back as the command reads it.
Profile ReadDiffractor(const test::DiffractorFixture& fixture) {
  test::TempDrives drives;
  test::WriteDztFixture("LINE.DZT", test::DiffractorDzt(fixture));
  ViewProfile view;
  // An empty text means the file was read. This is EXPECT since a fatal assertion cannot stand in
  // a function that returns a value.
  EXPECT_EQ(ReadViewProfile("LINE.DZT", view), "");
  // The distances are worked out from the marks and the scans per metre after reading.
  // FitHyperbola refuses a profile that has none, as the NoDistances case shows.
  view.profile.distance = TraceDistances(view.profile.traces, view.marks, view.metresPerMark, view.scansPerMetre);
  return view.profile;
}

// A diffractor and the user's pick of its apex, which may be off in trace and time.
struct FitCase {
  const char* name;
  // In m/ns, in metres, and in metres along the line. Trace 40 stands at 2.0 m and trace 5 at 0.25
  // m, so traces are 0.05 m apart.
  double velocity, depth, apexX;
  int pickTrace;       // the trace the user picks as the apex
  double pickErrorNs;  // how far the picked time misses the apex
  // False keeps the apex at the picked trace; true lets the fit move it along the line.
  bool refineApex;
};

class HyperbolaFitRecovers : public testing::TestWithParam<FitCase> {};

TEST_P(HyperbolaFitRecovers, TheVelocityWithinTwoPercentAndTheDepth) {
  const FitCase& c = GetParam();
  test::DiffractorFixture fixture;
  fixture.velocity = c.velocity;
  fixture.depth = c.depth;
  fixture.apexX = c.apexX;
  const Profile profile = ReadDiffractor(fixture);
  HyperbolaRequest request;
  request.apexTrace = c.pickTrace;
  // The echo travels down and back, so 1.0 m at 0.1 m/ns arrives at 20 ns. In the third case 1.2 m
  // at 0.12 m/ns gives 20 ns too, and the pick error makes it 22.
  request.apexNs = 2 * c.depth / c.velocity + c.pickErrorNs;
  request.refineApex = c.refineApex;

  HyperbolaFit fit;
  const HyperbolaStatus status = FitHyperbola(profile, request, fit);

  // Fatal, because the figures below mean nothing when the fit was refused; the message then tells
  // why.
  ASSERT_EQ(status, HyperbolaStatus::kFitted) << Message(status, request, fit);
  EXPECT_NEAR(fit.velocity, c.velocity, 0.02 * c.velocity);
  EXPECT_NEAR(fit.depth, c.depth, 0.02 * c.depth);
  // One trace spacing is allowed, which also covers the case whose apex lies between two traces.
  EXPECT_NEAR(fit.apexDistance, c.apexX, fixture.spacing);
  // Followed on (nearly) every trace within reach on either side.
  const int reach = std::min(c.pickTrace, request.tracesEachSide) +
                    std::min(fixture.traces - 1 - c.pickTrace, request.tracesEachSide) + 1;
  // The reach is cut at the ends of the profile: a pick on trace 5 has at most 5 traces before it,
  // however many are asked for each side. The picked trace adds one, and two traces may be missed.
  EXPECT_GE(static_cast<int>(fit.picks.size()), reach - 2);
  // An uncertainty of exactly zero would mean that it was never worked out, so it must be positive
  // as well as small.
  EXPECT_GT(fit.velocityUncertainty, 0);
  EXPECT_LT(fit.velocityUncertainty, 0.02 * c.velocity);
}

// The apex at 2.02 m lies between the traces at 2.00 and 2.05 m, so no single trace holds the true
// minimum. With its apex at 0.25 m the last case sees nearly all of the hyperbola on one side.
INSTANTIATE_TEST_SUITE_P(
    Diffractors, HyperbolaFitRecovers,
    testing::Values(FitCase{"ApexOnATrace", 0.1, 1.0, 2.0, 40, 0, true},
                    FitCase{"ApexBetweenTraces", 0.06, 0.5, 2.02, 40, 0, true},
                    FitCase{"PickMissingTheApexByATraceAndTwoNs", 0.12, 1.2, 2.0, 41, 2, true},
                    FitCase{"FastGroundDeepReflector", 0.15, 2.5, 2.0, 40, -1.5, true},
                    FitCase{"ApexFixedOnThePickedTrace", 0.1, 1.0, 2.0, 40, 0, false},
                    FitCase{"ApexNearTheEndSeenFromOneSide", 0.08, 0.8, 0.25, 5, 0, true}),
    [](const testing::TestParamInfo<FitCase>& row) { return row.param.name; });

struct RefusalCase {
  const char* name;
  // Changes the diffractor before the file is written; null keeps the fixture's defaults.
  std::function<void(test::DiffractorFixture&)> setup;
  // Changes the profile or the request once both are ready; it may be null too, though here each
  // case sets it.
  std::function<void(Profile&, HyperbolaRequest&)> change;  // after reading
  HyperbolaStatus status;
  const char* figure;  // the message names it
};

class HyperbolaFitRefuses : public testing::TestWithParam<RefusalCase> {};

TEST_P(HyperbolaFitRefuses, WithTheFigureThatFailed) {
  const RefusalCase& c = GetParam();
  test::DiffractorFixture fixture;
  // Has to run before the profile is read, and before apexNs is worked out from the fixture's
  // depth and velocity, so that the default pick follows the changed diffractor.
  if (c.setup) c.setup(fixture);
  Profile profile = ReadDiffractor(fixture);
  HyperbolaRequest request;
  request.apexTrace = 40;
  request.apexNs = 2 * fixture.depth / fixture.velocity;
  if (c.change) c.change(profile, request);

  HyperbolaFit fit;
  const HyperbolaStatus status = FitHyperbola(profile, request, fit);

  EXPECT_EQ(status, c.status) << Message(status, request, fit);
  // The message is built from the request and the fit, so a refused fit must still carry the
  // figure that failed, such as the velocity of 0.4000 m/ns.
  EXPECT_NE(Message(status, request, fit).find(c.figure), std::string::npos)
      << Message(status, request, fit);
}

// With four traces 0.05 m apart, the apex at 0.1 m is trace 2. All traces at one distance give the
// fit no spread to find a slope from, so its condition is infinite. With sign -1 the echo comes
// earlier away from the apex, which no real velocity can produce.
INSTANTIATE_TEST_SUITE_P(
    BadProfilesAndPicks, HyperbolaFitRefuses,
    testing::Values(
        RefusalCase{"NoDistances", nullptr, [](Profile& p, HyperbolaRequest&) { p.distance.clear(); },
                    HyperbolaStatus::kNoDistances, "no distances"},
        RefusalCase{"ApexTraceBeyondTheProfile", nullptr, [](Profile&, HyperbolaRequest& r) { r.apexTrace = 81; },
                    HyperbolaStatus::kApexOutside, "trace 81"},
        RefusalCase{"ApexTimeBeforeTimeZero", nullptr, [](Profile&, HyperbolaRequest& r) { r.apexNs = -6; },
                    HyperbolaStatus::kApexOutside, "-6.00 ns"},
        RefusalCase{"NoEchoNearThePick", nullptr, [](Profile&, HyperbolaRequest& r) { r.apexNs = 45; },
                    HyperbolaStatus::kNoEcho, "45.00 ns"},
        RefusalCase{"EchoOnFourTracesOnly", [](test::DiffractorFixture& f) { f.traces = 4; f.apexX = 0.1; },
                    [](Profile&, HyperbolaRequest& r) { r.apexTrace = 2; }, HyperbolaStatus::kTooFewTraces, "4 traces"},
        RefusalCase{"EveryTraceAtOneDistance", nullptr,
                    [](Profile& p, HyperbolaRequest&) { p.distance.assign(p.distance.size(), 1.0); },
                    HyperbolaStatus::kIllConditioned, "condition inf"},
        RefusalCase{"EchoRisingAwayFromTheApex", [](test::DiffractorFixture& f) { f.sign = -1; f.velocity = 0.3; },
                    [](Profile&, HyperbolaRequest& r) { r.apexNs = 2 * 1.0 / 0.3; }, HyperbolaStatus::kNotHyperbola,
                    "do not rise"},
        RefusalCase{"FasterThanLight", [](test::DiffractorFixture& f) { f.velocity = 0.4; },
                    [](Profile&, HyperbolaRequest& r) { r.apexNs = 2 * 1.0 / 0.4; },
                    HyperbolaStatus::kVelocityOutOfRange, "0.4000 m/ns"},
        RefusalCase{"PicksScatteredOverAFlatEcho",
                    [](test::DiffractorFixture& f) {
                      f.velocity = 0.3;
                      // Even traces come 0.15 ns early and odd ones 0.15 ns late.
                      f.jitterNs = [](int trace) { return trace % 2 == 0 ? -0.15 : 0.15; };
                    },
                    [](Profile&, HyperbolaRequest& r) {
                      // The apex is at 6.67 ns. Three traces away, at 0.15 m, the true echo is
                      // only sqrt(6.67² + 1²) - 6.67, about 0.07 ns later. That is less than the
                      // jitter, so the velocity cannot be told from so few traces.
                      r.apexNs = 2 * 1.0 / 0.3;
                      r.tracesEachSide = 3;
                    },
                    HyperbolaStatus::kUncertain, "uncertain by"}),
    [](const testing::TestParamInfo<RefusalCase>& row) { return row.param.name; });

}  // namespace
}  // namespace karvel
