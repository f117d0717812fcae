/*
 * Checks the two-stage entry of a survey grid and the conversion of a computed mark count to a
 * 32-bit integer. SubmitGridLayout takes the region count, unit marker and spacing and restarts
 * the entry at region 0; SubmitRegion then stores one region after another and weighs the profiles
 * entered so far against the survey's file range. The grid, the survey and the fake UI are shared
 * between the calls of a test, so what one submission leaves behind decides the outcome of the
 * next. Tests that compare the whole message list clear it after the layout, whose own success
 * message would otherwise come first.
 */
#include "core/survey/region_grid.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "support/fake_ui.h"

namespace karvel {
namespace {

using test::FakeUi;

// These texts are compared in full with what the UI receives, so a change of wording in the
// program has to be made here too. This one answers a zero in the layout and also a region
// submitted without a usable layout.
constexpr const char* kXyzMissing =
    "You must select values for the Number of Regions, the Unit Marker and Profile Spacing.";
// The wheel form does not ask for a unit marker, so its text leaves that value out.
constexpr const char* kWheelMissing = "You must select values for the Number of Regions and Profile Spacing.";
constexpr const char* kRegionOk = "Submission of current region successful.";
constexpr const char* kConsistent =
    "DATA CONSISTENT: The grid parameters entered are consistent with the number of files selected "
    "in Align Profiles or INPUT PARAMETERS and data entry is complete.";
constexpr const char* kTooMany =
    "ERROR IN GRID PARAMETERS: The grid parameters you have entered result in more files than "
    "selected in Align Profiles or INPUT PARAMETERS. Re-submit data so that it is consisted with the "
    "file range provided.";
// Applies when the profiles entered already use up the files but regions remain, for example 10
// profiles in the first of two regions with 10 files.
constexpr const char* kStillDue =
    "ERROR IN GRID PARAMETERS: The number of XYZ files is now equal to the number of DZT files "
    "selected in GPR Align Profiles or INPUT PARAMETERS. However according to the grid parameters you "
    "selected, there are still additional grid regions to process. Re-submit data so that it is "
    "consisted with the file range provided.";
// The opposite case: the last region is in and files are left over, for example 8 profiles for 10
// files.
constexpr const char* kAllSubmitted =
    "ERROR IN GRID PARAMETERS: You have submitted grid parameters for all of regions indicated. "
    "However the number of XYZ files is not equal to the number of DZT files selected in Align "
    "Profiles or INPUT PARAMETERS. Re-submit data so that it is consisted with the file range "
    "provided.";
constexpr const char* kXyzFraction =
    "You cannot have a fractional number of marks. Correct input so that (max - min)/(unit marker) "
    "is an integer.";
constexpr const char* kWheelFraction =
    "You cannot have a fractional number of marks. Correct input so that (maxw - minw)/(unit marker) "
    "is an integer.";

// Files 1 to 10 make ten files, the total that the profile counts of the regions have to reach in
// these tests.
class RegionGridTest : public ::testing::Test {
 protected:
  RegionGridTest() {
    survey.firstFileNumber = 1;
    survey.lastFileNumber = 10;
  }

  SubmitGridLayoutStatus Layout(int regions, GridMethod method = GridMethod::kMakeXyz, float unit = 1, float sep = 1) {
    return SubmitGridLayout(method, {regions, unit, sep}, grid, survey, ui);
  }
  // The unit marker goes in again with each region and is not taken from the earlier layout, which
  // lets a test submit a layout with 1 and a region with 0.
  SubmitRegionStatus Region(float start, float end, int profiles, GridMethod method = GridMethod::kMakeXyz,
                            float unit = 1) {
    return SubmitRegion(method, {start, end, profiles}, unit, grid, survey, ui);
  }

