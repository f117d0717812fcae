/*
 * Tests the check of an outer grid and the export of profile files to CSV. The export tests write
 * small DZT files into a temporary working folder, run the export, and compare the CSV text with
 * bytes read back from the same DZT files. Each exported line carries its X and Y position
 * followed by byte values, in one file for whole lines and in others for time windows. Failures
 * are checked through the returned status, the messages shown and the files left behind.
 */
#include "core/survey/build_grid_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/fake_ui.h"
#include "support/gpr_writers.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

using test::DztFixture;
using test::FakeUi;
using test::ReadFileText;
using test::TempDrives;

// ---- Submit Outer Grid ----

TEST(CheckOuterGridTest, EveryFailingCheckShowsItsMessage) {
  struct Case {
    OuterGrid grid;
    int errors;
    std::vector<std::string> messages;
    std::vector<std::string> titles;
  };
  const std::string x = "Please fix the X outer grid, the minimum is greater than or equal to the maximum.";
  const std::string y = "Please fix the Y outer grid, the minimum is greater than or equal to the maximum.";
  const std::string profile = "Profile Separation cannot be equal to 0";
  const std::string trace = "Trace Separation cannot be equal to 0";
  // The first four values are the X and Y limits, the fifth the trace separation and the sixth the
  // profile separation. Equal limits fail as reversed ones do, and the checks don't stop at the
  // first failure, so the row with everything wrong yields four messages in a fixed order.
  // Negative separations pass, because only 0 is refused. The trace message's title has no full
  // stop, unlike the others.
  const Case cases[] = {
      {{}, 0, {"Parameters OK, please start iteration"}, {"Everything's OK"}},
      {{5, 5, 0, 10, 5, 5}, 1, {x}, {"Error."}},
      {{0, 10, 3, 2, 5, 5}, 1, {y}, {"Error."}},
      {{0, 10, 0, 10, 5, 0}, 1, {profile}, {"Error."}},
      {{0, 10, 0, 10, 0, 5}, 1, {trace}, {"Error"}},
      {{9, 1, 9, 9, 0, 0}, 4, {x, y, profile, trace}, {"Error.", "Error.", "Error.", "Error"}},
      {{-5, -4, 0, 1, -1, -1}, 0, {"Parameters OK, please start iteration"}, {"Everything's OK"}},
  };
  for (const Case& c : cases) {
    FakeUi ui;
    EXPECT_EQ(CheckOuterGrid(c.grid, ui), c.errors);
    EXPECT_EQ(ui.MessageTexts(), c.messages);
    std::vector<std::string> titles;
    for (const auto& message : ui.messages) titles.push_back(message.title);
    EXPECT_EQ(titles, c.titles);
  }
}

// ---- the export ----

TEST(TimeWindowOfByteTest, WindowsFollowTheByteTable) {
  // The pairs sit on both sides of window edges. Window 0 takes bytes 0 to 54, and from byte 55
  // each window takes 108 bytes, so window 8 starts at 55 + 7 * 108 = 811. The last one is cut
  // short at byte 1023.
  const std::pair<int, int> cases[] = {{0, 0},   {54, 0},  {55, 1},  {162, 1}, {163, 2},
                                       {270, 2}, {271, 3}, {810, 7}, {811, 8}, {918, 8},
                                       {919, 9}, {1023, 9}};
  for (auto [index, window] : cases) EXPECT_EQ(TimeWindowOfByte(index), window) << index;
  EXPECT_STREQ(TimeWindowCsvName(0), "C:\\GPR_working\\-1-0ns.csv");
  EXPECT_STREQ(TimeWindowCsvName(9), "C:\\GPR_working\\16-18ns.csv");
}

// Gives each test an existing working folder and a survey of profiles 3 and 4. Starting at 3
// rather than 1 shows that positions count from the first file number and not from the number
// itself.
class ExportGridCsvTest : public ::testing::Test {
 protected:
  ExportGridCsvTest() {
    drives.MakeDir("drives/c/GPR_working");
    survey.firstFileNumber = 3;
    survey.lastFileNumber = 4;
  }

  std::filesystem::path Working(const std::string& name) const {
    return drives.Drive() / "GPR_working" / name;
  }
  // 16-bit traces of 512 samples: 1024 bytes each.
  void WriteProfile(int n, int traces) {
    DztFixture fixture;
    fixture.scans = traces;
    test::WriteDztFixture(Working("FILE" + std::to_string(n) + ".dzt"), fixture);
  }
  // The bytes of trace `k` of a profile file, as "v," texts from `first` to `last`.
  std::string Bytes(int n, int k, int first, int last) const {
    const std::string file = ReadFileText(Working("FILE" + std::to_string(n) + ".dzt"));
    std::string text;
    for (int i = first; i <= last; ++i) {
      // The data start after the 1024-byte header. The cast to unsigned char is needed because a
      // plain char may be signed, which would print bytes above 127 as negative numbers.
      text += std::to_string(static_cast<unsigned char>(file[1024 + 1024 * k + i])) + ",";
    }
    return text;
  }

