/*
 * Pins down the text file GPR_Input.txt: the check for its folder, the lines its two writers
 * produce, and how GetGprInputFile turns them back into SurveyParameters. A file set of four lines
 * (directory, root, first and last number) comes first, and layouts of five lines follow it. The
 * writer tests compare the whole text, while the ReadCases table feeds the reader hand-written
 * text, so neither side can hide a mistake of the other. Which sections the reader expects depends
 * on the flag the caller sets beforehand, not on the file's length.
 */
#include "core/survey/gpr_input_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/full_disk.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

using test::ReadFileText;
using test::TempDrives;
using test::WriteFileText;

class GprInputFileTest : public ::testing::Test {
 protected:
  std::filesystem::path Folder() const { return drives.Drive() / "GPR_Input"; }
  std::filesystem::path File() const { return Folder() / "GPR_Input.txt"; }

  TempDrives drives;
};

// ---- the folder check ----

TEST_F(GprInputFileTest, FolderExistsOnlyAsAFolder) {
  EXPECT_FALSE(GprInputFolderExists());
  WriteFileText(Folder(), "not a folder");
  EXPECT_FALSE(GprInputFolderExists());
  std::filesystem::remove(Folder());
  drives.MakeDir("drives/c/gpr_input");
  EXPECT_TRUE(GprInputFolderExists());  // names ignore case
}

// ---- writing ----

TEST_F(GprInputFileTest, FileSetReplacesTheWholeFile) {
  // The old text holds a file set and the start of a layout, and both must go. Saving a file set
  // therefore has to come before appending layouts, or it wipes them out.
  WriteFileText(File(), "old\nold\n1\n2\n0\n1.000000\n");
  ASSERT_TRUE(SaveGprInputFileSet("c:\\work dir", "\\file", 3, 17));
  EXPECT_EQ(ReadFileText(File()), "c:\\work dir\n\\file\n3\n17\n");
}

TEST_F(GprInputFileTest, LayoutsAreAppendedWithSixDecimals) {
  drives.MakeDir("drives/c/GPR_Input");
  ASSERT_TRUE(SaveGprInputFileSet("c:\\w", "\\f", 1, 2));
  ASSERT_TRUE(AppendGprInputLayout(0, 1.0f, 0.5f, -2.5f, 30.0f));
  ASSERT_TRUE(AppendGprInputLayout(1, 1.0f, 2.0f, 0.0f, 0.0f));
  EXPECT_EQ(ReadFileText(File()),
            "c:\\w\n\\f\n1\n2\n"
            "0\n1.000000\n0.500000\n-2.500000\n30.000000\n"
            "1\n1.000000\n2.000000\n0.000000\n0.000000\n");
}

TEST_F(GprInputFileTest, WritersFailWithoutTheFolderAndCreateNothing) {
  // The fixture makes no GPR_Input folder, so both writers must return false and must not create
  // it themselves.
  EXPECT_FALSE(SaveGprInputFileSet("c:\\w", "\\f", 1, 2));
  EXPECT_FALSE(AppendGprInputLayout(0, 1, 1, 0, 0));
  EXPECT_FALSE(std::filesystem::exists(Folder()));
}

TEST_F(GprInputFileTest, WritesThatFailOnAFullDiskLeaveTheOlderFileAsItWas) {
  drives.MakeDir("drives/c/GPR_Input");
  test::FullDisk disk(Folder());
  // This text comes to 12 bytes: 5 for the directory line, 3 for the root and 2 for each number.
  // It has to be written before Fill(), after which the two writes below must fail.
  WriteFileText(File(), "c:\\w\n\\f\n1\n2\n");  // under the disk's 16 bytes
  disk.Fill();
  EXPECT_FALSE(SaveGprInputFileSet("c:\\a much longer working folder", "\\file", 1, 24)) << disk.How();
  EXPECT_FALSE(AppendGprInputLayout(0, 1.0f, 0.5f, -2.5f, 30.0f)) << disk.How();
  EXPECT_EQ(ReadFileText(File()), "c:\\w\n\\f\n1\n2\n");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
    // The filler belongs to the full-disk set-up. Another name beside GPR_Input.txt would be a
    // leftover of a failed write.
    if (entry.path().filename() != "filler") names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"GPR_Input.txt"}) << "no temporary file left";
}

