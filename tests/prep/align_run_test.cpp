/*
 * Runs the steps of an align run on temporary drives, with a reporter that records messages and
 * gives prepared answers. The tests call ChooseOutput, CopyList, CopyRange and Finish directly,
 * without going through a whole run. What passes between these steps lives in the shared
 * SurveyParameters and AlignState, so a test sets there what a step expects to find and reads the
 * outcome from the same place. Tests that loop over cases must therefore reset that state and the
 * recorded messages in each round.
 */
#include "core/prep/align_run.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "core/prep/reversal_choice.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

using test::TempDrives;
using test::WriteFileText;
using Texts = std::vector<std::string>;

// Records each message as "title: text", questions as "title? text", and
// answers questions from a queue (OK when it is empty).
class RecordingReporter : public Reporter {
 public:
  Texts shown;
  std::deque<MessageAnswer> answers;

 protected:
  MessageAnswer Show(const std::string& text, const std::string& title, MessageButtons buttons) override {
    // Only a message with OK and Cancel counts as a question.
    const bool question = buttons == MessageButtons::kOkCancel;
    shown.push_back(title + (question ? "? " : ": ") + text);
    // A plain message takes nothing from the queue, so the answers line up with the questions
    // alone.
    if (!question || answers.empty()) return MessageAnswer::kOk;
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

constexpr const char* kMessage = "Align Profiles Message: ";

class AlignRunTest : public ::testing::Test {
 protected:
  // The folder drives/c stands for drive C:, so this is C:\GPR_working, the existing output folder
  // that the tests use.
  AlignRunTest() { drives.MakeDir("drives/c/GPR_working"); }

  TempDrives drives;
  SurveyParameters survey;
  AlignState align;
  RecordingReporter reporter;
  // Members are built in the order they are declared, and `run` is handed the three above it, so
  // it has to come last.
  AlignRun run{survey, align, reporter};
};

// trimmedDir is what the output folder must read after the call, since ChooseOutput changes its
// argument. The fields after it are the expected state and messages.
struct OutputCase {
  const char* name;
  std::string outputDir;
  std::deque<MessageAnswer> answers;
  bool goesOn;
  std::string trimmedDir;
  std::string workingDirectory;
  bool toOutputFolder;
  Texts shown;
};

TEST_F(AlignRunTest, ChoosesTheOutputFolderOrAsksBeforeOverwritingTheInputs) {
  // Gives the "a file" case a path that exists without being a folder.
  WriteFileText(drives.Drive() / "notes.txt", "x");
  const std::string ask =
      "Confirm Overwrite Input Message? The output directory is blank. Do you want to overwrite the input "
      "files with the reversed files?";
  const OutputCase cases[] = {
      {"blank, cancelled", "", {MessageAnswer::kCancel}, false, "", "unset", false, {ask}},
      {"blank, confirmed", "", {MessageAnswer::kOk}, true, "", "C:\\data", false, {ask}},
      {"a folder, its backslash dropped", "C:\\GPR_working\\", {}, true, "C:\\GPR_working", "C:\\GPR_working",
       true, {}},
      {"missing", "C:\\nowhere", {}, false, "C:\\nowhere", "unset", false,
       {std::string(kMessage) + "C:\\nowhere",
        std::string(kMessage) + "The Output Directory you selected does not exist"}},
      {"a file", "C:\\notes.txt", {}, false, "C:\\notes.txt", "unset", false,
       {std::string(kMessage) + "The Output path must be a Directory"}},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A value that no folder has, so a refused or cancelled choice can be seen to leave the
    // working directory alone.
    survey.workingDirectory = "unset";
    align.to_output_folder = false;
    reporter.shown.clear();
    reporter.answers = c.answers;
    std::string outputDir = c.outputDir;
    // The entry is a path followed by a mark. When a blank output is confirmed, the working
    // directory becomes the folder of that path, C:\data, while the output folder itself stays
    // blank.
    EXPECT_EQ(run.ChooseOutput(outputDir, {"C:\\data\\FILE1.DZT  *"}), c.goesOn);
    EXPECT_EQ(outputDir, c.trimmedDir);
    EXPECT_EQ(survey.workingDirectory, c.workingDirectory);
    EXPECT_EQ(align.to_output_folder, c.toOutputFolder);
    EXPECT_EQ(reporter.shown, c.shown);
  }
}

TEST_F(AlignRunTest, ListModeStopsAtAFileThatIsNoDztAfterCountingIt) {
  WriteFileText(drives.Drive() / "data" / "FILE1.DZT", "x");
  const Texts entries = {"C:\\data\\FILE1.DZT" + std::string(kMarkCopy), "C:\\data\\FILE2.TXT  *"};
  Texts progress;
  // The callback gets a zero-based index, the number of entries and the path without its mark. The
  // TXT file is reported too, although the run stops at it.
  EXPECT_FALSE(run.CopyList("C:\\GPR_working", entries, [&](int index, int count, const std::string& file) {
    progress.push_back(std::to_string(index) + "/" + std::to_string(count) + " " + file);
    return true;
  }));
  EXPECT_EQ(progress, (Texts{"0/2 C:\\data\\FILE1.DZT", "1/2 C:\\data\\FILE2.TXT"}));
  EXPECT_EQ(align.files_processed, 2);
  // The root keeps its leading backslash and loses the number and extension: \FILE1.DZT gives
  // \FILE.
  EXPECT_EQ(survey.fileRoot, "\\FILE");
  // The first file was copied before the second was refused, and the copy is not undone.
  EXPECT_EQ(test::ReadFileText(drives.Drive() / "GPR_working" / "FILE1.DZT"), "x");
  EXPECT_EQ(reporter.shown, (Texts{std::string(kMessage) +
                                   "One or more of the selected files does NOT have a DZT (or dzt) extension. "
                                   "Re-examine the file list and resellect files."}));
}

TEST_F(AlignRunTest, NoEntriesStopTheRunInEitherMode) {
  const Texts expected = {std::string(kMessage) + "You must select files before running the program."};
  // No callback is given, as there is no file to report.
  EXPECT_FALSE(run.CopyList("C:\\GPR_working", {}, {}));
  EXPECT_EQ(reporter.shown, expected);
  // Cleared so that the next check sees only what CopyRange reports.
  reporter.shown.clear();
  EXPECT_FALSE(run.CopyRange({}, 3, {}));
  EXPECT_EQ(reporter.shown, expected);
  EXPECT_EQ(align.files_processed, 0);
}

struct CountCase {
  const char* name;
  int processed;
  int highest;
  int endNumber;
  bool goesOn;
  std::string message;
};

TEST_F(AlignRunTest, TheLastCycleChecksTheFilesProcessedAgainstTheRange) {
  // The range implies highest - lowest + 1 files, here 7 - 5 + 1 = 3, so 3 processed files pass, 4
  // are too many and 2 too few. The last case shows that the count comes from the highest number
  // found and not from the end number, which would imply over two thousand million files.
  const CountCase cases[] = {
      {"every file once", 3, 7, 7, true, "Align Profiles completed without errors."},
      {"one file twice", 4, 7, 7, false,
       "The number of files processed in all cycles exceeds the number implied by the minimum and maximum file "
       "indexes. One or more files was processed in more than one cycle. This is not allowed."},
      {"one file skipped", 2, 7, 7, false,
       "The number of files processed in all cycles is less than the number implied by the minimum and "
       "maximum file indexes. One or more files implied by a sequential progression was skipped. This is "
       "not allowed."},
      // The end number is typed by the user: no overflow at the top of int.
      {"an end number at the top of int", 3, 7, 2147483647, true, "Align Profiles completed without errors."},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.name);
    reporter.shown.clear();
    // Finish reads these three fields from the shared state, where the copying steps of a run
    // would have left them.
    align.first_cycle_lowest = 5;
    align.files_processed = c.processed;
    align.highest_number = c.highest;
    EXPECT_EQ(run.Finish(5, c.endNumber, false), c.goesOn);
    EXPECT_EQ(reporter.shown, Texts{kMessage + c.message});
  }
  // None of these calls, each ending the last cycle, may create a GPR_Input folder.
  EXPECT_FALSE(fs::exists(drives.Drive() / "GPR_Input"));
}

}  // namespace
}  // namespace karvel