  TempDrives drives;
  FakeUi ui;
  SurveyParameters survey;
};

TEST_F(ExportGridCsvTest, DefaultsGiveLinesFromZeroInStepsOfFive) {
  WriteProfile(3, 2);
  WriteProfile(4, 1);
  ASSERT_EQ(ExportGridCsv(OuterGrid{}, survey, ui), ExportGridStatus::kDone);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ReadFileText(Working("unsliced.csv")),
            "0,0,," + Bytes(3, 0, 0, 1023) + "\n" +  //
                "0,5,," + Bytes(3, 1, 0, 1023) + "\n" +  //
                "5,0,," + Bytes(4, 0, 0, 1023) + "\n");
  EXPECT_EQ(ReadFileText(Working("-1-0ns.csv")),
            "0,0," + Bytes(3, 0, 0, 54) + "\n0,5," + Bytes(3, 1, 0, 54) + "\n5,0," + Bytes(4, 0, 0, 54) + "\n");
  EXPECT_EQ(ReadFileText(Working("8-10ns.csv")),
            "0,0," + Bytes(3, 0, 487, 594) + "\n0,5," + Bytes(3, 1, 487, 594) + "\n5,0," +
                Bytes(4, 0, 487, 594) + "\n");
  EXPECT_EQ(ReadFileText(Working("16-18ns.csv")).substr(0, 4), "0,0,");
  // An empty string means the text file exists with nothing in it; a file that was not made would
  // read as "<missing>".
  EXPECT_EQ(ReadFileText(Working("FILE3.txt")), "");
  EXPECT_EQ(ReadFileText(Working("FILE4.txt")), "");
}

TEST_F(ExportGridCsvTest, TheOuterGridSetsTheOriginAndTheSteps) {
  survey.lastFileNumber = 3;
  WriteProfile(3, 2);
  ASSERT_EQ(ExportGridCsv({-4, 10, 7, 10, 25, 50}, survey, ui), ExportGridStatus::kDone);
  const std::string lines = ReadFileText(Working("2-4ns.csv"));
  EXPECT_EQ(lines.substr(0, 5), "-4,7,");
  // The second trace is one trace separation further along Y, 7 + 25 = 32, while X stays at -4
  // because there is only one profile; the 50 has no effect here.
  EXPECT_NE(lines.find("\n-4,32,"), std::string::npos);
}

TEST_F(ExportGridCsvTest, LinesEndWhereTheDataEnd) {
  survey.lastFileNumber = 3;
  // 8-bit traces of 512 samples: two traces give one 1024-byte line.
  DztFixture fixture;
  fixture.bits = 8;
  fixture.scans = 3;
  test::WriteDztFixture(Working("FILE3.dzt"), fixture);
  ASSERT_EQ(ExportGridCsv(OuterGrid{}, survey, ui), ExportGridStatus::kDone);
  const std::string lines = ReadFileText(Working("unsliced.csv"));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2);
  // The three traces hold 1536 bytes, giving one line of 1024 and one of 512. Each line adds three
  // commas for its position fields, and each byte brings one of its own.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), ','), 3 + 1024 + 3 + 512);
}

TEST_F(ExportGridCsvTest, AMissingWorkingFolderWritesNothing) {
  std::filesystem::remove_all(drives.Drive() / "GPR_working");
  EXPECT_EQ(ExportGridCsv(OuterGrid{}, survey, ui), ExportGridStatus::kNoWorkingFolder);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{
                                   "The folder C:\\GPR_working\\ does not exist, so no grid files "
                                   "were written."});
}

TEST_F(ExportGridCsvTest, AMissingDataFileIsNamedAndStopsTheExport) {
  WriteProfile(3, 1);
  EXPECT_EQ(ExportGridCsv(OuterGrid{}, survey, ui), ExportGridStatus::kDataFileMissing);
  EXPECT_EQ(ui.MessageTexts(),
            std::vector<std::string>{"Unable to open the data file C:\\GPR_working\\FILE4.dzt."});
  // The export stops before making the text file of the missing profile, but the lines already
  // written for profile 3 stay in unsliced.csv.
  EXPECT_EQ(ReadFileText(Working("FILE4.txt")), "<missing>");
  EXPECT_NE(ReadFileText(Working("unsliced.csv")).find("0,0,,"), std::string::npos);
}

TEST_F(ExportGridCsvTest, ACsvFileThatCannotBeCreatedIsNamed) {
  // A folder bearing the CSV's name makes its creation fail. No profile is written, so the
  // expected status also shows that the CSV files are created before a missing data file is
  // reported.
  std::filesystem::create_directory(Working("4-6ns.csv"));
  EXPECT_EQ(ExportGridCsv(OuterGrid{}, survey, ui), ExportGridStatus::kFileNotCreated);
  EXPECT_EQ(ui.MessageTexts(),
            std::vector<std::string>{"Unable to create file C:\\GPR_working\\4-6ns.csv."});
}

}  // namespace
}  // namespace karvel