// ---- reading back ----

struct ReadCase {
  const char* name;
  std::string file;
  // 1 makes the reader go on to the five layout lines; 0 ends it after the file set, even when a
  // layout follows.
  int flag;  // xyzSectionWritten before reading
  // Follows the flag, not the amount read: an empty file with flag 1 still gives kComplete.
  GprInputReadStatus status;
  SurveyParameters expected;  // only the fields below are compared
};

// Names the case in test listings.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

SurveyParameters Expect(std::string dir, std::string root, int first, int last, int direction, float unit,
                        float separation, float min, float max) {
  SurveyParameters s;
  s.workingDirectory = std::move(dir);
  s.fileRoot = std::move(root);
  s.firstFileNumber = first;
  s.lastFileNumber = last;
  s.profilingDirection = direction;
  s.unitMarker = unit;
  s.profileSeparation = separation;
  s.minAlongProfile = min;
  s.maxAlongProfile = max;
  return s;
}

// Longer than the 99 characters kept. The other 21 must be dropped, since read as the next token
// they would shift the root and the numbers.
const std::string kLong(120, 'a');

// Texts end at a blank: c:\work dir gives the directory c:\work and the root dir, then \f stands
// where a number is due, so reading ends and both numbers stay 0. A number uses up its line: 3rd
// gives 3 and the rest is passed over. 4294967305 is 2^32 + 9, which a 32-bit wrap would turn into
// a plausible 9, and 1e39 exceeds the float maximum of about 3.4e38; both end the reading with
// earlier values kept.
const ReadCase kReadCases[] = {
    {"BothSections", "c:\\w\n\\f\n3\n9\n1\n0.25\n0.75\n-1\n12\n", 1, GprInputReadStatus::kComplete,
     Expect("c:\\w", "\\f", 3, 9, 1, 0.25f, 0.75f, -1, 12)},
    {"FirstOfTwoLayouts", "c:\\w\n\\f\n3\n9\n1\n0.25\n0.75\n-1\n12\n0\n5\n5\n5\n5\n", 1, GprInputReadStatus::kComplete,
     Expect("c:\\w", "\\f", 3, 9, 1, 0.25f, 0.75f, -1, 12)},
    {"FileSetOnlyByTheFlag", "c:\\w\n\\f\n3\n9\n1\n0.25\n0.75\n-1\n12\n", 0, GprInputReadStatus::kFileSetOnly,
     Expect("c:\\w", "\\f", 3, 9, 0, 0, 0, 0, 0)},
    {"BlankCutsTheDirectory", "c:\\work dir\n\\f\n3\n9\n", 0, GprInputReadStatus::kFileSetOnly,
     Expect("c:\\work", "dir", 0, 0, 0, 0, 0, 0, 0)},
    {"LongTokensKeep99Characters", kLong + "\n" + kLong + "\n3\n9\n", 0, GprInputReadStatus::kFileSetOnly,
     Expect(std::string(99, 'a'), std::string(99, 'a'), 3, 9, 0, 0, 0, 0, 0)},
    {"ShortFileLeavesTheRestUnchanged", "c:\\w\n\\f\n3\n9\n1\n0.25\n", 1, GprInputReadStatus::kComplete,
     Expect("c:\\w", "\\f", 3, 9, 1, 0.25f, 0, 0, 0)},
    {"EmptyFileChangesNothing", "", 1, GprInputReadStatus::kComplete, Expect(" ", " ", 0, 0, 0, 0, 0, 0, 0)},
    // A value that is no number, or none of its type, ends the reading there.
    {"ANonNumberEndsTheReading", "c:\\w\n\\f\n3\nnine\n9\n", 0, GprInputReadStatus::kFileSetOnly,
     Expect("c:\\w", "\\f", 3, 0, 0, 0, 0, 0, 0)},
    {"AnIntBeyondItsRangeEndsTheReading", "c:\\w\n\\f\n3\n4294967305\n1\n0.25\n", 1, GprInputReadStatus::kComplete,
     Expect("c:\\w", "\\f", 3, 0, 0, 0, 0, 0, 0)},
    {"AnInfiniteRealEndsTheReading", "c:\\w\n\\f\n3\n9\n1\n0.25\ninf\n-1\n12\n", 1, GprInputReadStatus::kComplete,
     Expect("c:\\w", "\\f", 3, 9, 1, 0.25f, 0, 0, 0)},
    {"ARealBeyondTheFloatRangeEndsTheReading", "c:\\w\n\\f\n3\n9\n1\n1e39\n0.75\n", 1,
     GprInputReadStatus::kComplete, Expect("c:\\w", "\\f", 3, 9, 1, 0, 0, 0, 0)},
    {"NumbersTakeTheLeadingNumberOfTheirLine", "c:\\w\n\\f\n3rd\n9\n1\n0.25m\n", 1, GprInputReadStatus::kComplete,
     Expect("c:\\w", "\\f", 3, 9, 1, 0.25f, 0, 0, 0)},
};

