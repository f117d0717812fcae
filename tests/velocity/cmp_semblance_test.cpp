// Semblance velocity analysis of synthetic common-midpoint gathers written
// as DT1 + HD and read back, the separations taken from the HD file.
#include "core/velocity/cmp_semblance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/profileview/profile_view.h"
#include "core/velocity/gather_offsets.h"
#include "support/temp_drives.h"
#include "support/velocity_fixtures.h"

namespace karvel {
namespace {

// The semblance of a wavelet stays high while its window slides over the
// wavelet's lobes: t₀ is found to within about the fixture's 300 MHz period.
constexpr double kWaveletNs = 3.4;

// What ComputeSemblance needs of a gather, held by value so that it outlives the files it was read
// from.
struct Gather {
  Profile traces;
  // In metres, one for each trace and in the same order; a list of another length is refused.
  std::vector<double> offsets;
};

// Writes the fixture to disk and reads it back through the program's own readers. The checks are
// EXPECT and not ASSERT, since a function that returns a value cannot contain GoogleTest's fatal
// assertions.
Gather ReadGather(const test::CmpFixture& fixture) {
  test::TempDrives drives;
  test::WriteCmpDt1("CMP.DT1", fixture);
  ViewProfile view;
  // Both readers return an empty text on success and the problem otherwise, so a failure prints
  // its reason.
  EXPECT_EQ(ReadViewProfile("CMP.DT1", view), "");
  Gather gather{view.profile, {}};
  EXPECT_EQ(GatherOffsetsFromHd("CMP.DT1", view.profile.traces, gather.offsets), "");
  return gather;
}

// The pick of the window holding `ns`, or a failure.
VelocityPick PickAt(const std::vector<VelocityPick>& picks, double ns) {
  for (const VelocityPick& pick : picks) {
    // A window holds its start but not its end, so a time on a shared edge belongs to the later
    // window: with windows of 10 ns, 30 falls into 30 to 40, not 20 to 30.
    if (ns >= pick.fromNs && ns < pick.toNs) return pick;
  }
  // The failure is recorded but does not stop the test; the caller goes on with a default pick.
  ADD_FAILURE() << "no window holds " << ns << " ns";
  return {};
}

// Uses the fixture as it comes, with one reflection at 30 ns that moves out at 0.1 m/ns, and the
// request's default velocities and gate.
TEST(CmpSemblance, FindsTheVelocityOfOneReflectorWithinThreePercent) {
  test::CmpFixture fixture;
  const Gather gather = ReadGather(fixture);
  SemblanceRequest request;
  request.offsets = gather.offsets;

  SemblanceSpectrum spectrum;
  ASSERT_EQ(ComputeSemblance(gather.traces, request, spectrum), SemblanceStatus::kDone);

  // From 0.03 to 0.3 m/ns in steps of 0.001 there are 270 steps and so 271 velocities. The last
  // one is reached by calculation and may be off by rounding, hence the tolerance on it alone.
  ASSERT_EQ(spectrum.velocities.size(), 271u);
  EXPECT_DOUBLE_EQ(spectrum.velocities.front(), 0.03);
  EXPECT_NEAR(spectrum.velocities.back(), 0.3, 1e-12);
  const std::vector<VelocityPick> picks = BestVelocities(spectrum, 10);
  // The strongest pick is taken from all windows because 30 ns is the edge between two of them,
  // and the wavelet's lobes can put the peak on either side.
  const auto best = std::max_element(picks.begin(), picks.end(),
                                     [](const VelocityPick& a, const VelocityPick& b) { return a.semblance < b.semblance; });
  ASSERT_NE(best, picks.end());
  EXPECT_NEAR(best->velocity, 0.1, 0.003);
  EXPECT_NEAR(best->ns, 30, kWaveletNs);
  EXPECT_GT(best->semblance, 0.8);
  // Where there is no reflection the traces do not add up.
  EXPECT_LT(PickAt(picks, 75).semblance, 0.5 * best->semblance);
}

TEST(CmpSemblance, FindsEachLayersMoveoutVelocityInItsOwnWindow) {
  // Two layers, 0.12 m/ns down to 25 ns and 0.07 m/ns below: the deeper
  // reflection moves out at the RMS velocity of both.
  const double v1 = 0.12, v2 = 0.07, t1 = 25, t2 = 55;
  // The squared velocities are weighted by the time spent in each layer: (0.0144 * 25 + 0.0049 *
  // 30) / 55 = 0.00922, whose root is about 0.096 m/ns. That lies well apart from both 0.12 and
  // 0.07, so a pick of either layer's own velocity fails.
  const double rms = std::sqrt((v1 * v1 * t1 + v2 * v2 * (t2 - t1)) / t2);
  test::CmpFixture fixture;
  fixture.traces = 40;
  // Each reflector is given as its time at zero offset and its moveout velocity.
  fixture.reflectors = {{t1, v1}, {t2, rms}};
  const Gather gather = ReadGather(fixture);
  SemblanceRequest request;
  request.offsets = gather.offsets;
  request.gateNs = 2;

  SemblanceSpectrum spectrum;
  ASSERT_EQ(ComputeSemblance(gather.traces, request, spectrum), SemblanceStatus::kDone);
  const std::vector<VelocityPick> picks = BestVelocities(spectrum, 10);

  // With windows of 10 ns the reflections at 25 and 55 ns lie in the middle of 20 to 30 and 50 to
  // 60, so a peak moved by a wavelet lobe stays in its window.
  EXPECT_NEAR(PickAt(picks, t1).velocity, v1, 0.03 * v1);
  EXPECT_NEAR(PickAt(picks, t1).ns, t1, kWaveletNs);
  EXPECT_NEAR(PickAt(picks, t2).velocity, rms, 0.03 * rms);
  EXPECT_NEAR(PickAt(picks, t2).ns, t2, kWaveletNs);
}

TEST(CmpSemblance, WindowsCoverTheRecordFromTimeZero) {
  test::CmpFixture fixture;
  const Gather gather = ReadGather(fixture);
  SemblanceRequest request;
  request.offsets = gather.offsets;
  SemblanceSpectrum spectrum;
  ASSERT_EQ(ComputeSemblance(gather.traces, request, spectrum), SemblanceStatus::kDone);
  // The spectrum has one row for each sample of the record, so rows and samples share their
  // spacing of 0.2 ns.
  EXPECT_EQ(spectrum.rows, fixture.samples);
  EXPECT_NEAR(spectrum.nsPerRow, 0.2, 1e-6);

  const std::vector<VelocityPick> picks = BestVelocities(spectrum, 30);

  // Windows of 30 ns start at 0, 30, 60 and 90. The last one ends at the time of the last row, so
  // it can be shorter than the width asked for.
  ASSERT_EQ(picks.size(), 4u);
  EXPECT_DOUBLE_EQ(picks[0].fromNs, 0);
  EXPECT_DOUBLE_EQ(picks[3].fromNs, 90);
  EXPECT_DOUBLE_EQ(picks[3].toNs, spectrum.RowNs(spectrum.rows - 1));
  for (const VelocityPick& pick : picks) {
    // Semblance is the energy of the stacked traces over the energy of all traces, which cannot
    // leave 0 to 1. This holds for windows without a reflection too.
    EXPECT_GE(pick.semblance, 0);
    EXPECT_LE(pick.semblance, 1);
  }
}

// One way to spoil a gather or a request that is otherwise good, the status it must give, and a
// piece of text that the message must contain.
struct RefusalCase {
  const char* name;
  // Runs after the gather was read, so it can make values that the file itself need not be able to
  // hold.
  std::function<void(Profile&, SemblanceRequest&)> change;
  SemblanceStatus status;
  const char* figure;
};

class CmpSemblanceRefuses : public testing::TestWithParam<RefusalCase> {};

TEST_P(CmpSemblanceRefuses, LeavingTheSpectrumAsItWas) {
  const RefusalCase& c = GetParam();
  test::CmpFixture fixture;
  Gather gather = ReadGather(fixture);
  SemblanceRequest request;
  request.offsets = gather.offsets;
  c.change(gather.traces, request);
  SemblanceSpectrum spectrum;
  // A mark that no real result would leave: if it is still 7 afterwards, the refusal came before
  // anything was written to the spectrum.
  spectrum.rows = 7;

  EXPECT_EQ(ComputeSemblance(gather.traces, request, spectrum), c.status);

  EXPECT_EQ(spectrum.rows, 7);
  // The message takes the trace count from the changed gather, which is why the TwoTraces case
  // finds "2 traces" in it.
  const std::string message = Message(c.status, request, gather.traces.traces);
  EXPECT_NE(message.find(c.figure), std::string::npos) << message;
}

// Each row breaks one rule. The gather has 30 traces, so dropping one offset leaves "29 given". A
// step of 1e-6 would make some 270000 velocities against the limit of 10000. The default upper
// velocity of 0.3 m/ns is accepted, 0.35 is beyond the speed of light. A gate of 0.1 ns is shorter
// than the sample interval of 0.2 ns, and 200 ns is longer than the record.
INSTANTIATE_TEST_SUITE_P(
    BadGathersAndRanges, CmpSemblanceRefuses,
    testing::Values(
        RefusalCase{"NoTimeASample", [](Profile& p, SemblanceRequest&) { p.ns_per_sample = 0; }, SemblanceStatus::kNoTiming,
                    "no time"},
        RefusalCase{"TwoTraces",
                    [](Profile& p, SemblanceRequest& r) {
                      // The samples and offsets shrink along with the count, so that the gather
                      // stays consistent and only the number of traces is wrong.
                      p.traces = 2;
                      p.values.resize(2 * static_cast<std::size_t>(p.samples));
                      r.offsets.resize(2);
                    },
                    SemblanceStatus::kTooFewTraces, "2 traces"},
        RefusalCase{"OffsetsForFewerTraces", [](Profile&, SemblanceRequest& r) { r.offsets.pop_back(); },
                    SemblanceStatus::kBadOffsets, "29 given"},
        RefusalCase{"NegativeOffset", [](Profile&, SemblanceRequest& r) { r.offsets[3] = -0.1; }, SemblanceStatus::kBadOffsets,
                    "0 m or more"},
        RefusalCase{"VminAboveVmax", [](Profile&, SemblanceRequest& r) { r.vmin = 0.2, r.vmax = 0.1; },
                    SemblanceStatus::kBadVelocities, "0.2..0.1"},
        RefusalCase{"FasterThanLight", [](Profile&, SemblanceRequest& r) { r.vmax = 0.35; }, SemblanceStatus::kBadVelocities,
                    "0.03..0.35"},
        RefusalCase{"ZeroVmin", [](Profile&, SemblanceRequest& r) { r.vmin = 0; }, SemblanceStatus::kBadVelocities, "0..0.3"},
        RefusalCase{"NoStep", [](Profile&, SemblanceRequest& r) { r.vstep = 0; }, SemblanceStatus::kBadVelocities, "step 0"},
        RefusalCase{"TooManyVelocities", [](Profile&, SemblanceRequest& r) { r.vstep = 1e-6; },
                    SemblanceStatus::kBadVelocities, "at most 10000"},
        RefusalCase{"TimeZeroFarBeforeTheRecord", [](Profile& p, SemblanceRequest&) { p.header_time_zero_ns = -1e9; },
                    SemblanceStatus::kTooLarge, "more than 5e+07"},
        RefusalCase{"GateShorterThanASample", [](Profile&, SemblanceRequest& r) { r.gateNs = 0.1; },
                    SemblanceStatus::kBadGate, "0.1 ns"},
        RefusalCase{"GateLongerThanTheRecord", [](Profile&, SemblanceRequest& r) { r.gateNs = 200; },
                    SemblanceStatus::kBadGate, "200 ns"}),
    [](const testing::TestParamInfo<RefusalCase>& row) { return row.param.name; });

// The mode and units are written into the HD file as they stand here, which lets a case give a
// file that is no CMP or is not in metres.
struct HdCase {
  const char* name;
  std::string mode, units;
  double step;
  const char* refusal;  // "" when the separations are read
};

class GatherOffsets : public testing::TestWithParam<HdCase> {};

TEST_P(GatherOffsets, AreReadFromACmpHdFileOnly) {
  const HdCase& c = GetParam();
  test::TempDrives drives;
  test::CmpFixture fixture;
  // Matches the 4 traces passed to GatherOffsetsFromHd below.
  fixture.traces = 4;
  fixture.step = c.step;
  test::WriteCmpDt1("CMP.DT1", fixture, c.mode, c.units);
  // The 9 shows what happens to the list: a refusal must leave it alone, and a success must
  // replace it rather than add to it.
  std::vector<double> offsets = {9};

  const std::string problem = GatherOffsetsFromHd("CMP.DT1", 4, offsets);

  if (*c.refusal == '\0') {
    EXPECT_EQ(problem, "");
    // Starts at 0.5 m and adds 0.25 m a trace. Both are exact in binary, so the values can be
    // compared without a tolerance.
    EXPECT_EQ(offsets, (std::vector<double>{0.5, 0.75, 1.0, 1.25}));
  } else {
    EXPECT_NE(problem.find(c.refusal), std::string::npos) << problem;
    EXPECT_EQ(offsets, std::vector<double>{9});
  }
}

// Lower-case "cmp" and missing units are accepted, while units that name feet are refused rather
// than converted. A step of 0 would put all traces at one separation, which leaves no moveout to
// analyse.
INSTANTIATE_TEST_SUITE_P(
    HdFiles, GatherOffsets,
    testing::Values(HdCase{"CmpInMetres", "CMP", "metres", 0.25, ""},
                    HdCase{"LowerCaseModeUnknownUnits", "cmp", "", 0.25, ""},
                    HdCase{"ReflectionProfile", "Reflection", "m", 0.25, "\"Reflection\", not CMP"},
                    HdCase{"SeparationsInFeet", "CMP", "feet", 0.25, "in \"feet\""},
                    HdCase{"NoStep", "CMP", "m", 0, "a step of 0 m"}),
    [](const testing::TestParamInfo<HdCase>& row) { return row.param.name; });

// A DZT gather comes without an HD file to take separations from, so the message has to name the
// options that supply them by hand.
TEST(GatherOffsets, AreRefusedWithoutAnHdFile) {
  test::TempDrives drives;
  test::WriteDztFixture("CMP.DZT", test::CmpDzt({}));
  std::vector<double> offsets;
  EXPECT_NE(GatherOffsetsFromHd("CMP.DZT", 30, offsets).find("give --first-offset and --step"), std::string::npos);
  EXPECT_TRUE(offsets.empty());
}

}  // namespace
}  // namespace karvel