  FakeUi ui;
  SurveyParameters survey;
  RegionGrid grid;
};

// Comparing the names rather than the enum values makes a failed check print the status in words.
#define EXPECT_REGION(expected, actual) \
  EXPECT_STREQ(SubmitRegionStatusName(expected), SubmitRegionStatusName(actual))

// ---- Submit (2) ----

TEST_F(RegionGridTest, LayoutStartsAtRegionZeroAndHandsValuesToTheSurvey) {
  // A leftover index from an earlier entry, which the submission must put back to 0.
  grid.currentRegion = 3;
  EXPECT_EQ(Layout(2, GridMethod::kMakeXyz, 0.5f, 0.25f), SubmitGridLayoutStatus::kSubmitted);
  EXPECT_EQ(grid.currentRegion, 0);
  EXPECT_EQ(grid.regionCount, 2);
  EXPECT_EQ(survey.regionCount, 2);
  EXPECT_EQ(survey.unitMarker, 0.5f);
  EXPECT_EQ(survey.profileSeparation, 0.25f);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Submission successful");
  EXPECT_EQ(ui.messages[0].title, "Make XYZ Files Message");
}

TEST_F(RegionGridTest, SurveyWheelLayoutSetsAUnitMarkerOfOne) {
  EXPECT_EQ(Layout(3, GridMethod::kSurveyWheel, 0, 2), SubmitGridLayoutStatus::kSubmitted);
  // The form passed 0, yet the survey receives 1, so later steps do not see a zero unit marker.
  EXPECT_EQ(survey.unitMarker, 1.0f);
  EXPECT_EQ(survey.profileSeparation, 2.0f);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Submission successful"});
  EXPECT_EQ(ui.messages[0].title, "Make XYZ Files Message");
}

TEST_F(RegionGridTest, LayoutWithAZeroValueIsRefusedButStillRestartsTheEntry) {
  struct Case {
    GridMethod method;
    int regions;
    float unit, sep;
    const char* message;
  };
  const Case cases[] = {
      {GridMethod::kMakeXyz, 0, 1, 1, kXyzMissing},
      {GridMethod::kMakeXyz, 1, 0, 1, kXyzMissing},
      {GridMethod::kMakeXyz, 1, 1, 0, kXyzMissing},
      {GridMethod::kSurveyWheel, 0, 1, 1, kWheelMissing},
      {GridMethod::kSurveyWheel, 1, 1, 0, kWheelMissing},
  };
  for (const Case& c : cases) {
    FakeUi caseUi;
    RegionGrid caseGrid;
    // Values from an earlier entry show what a refusal touches: the index goes from 2 to 0, while
    // the count stays 4 and the survey receives nothing.
    caseGrid.regionCount = 4;
    caseGrid.currentRegion = 2;
    SurveyParameters caseSurvey;
    EXPECT_EQ(SubmitGridLayout(c.method, {c.regions, c.unit, c.sep}, caseGrid, caseSurvey, caseUi),
              SubmitGridLayoutStatus::kValuesMissing);
    EXPECT_EQ(caseUi.MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(caseGrid.currentRegion, 0);
    EXPECT_EQ(caseGrid.regionCount, 4);
    EXPECT_EQ(caseSurvey.regionCount, 0);
  }
}

TEST_F(RegionGridTest, WheelLayoutIgnoresAZeroUnitMarker) {
  EXPECT_EQ(Layout(1, GridMethod::kSurveyWheel, 0, 1), SubmitGridLayoutStatus::kSubmitted);
}

TEST_F(RegionGridTest, RegionCountsOutsideOneToAHundredAreRefused) {
  // Zero is absent here because it counts as a missing value and gets the other message.
  for (int regions : {-1, 101, 1000}) {
    FakeUi caseUi;
    RegionGrid caseGrid;
    EXPECT_EQ(SubmitGridLayout(GridMethod::kMakeXyz, {regions, 1, 1}, caseGrid, survey, caseUi),
              SubmitGridLayoutStatus::kRegionCountOutOfRange)
        << regions;
    EXPECT_EQ(caseUi.MessageTexts(),
              std::vector<std::string>{"The number of regions must be from 1 to 100."});
    EXPECT_EQ(caseGrid.regionCount, 0);
  }
  EXPECT_EQ(Layout(100), SubmitGridLayoutStatus::kSubmitted);
}

// ---- Submit (3): consistency ----

TEST_F(RegionGridTest, TwoRegionsOfFourAndSixProfilesAreConsistentWithTenFiles) {
  Layout(2);
  ui.messages.clear();
  EXPECT_REGION(SubmitRegionStatus::kNext, Region(0, 10, 4));
  EXPECT_EQ(grid.currentRegion, 1);
  EXPECT_EQ(grid.totalFiles, 10);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{kRegionOk});
  // 4 + 6 = 10 meets the file count on the last region. The index stays at 1 instead of moving to
  // 2, so it keeps pointing at a region of the layout.
  EXPECT_REGION(SubmitRegionStatus::kConsistent, Region(2, 8, 6));
  EXPECT_EQ(grid.currentRegion, 1);
  EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{kRegionOk, kRegionOk, kConsistent}));
  EXPECT_EQ(survey.profilesPerRegion[0], 4);
  EXPECT_EQ(survey.profilesPerRegion[1], 6);
  EXPECT_EQ(grid.regionStart[1], 2.0f);
  EXPECT_EQ(grid.regionEnd[1], 8.0f);
  for (const auto& message : ui.messages) EXPECT_EQ(message.title, "Make XYZ Files Message");
}

