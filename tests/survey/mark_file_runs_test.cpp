#include "core/survey/mark_file_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dzt_mark_fixtures.h"
#include "support/fake_ui.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

using test::FakeUi;
using test::MarkedDzt;
using test::ReadFileText;
using test::TempDrives;
using test::WriteDztFixture;
using test::WriteFileText;

constexpr const char* kMedtDone = "Mark files for edit are complete.";
constexpr const char* kNoMarks = "NO tick markers found in file.See ERROR OUTPUT box.";
constexpr const char* kMrkDone = "Make MRK Files is complete.";

// Files 4 to 6 in two regions: one profile expecting 2 marks, then two
// profiles expecting 3.
class MarkFileRunsTest : public ::testing::Test {
 protected:
  MarkFileRunsTest() {
    drives.MakeDir("drives/c/GPR_working");
    survey.dataDirectory = "C:\\GPR_working\\";
    survey.firstFileNumber = 4;
    survey.lastFileNumber = 6;
    survey.regionCount = 2;
    survey.profilesPerRegion[0] = 1;
    survey.profilesPerRegion[1] = 2;
    survey.marksPerRegion[0] = 2;
    survey.marksPerRegion[1] = 3;
  }

  std::filesystem::path Path(int n, const char* extension) const {
    return drives.Drive() / "GPR_working" / ("FILE" + std::to_string(n) + extension);
  }
  std::string Read(int n, const char* extension) const { return ReadFileText(Path(n, extension)); }

  void WriteSurveyData() {
    WriteDztFixture(Path(4, ".DZT"), MarkedDzt(16, 40, {5, 30}));
    WriteDztFixture(Path(5, ".DZT"), MarkedDzt(8, 40, {2, 12, 22}));
    WriteDztFixture(Path(6, ".DZT"), MarkedDzt(32, 40, {1, 20, 39}));
  }

  MarkRunStatus MakeMedt() {
    return MakeMedtFiles(survey, ui, [this](long long n) { errorBox.push_back(n); });
  }
  MarkRunStatus MakeMrk() {
    return MakeMrkFiles(survey, ui, [this](long long n) { errorBox.push_back(n); });
  }

  TempDrives drives;
  FakeUi ui;
  SurveyParameters survey;
  std::vector<long long> errorBox;
};

TEST_F(MarkFileRunsTest, ListingsAreWrittenForEveryProfileInRegionOrder) {
  WriteSurveyData();
  EXPECT_EQ(MakeMedt(), MarkRunStatus::kComplete);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{kMedtDone});
  EXPECT_EQ(ui.messages[0].title, "Make MRK Files for Edit Message");
  EXPECT_TRUE(errorBox.empty());
  EXPECT_NE(Read(4, ".MEDT").find("found in file =     2\nnumber of marks expected =     2\n"),
            std::string::npos);
  EXPECT_NE(Read(6, ".MEDT").find("   3                 39                19\nEND_FILE\n"),
            std::string::npos);
}

TEST_F(MarkFileRunsTest, SearchedListingsConvertToMarkFiles) {
  WriteSurveyData();
  ASSERT_EQ(MakeMedt(), MarkRunStatus::kComplete);
  ui.messages.clear();
  EXPECT_EQ(MakeMrk(), MarkRunStatus::kComplete);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{kMrkDone});
  EXPECT_EQ(ui.messages[0].title, "Make MRK Files Message");
  EXPECT_EQ(Read(4, ".MRK"), "2\n5\n30\n");
  EXPECT_EQ(Read(5, ".MRK"), "3\n2\n12\n22\n");
  EXPECT_EQ(Read(6, ".MRK"), "3\n1\n20\n39\n");
}

TEST_F(MarkFileRunsTest, AProfileWithoutMarksGetsAnEmptyListingAndTheRunGoesOn) {
  WriteSurveyData();
  WriteDztFixture(Path(5, ".DZT"), MarkedDzt(16, 40, {}));
  EXPECT_EQ(MakeMedt(), MarkRunStatus::kComplete);
  EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{kNoMarks, kMedtDone}));
  EXPECT_EQ(errorBox, std::vector<long long>{5});
  EXPECT_EQ(Read(5, ".MEDT"), "");
  EXPECT_NE(Read(6, ".MEDT"), "<missing>");
}

TEST_F(MarkFileRunsTest, AHeaderWithAnUnknownSampleWidthFindsNoMarks) {
  WriteSurveyData();
  test::DztFixture fixture = MarkedDzt(16, 40, {3});
  fixture.edit_header = [](int, test::Bytes& header) { test::PutU16LE(header, 6, 12); };
  WriteDztFixture(Path(4, ".DZT"), fixture);
  EXPECT_EQ(MakeMedt(), MarkRunStatus::kComplete);
  EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{kNoMarks, kMedtDone}));
  EXPECT_EQ(errorBox, std::vector<long long>{4});
}