class ReadCases : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadCases, ReadTheRecordFields) {
  TempDrives drives;
  WriteFileText(drives.Drive() / "GPR_Input" / "GPR_Input.txt", GetParam().file);
  SurveyParameters survey;
  survey.xyzSectionWritten = GetParam().flag;
  // gtest evaluates the streamed message only on a failure, so in a passing case the survey
  // checked below has been read once.
  EXPECT_EQ(GetGprInputFile(survey), GetParam().status) << Message(GetGprInputFile(survey));
  const SurveyParameters& e = GetParam().expected;
  EXPECT_EQ(survey.workingDirectory, e.workingDirectory);
  EXPECT_EQ(survey.fileRoot, e.fileRoot);
  EXPECT_EQ(survey.firstFileNumber, e.firstFileNumber);
  EXPECT_EQ(survey.lastFileNumber, e.lastFileNumber);
  EXPECT_EQ(survey.profilingDirection, e.profilingDirection);
  EXPECT_EQ(survey.unitMarker, e.unitMarker);
  EXPECT_EQ(survey.profileSeparation, e.profileSeparation);
  EXPECT_EQ(survey.minAlongProfile, e.minAlongProfile);
  EXPECT_EQ(survey.maxAlongProfile, e.maxAlongProfile);
  EXPECT_EQ(survey.xyzSectionWritten, GetParam().flag);  // reading never changes the flag
}

// gtest accepts letters, digits and underscores in these names and needs them distinct, so a new
// case must be named accordingly.
INSTANTIATE_TEST_SUITE_P(GprInputFile, ReadCases, ::testing::ValuesIn(kReadCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(GprInputFileTest, ReadingAMissingFileChangesNothing) {
  SurveyParameters survey;
  EXPECT_EQ(GetGprInputFile(survey), GprInputReadStatus::kUnableToOpen);
  EXPECT_EQ(survey.workingDirectory, " ");
  EXPECT_STREQ(Message(GprInputReadStatus::kUnableToOpen), "unable to open INPUT file.");
}

TEST_F(GprInputFileTest, EveryOutcomeHasItsMessage) {
  EXPECT_STREQ(Message(GprInputReadStatus::kComplete),
               "Assignments from input file complete. Note that if the input file used was saved from a previous "
               "run of the Delvan, it was assumed that it contained both Align Profiles and Make XYZ "
               "parameters.If this is not the case run the XYZ program.");
  EXPECT_STREQ(Message(GprInputReadStatus::kFileSetOnly),
               "The input file contained only Align Parameters parameters, not those for the Make XYZ program. "
               "These assignments are complete.");
}

}  // namespace
}  // namespace karvel