TEST_F(RegionGridTest, EveryFileUsedBeforeTheLastRegionIsAnError) {
  Layout(2);
  ui.messages.clear();
  EXPECT_REGION(SubmitRegionStatus::kStillDue, Region(0, 10, 10));
  EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{kRegionOk, kStillDue}));
  EXPECT_EQ(grid.currentRegion, 0);
  // The survey gets the profile counts once the entry is consistent; after this error its count is
  // still 0, although the grid may hold the rejected values.
  EXPECT_EQ(survey.profilesPerRegion[0], 0);
}

TEST_F(RegionGridTest, FilesLeftAfterTheLastRegionIsAnError) {
  Layout(1);
  ui.messages.clear();
  EXPECT_REGION(SubmitRegionStatus::kTooFewFiles, Region(0, 10, 8));
  EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{kRegionOk, kAllSubmitted}));
}

TEST_F(RegionGridTest, MoreProfilesThanFilesKeepsTheRegionIndexAndStoresTheValues) {
  Layout(2);
  ui.messages.clear();
  // 12 profiles exceed the 10 files. The values are stored before the check, but the index does
  // not advance, so the next submission overwrites them and the total becomes 3, not 15.
  EXPECT_REGION(SubmitRegionStatus::kTooManyFiles, Region(1, 5, 12));
  EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{kRegionOk, kTooMany}));
  EXPECT_EQ(grid.currentRegion, 0);
  EXPECT_EQ(grid.profilesPerRegion[0], 12);
  EXPECT_EQ(grid.regionStart[0], 1.0f);
  // Submitting again replaces region 0.
  EXPECT_REGION(SubmitRegionStatus::kNext, Region(0, 5, 3));
  EXPECT_EQ(grid.profilesPerRegion[0], 3);
}

TEST_F(RegionGridTest, ASubmitAfterTheEntryIsCompleteReplacesTheLastRegion) {
  Layout(2);
  Region(0, 4, 4);
  Region(0, 4, 6);
  // The repeated last region replaces its earlier count: the total is 4 + 6 = 10 again, not 4 + 6
  // + 6 = 16.
  EXPECT_REGION(SubmitRegionStatus::kConsistent, Region(0, 6, 6));
  EXPECT_EQ(grid.currentRegion, 1);
  EXPECT_EQ(grid.regionEnd[1], 6.0f);
}

TEST_F(RegionGridTest, ProfileCountsAreHandedOnForTheSurveysRegionCount) {
  // The survey's count comes from the latest Submit (2) of either form.
  Layout(2);
  // The two counts now differ. The consistency check follows the grid's two regions, so 4 + 6
  // still completes the entry, but the copy into the survey stops after its single region and
  // leaves index 1 at 0.
  survey.regionCount = 1;
  Region(0, 4, 4);
  EXPECT_REGION(SubmitRegionStatus::kConsistent, Region(0, 4, 6));
  EXPECT_EQ(survey.profilesPerRegion[0], 4);
  EXPECT_EQ(survey.profilesPerRegion[1], 0);
}

TEST_F(RegionGridTest, TheFileCountIsTakenAfreshAtEverySubmit) {
  Layout(1);
  EXPECT_REGION(SubmitRegionStatus::kTooFewFiles, Region(0, 4, 5));
  // The same 5 profiles were too few for 10 files and now match exactly, because the range is read
  // from the survey at each submission.
  survey.lastFileNumber = 5;
  EXPECT_REGION(SubmitRegionStatus::kConsistent, Region(0, 4, 5));
  EXPECT_EQ(grid.totalFiles, 5);
}

TEST_F(RegionGridTest, ARegionBeforeAnyLayoutAsksForSubmitTwo) {
  // The unit marker is 1 here, so it is the grid's region count of 0 that causes the refusal.
  EXPECT_REGION(SubmitRegionStatus::kNoLayout, Region(0, 4, 2));
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{kXyzMissing});
  EXPECT_EQ(grid.currentRegion, 0);
  FakeUi wheelUi;
  EXPECT_EQ(SubmitRegion(GridMethod::kSurveyWheel, {0, 4, 2}, 0, grid, survey, wheelUi),
            SubmitRegionStatus::kNoLayout);
  EXPECT_EQ(wheelUi.MessageTexts(), std::vector<std::string>{kWheelMissing});
}