TEST_F(MarkFileRunsTest, UnreadableDataFilesEndTheRun) {
  struct Case {
    const char* what;
    std::string bytes;  // FILE5.DZT; missing when "<none>"
    const char* message;
  };
  const Case cases[] = {
      {"missing", "<none>", "\nERROR: Unable to open DZT file. See ERROR OUTPUT box."},
      {"short header", std::string(100, '\0'), "short count from fread() of file.See ERROR OUTPUT box."},
  };
  for (const Case& c : cases) {
    FakeUi caseUi;
    std::vector<long long> box;
    WriteSurveyData();
    std::filesystem::remove(Path(6, ".MEDT"));
    if (c.bytes == "<none>") std::filesystem::remove(Path(5, ".DZT"));
    else WriteFileText(Path(5, ".DZT"), c.bytes);
    EXPECT_EQ(MakeMedtFiles(survey, caseUi, [&](long long n) { box.push_back(n); }), MarkRunStatus::kStopped);
    EXPECT_EQ(caseUi.MessageTexts(), std::vector<std::string>{c.message}) << c.what;
    EXPECT_EQ(box, std::vector<long long>{5}) << c.what;
    EXPECT_NE(Read(4, ".MEDT"), "<missing>") << c.what;  // written before the error, kept
    EXPECT_EQ(Read(6, ".MEDT"), "<missing>") << c.what;
  }
}

TEST_F(MarkFileRunsTest, AFileOfACurrentUnitIsNamedAndMustBeConvertedFirst) {
  WriteSurveyData();
  std::filesystem::remove(Path(6, ".MEDT"));
  // Its scans lie after an extended header: searched from byte 1024 the
  // flags would be found at the wrong scans.
  test::WriteBytes(Path(5, ".DZT"), test::CurrentUnitDzt(MarkedDzt(32, 40, {2, 12, 22}), 128));
  EXPECT_EQ(MakeMedt(), MarkRunStatus::kStopped);
  EXPECT_EQ(ui.MessageTexts(),
            std::vector<std::string>{"C:\\GPR_working\\FILE5.DZT: its scans follow an extended header, which this "
                                     "reader does not skip. Convert it first (Rename and Convert, or karvel-cli "
                                     "convert)."});
  EXPECT_EQ(errorBox, std::vector<long long>{5});
  EXPECT_EQ(Read(5, ".MEDT"), "<missing>");
  EXPECT_EQ(Read(6, ".MEDT"), "<missing>");
}

TEST_F(MarkFileRunsTest, AListingThatCannotBeCreatedIsNamedAndEndsTheRun) {
  WriteSurveyData();
  std::filesystem::create_directory(Path(5, ".MEDT"));
  EXPECT_EQ(MakeMedt(), MarkRunStatus::kStopped);
  EXPECT_EQ(ui.MessageTexts(),
            std::vector<std::string>{"Unable to create file C:\\GPR_working\\FILE5.MEDT."});
  EXPECT_EQ(errorBox, std::vector<long long>{5});
  EXPECT_EQ(Read(6, ".MEDT"), "<missing>");
}

TEST_F(MarkFileRunsTest, WithoutALayoutOnlyTheCompletionIsShown) {
  SurveyParameters fresh;
  EXPECT_EQ(MakeMedtFiles(fresh, ui, [](long long) {}), MarkRunStatus::kComplete);
  EXPECT_EQ(MakeMrkFiles(fresh, ui, [](long long) {}), MarkRunStatus::kComplete);
  EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{kMedtDone, kMrkDone}));
}

TEST_F(MarkFileRunsTest, TheFirstListingInErrorEndsTheMarkFileRun) {
  WriteSurveyData();
  ASSERT_EQ(MakeMedt(), MarkRunStatus::kComplete);
  ui.messages.clear();
  // Profile 5 expects 3 marks; leave it two rows.
  WriteFileText(Path(5, ".MEDT"),
                "number of marks found in file =     2\nnumber of marks expected =     3\n"
                "AFTER EDITING THE NUMBER OF MARKS FOUND MUST EQUAL THE NUMBER EXPECTED. DO NOT EDIT "
                "TEXT IN THIS FILE!\nmark number    trace number    difference from previous\n"
                "   1                  2             *****\n   2                 12                10\n"
                "END_FILE\n");
  EXPECT_EQ(MakeMrk(), MarkRunStatus::kStopped);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, "Make MRK Files Message");
  EXPECT_EQ(ui.messages[0].text.substr(0, 13), "A MARK NUMBER");
  EXPECT_EQ(errorBox, std::vector<long long>{5});
  EXPECT_EQ(Read(4, ".MRK"), "2\n5\n30\n");
  EXPECT_EQ(Read(5, ".MRK"), "3\n2\n12\n");
  EXPECT_EQ(Read(6, ".MRK"), "<missing>");
}

TEST_F(MarkFileRunsTest, AMissingListingIsNotFound) {
  EXPECT_EQ(MakeMrk(), MarkRunStatus::kStopped);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"The file was not found."});
  EXPECT_EQ(errorBox, std::vector<long long>{4});
  EXPECT_EQ(Read(4, ".MRK"), "");
}

TEST_F(MarkFileRunsTest, AMarkFileThatCannotBeCreatedIsNamed) {
  WriteSurveyData();
  ASSERT_EQ(MakeMedt(), MarkRunStatus::kComplete);
  ui.messages.clear();
  std::filesystem::create_directory(Path(4, ".MRK"));
  EXPECT_EQ(MakeMrk(), MarkRunStatus::kStopped);
  EXPECT_EQ(ui.MessageTexts(),
            std::vector<std::string>{"Unable to create file C:\\GPR_working\\FILE4.MRK."});
  EXPECT_EQ(errorBox, std::vector<long long>{4});
}

}  // namespace
}  // namespace karvel
