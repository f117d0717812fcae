#include "core/prep/converter.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/path.h"
#include "support/stand_in_converter.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

using test::ReadFileText;
using test::RecordedConverterArguments;
using test::TempDrives;
using test::WriteStandInConverter;

TEST(ConverterCommandText, ListsTheRenamedFilesAndTheirConvertedNames) {
  std::string expected = "batch = 'true'\r\n\r\nnum_input_files = 12\r\ninput_filelist[] = \r\n";
  for (int n = 1; n <= 12; ++n) expected += "C:\\GPR_Data\\file" + std::to_string(n) + ".dzt\r\n";
  expected += "\r\noutput_filelist[] = \r\n";
  // Each output carries its input's number plus 100, so file1 becomes file101 and file12 becomes
  // file112.
  for (int n = 101; n <= 112; ++n) expected += "C:\\GPR_Data\\file" + std::to_string(n) + ".dzt\r\n";
  EXPECT_EQ(ConverterCommandText("C:\\GPR_Data\\", 1, 12), expected);
  EXPECT_EQ(ConverterCommandText("C:\\GPR_Data", 1, 12), expected) << "no trailing backslash typed";
}

TEST(ConverterCommandText, AnEmptyRangeHasNoListsAndNoBlankLineBetweenThem) {
  // The count is last - first + 1 and is written as it comes out: 3 - 5 + 1 gives -1, and 4 - 5 +
  // 1 gives 0 in the next case.
  EXPECT_EQ(ConverterCommandText("C:\\out\\", 5, 3),
            "batch = 'true'\r\n\r\nnum_input_files = -1\r\ninput_filelist[] = \r\noutput_filelist[] = \r\n");
  EXPECT_EQ(ConverterCommandText("C:\\out\\", 5, 4),
            "batch = 'true'\r\n\r\nnum_input_files = 0\r\ninput_filelist[] = \r\noutput_filelist[] = \r\n");
}

// A temporary drive with the stand-in converter as the program's converter.
class RunConverterTest : public ::testing::Test {
 protected:
  RunConverterTest() {
    converterFolder = drives.MakeDir("program");
    WriteStandInConverter(converterFolder);
    ::setenv(kConverterFolderVariable, converterFolder.c_str(), 1);
  }
  // The environment belongs to the whole process, so the variable would otherwise still point at
  // this test's folder in later tests.
  ~RunConverterTest() override { ::unsetenv(kConverterFolderVariable); }

  TempDrives drives;
  fs::path converterFolder;
};

TEST_F(RunConverterTest, WritesTheCommandFileAndRunsACopyOfTheConverterWithItsName) {
  // The folder drives/c stands for drive C, so this is the place on disk of the output folder
  // named in the call.
  const fs::path out = drives.MakeDir("drives/c/GPR_Data");
  EXPECT_EQ(RunConverter("C:\\GPR_Data\\", 1, 2), ConverterStatus::kRan);
  EXPECT_EQ(ReadFileText(out / "converter.cmd"), ConverterCommandText("C:\\GPR_Data\\", 1, 2));
  EXPECT_TRUE(fs::exists(out / "Formex.exe"));
  // Exactly one argument is passed, the command file under its drive C name and not its path on
  // disk.
  EXPECT_EQ(RecordedConverterArguments(out), std::vector<std::string>{"C:\\GPR_Data\\converter.cmd"});
  EXPECT_TRUE(RecordedConverterArguments(converterFolder).empty()) << "the copy runs, not the original";
}

TEST_F(RunConverterTest, TheListedLowerCaseNamesFindTheRenamedFiles) {
  // The command file keeps its lower-case names; on a file system that
  // tells case apart they are found through the resolver, which ignores it.
  const fs::path out = drives.MakeDir("drives/c/GPR_Data");
  test::WriteFileText(out / "FILE7.DZT", "renamed");
  EXPECT_NE(ConverterCommandText("C:\\GPR_Data\\", 7, 7).find("C:\\GPR_Data\\file7.dzt\r\n"), std::string::npos);
  EXPECT_EQ(fs::path(ResolvePath("C:\\GPR_Data\\file7.dzt")), out / "FILE7.DZT");
}

TEST_F(RunConverterTest, AFolderNameCannotChangeWhatIsRun) {
  // In a shell the semicolon and the ampersand would end a command and the blanks would split the
  // path, so touch would run by itself.
  const std::string folder = "C:\\out; touch HACKED & x\\";
  const fs::path out = drives.MakeDir("drives/c/out; touch HACKED & x");
  EXPECT_EQ(RunConverter(folder, 1, 1), ConverterStatus::kRan);
  EXPECT_EQ(RecordedConverterArguments(out), std::vector<std::string>{folder + "converter.cmd"});
  // A touch that did run would leave its file in the working folder of the shell, which could be
  // the test's own or the output folder; both are checked.
  EXPECT_FALSE(fs::exists(fs::current_path() / "HACKED"));
  EXPECT_FALSE(fs::exists(out / "HACKED"));
}