TEST_F(RegionGridTest, AUnitMarkerOfZeroAtSubmitThreeIsRefused) {
  Layout(1);
  ui.messages.clear();
  // The unit marker divides the length of the region in the fraction check, so zero has to be
  // turned away first.
  EXPECT_REGION(SubmitRegionStatus::kNoLayout, Region(0, 4, 10, GridMethod::kMakeXyz, 0));
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{kXyzMissing});
}

// ---- Submit (3): fraction check ----

TEST_F(RegionGridTest, FractionCheckUsesDoublePrecisionOfSingleValues) {
  struct Case {
    GridMethod method;
    float start, end, unit;
    bool fractional;
  };
  // The quotient q is (end - start) / unit for the XYZ form and end - start for the wheel form.
  // With 0.1f, q is about 99.9999985 in double precision and counts as fractional; single
  // precision would round it to 100 and let it pass. The wheel rows use a unit of 7 because 37 / 7
  // is not whole, so the pass for 37 proves that no division takes place.
  const Case cases[] = {
      {GridMethod::kMakeXyz, 0, 20, 0.5f, false},    // q = 40
      {GridMethod::kMakeXyz, 0, 20.25f, 0.5f, true},  // q = 40.5
      // 0.1 in single precision lies slightly above one tenth: q < 100.
      {GridMethod::kMakeXyz, 0, 10, 0.1f, true},
      {GridMethod::kMakeXyz, 0, -2.5f, 1, false},  // negative q with a fraction passes
      {GridMethod::kMakeXyz, 3, 3, 1, false},
      {GridMethod::kSurveyWheel, 0, 37.5f, 7, true},  // the unit marker plays no part
      {GridMethod::kSurveyWheel, 0, 37, 7, false},
  };
  for (const Case& c : cases) {
    FakeUi caseUi;
    RegionGrid caseGrid;
    // One region with 10 profiles for 10 files leaves the fraction check as the only thing that
    // can fail, so a passing row ends as consistent.
    SubmitGridLayout(c.method, {1, 1, 1}, caseGrid, survey, caseUi);
    caseUi.messages.clear();
    const SubmitRegionStatus status = SubmitRegion(c.method, {c.start, c.end, 10}, c.unit, caseGrid, survey, caseUi);
    ASSERT_FALSE(caseUi.messages.empty());
    if (c.fractional) {
      EXPECT_REGION(SubmitRegionStatus::kFractional, status) << c.start << " " << c.end << " " << c.unit;
      // The fraction text is the only message: the success text that comes before the file count
      // errors is not sent in this case.
      EXPECT_EQ(caseUi.MessageTexts(), std::vector<std::string>{
                                           c.method == GridMethod::kMakeXyz ? kXyzFraction : kWheelFraction});
      EXPECT_EQ(caseGrid.regionEnd[0], c.end);  // stored all the same
    } else {
      EXPECT_REGION(SubmitRegionStatus::kConsistent, status) << c.start << " " << c.end << " " << c.unit;
    }
  }
}

// ---- marks per profile ----

TEST(MarksPerProfileTest, TruncatesTowardZeroAndRefusesWhatDoesNotFit) {
  int32_t marks = 7;
  EXPECT_TRUE(MarksPerProfile(41.0, marks));
  EXPECT_EQ(marks, 41);
  EXPECT_TRUE(MarksPerProfile(2.9, marks));
  EXPECT_EQ(marks, 2);
  EXPECT_TRUE(MarksPerProfile(-0.5, marks));
  EXPECT_EQ(marks, 0);
  EXPECT_TRUE(MarksPerProfile(-3.5, marks));
  EXPECT_EQ(marks, -3);
  // Set back to a known value so that the last check can show that refused input leaves the output
  // untouched.
  marks = 7;
  // 3e9 is above the 32-bit maximum of 2147483647, and converting such a double to int32_t is
  // undefined in C++, so the range has to be checked before the cast.
  EXPECT_FALSE(MarksPerProfile(3e9, marks));
  EXPECT_FALSE(MarksPerProfile(-3e9, marks));
  EXPECT_FALSE(MarksPerProfile(std::numeric_limits<double>::infinity(), marks));
  // NaN compares false with every number, so a test that only looks for values below the minimum
  // or above the maximum would let it through.
  EXPECT_FALSE(MarksPerProfile(std::numeric_limits<double>::quiet_NaN(), marks));
  EXPECT_EQ(marks, 7);
}

}  // namespace
}  // namespace karvel