TEST_F(RunConverterTest, AnOlderCopyInTheOutputFolderServesWhenTheOriginalIsMissing) {
  const fs::path out = drives.MakeDir("drives/c/GPR_Data");
  // This copy is put there by hand before the original goes, as if left from an earlier run.
  WriteStandInConverter(out);
  fs::remove(converterFolder / "Formex.exe");
  EXPECT_EQ(RunConverter("C:\\GPR_Data\\", 1, 1), ConverterStatus::kRan);
  EXPECT_EQ(RecordedConverterArguments(out).size(), 1u);
}

TEST_F(RunConverterTest, AConverterThatFailsIsReportedWithTheFilesItsLogCounts) {
  const fs::path out = drives.MakeDir("drives/c/GPR_Data");
  const struct {
    int exitStatus;
    std::string log;
    ConverterStatus status;
    std::string message;
  } cases[] = {
      {0, "converted a -> b\r\n", ConverterStatus::kRan, "No errors."},
      {1, "converted a -> b\r\nFAILED c -> d: the output could not be written.\r\n1 of 2 files converted.\r\n",
       ConverterStatus::kFailed, "The converter failed on 1 file; see C:\\GPR_Data\\converter.log."},
      {1, "FAILED a -> b: x\r\nFAILED c -> d: y\r\n0 of 2 files converted.\r\n", ConverterStatus::kFailed,
       "The converter failed on 2 files; see C:\\GPR_Data\\converter.log."},
      {2, "", ConverterStatus::kFailed, "The converter C:\\GPR_Data\\Formex.exe failed and left no log."},
  };
  // The status itself carries no number of files. Message takes it from converter.log in the
  // folder it is given, which is why it needs the folder as well.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // The last case leaves no log, and a log from the case before could otherwise be counted in
    // its place.
    fs::remove(out / "converter.log");
    // The copy made for the previous case is still in the output folder, so the new exit status
    // shows only if RunConverter replaces that copy.
    WriteStandInConverter(converterFolder, c.exitStatus, c.log);
    const ConverterStatus status = RunConverter("C:\\GPR_Data\\", 1, 2);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(Message(status, "C:\\GPR_Data\\"), c.message);
  }
}

TEST_F(RunConverterTest, NoConverterAnywhereIsReported) {
  // With the output folder in place the command file can be written, which leaves the missing
  // converter as the only cause of failure.
  drives.MakeDir("drives/c/GPR_Data");
  fs::remove(converterFolder / "Formex.exe");
  EXPECT_EQ(RunConverter("C:\\GPR_Data\\", 1, 1), ConverterStatus::kNotStarted);
  EXPECT_EQ(Message(ConverterStatus::kNotStarted, "C:\\GPR_Data\\"),
            "The converter C:\\GPR_Data\\Formex.exe could not be started.");
}

TEST_F(RunConverterTest, ACommandFileThatCannotBeWrittenStopsBeforeTheConverter) {
  // A missing output folder.
  EXPECT_EQ(RunConverter("C:\\nowhere\\", 1, 1), ConverterStatus::kCommandFileFolderMissing);
  EXPECT_EQ(Message(ConverterStatus::kCommandFileFolderMissing, "C:\\nowhere\\"),
            "C:\\nowhere\\converter.cmd could not be created: its folder does not exist.");
  // A command file that is a folder.
  const fs::path out = drives.MakeDir("drives/c/GPR_Data");
  // A folder cannot be opened for writing as a file, and this is reported as denied access, apart
  // from the missing folder above.
  fs::create_directory(out / "converter.cmd");
  EXPECT_EQ(RunConverter("C:\\GPR_Data\\", 1, 1), ConverterStatus::kCommandFileDenied);
  EXPECT_EQ(Message(ConverterStatus::kCommandFileDenied, "C:\\GPR_Data\\"),
            "Access to C:\\GPR_Data\\converter.cmd was denied.");
  // The command file is written before the converter is copied, so after this failure there is
  // neither a copy nor a recorded run.
  EXPECT_FALSE(fs::exists(out / "Formex.exe"));
  EXPECT_TRUE(RecordedConverterArguments(out).empty());
}

}  // namespace
}  // namespace karvel
