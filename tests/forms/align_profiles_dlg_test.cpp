/*
 * Drives the Align Profiles form as a user would and checks what it leaves on disk. A test writes
 * profiles below a temporary drive that stands in for C:, queues the answers of pickers and
 * message boxes in FakeUi, and clicks controls by id. Answers have to be queued before the click
 * that uses them. Results are then read from the messages, the controls, the shared AppState and
 * the files. A successful run handles the files, passes the count checks, writes the parameter
 * file and opens the next forms, so a test can tell how far a stopped run came.
 */
#include "ui/forms/align_profiles_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/fake_ui.h"
#include "support/gpr_writers.h"
#include "support/temp_drives.h"
#include "ui/forms/help_dlg.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

using test::FakeUi;
using test::ReadFileText;
using test::TempDrives;
using test::WriteFileText;
using Dlg = CAlignProfilesDlg;
using Texts = std::vector<std::string>;

// Must not exceed 16: tags are n * 16 + scan, so with more scans the tags of one file would run
// into those of the next. With 5, file 2 has 32 to 36 and file 3 starts at 48.
constexpr int kScans = 5;
constexpr int kSamples = 16;
constexpr const char* kCompleted = "Align Profiles completed without errors.";
constexpr const char* kCompletedWithErrors = "Align Profiles returned with errors.";
constexpr const char* kTooFew =
    "The number of files processed in all cycles is less than the number implied by the minimum and "
    "maximum file indexes. One or more files implied by a sequential progression was skipped. This is "
    "not allowed.";
constexpr const char* kTooMany =
    "The number of files processed in all cycles exceeds the number implied by the minimum and maximum "
    "file indexes. One or more files was processed in more than one cycle. This is not allowed.";
constexpr const char* kNoParameterFolder =
    "The directory c:\\GPR_Input does not exist and therefore an GPR_Input file can not be generated. See "
    "the GPR_InputExample.doc file that came with your Delvan for further instruction.";
// The forms a finished run opens, in this order. An empty ui.opened therefore shows that a run
// stopped before its end.
const Texts kChain = {"CSurveyMethodDlg", "CNavFilesMenuDlg"};

// The tag of each scan of a profile written by WriteProfile, in file order.
using Tags = std::vector<int>;
Tags Forward(int n) {
  Tags tags;
  for (int scan = 0; scan < kScans; ++scan) tags.push_back(n * 16 + scan);
  return tags;
}
Tags Backward(int n) {
  Tags tags = Forward(n);
  return Tags(tags.rbegin(), tags.rend());
}

// Profiles C:\data\FILE<n>.DZT (first sample of every scan tagged with the
// file and scan number), the output folder C:\GPR_working and c:\GPR_Input.
class AlignProfilesDlgTest : public ::testing::Test {
 protected:
  AlignProfilesDlgTest() {
    drives.MakeDir("drives/c/GPR_working");
    drives.MakeDir("drives/c/GPR_Input");
    ::setenv("KARVEL_FIXED_TIME", "2024-03-05 14:07:09", 1);
  }
  // The variable belongs to the whole process and would otherwise still be set for tests that run
  // later.
  ~AlignProfilesDlgTest() override { ::unsetenv("KARVEL_FIXED_TIME"); }

  // Host path of what the form knows as C:\data\<name>. An empty name gives the folder itself.
  fs::path Data(const std::string& name) const { return drives.Drive() / "data" / name; }
  fs::path Working(const std::string& name) const { return drives.Drive() / "GPR_working" / name; }

  void WriteProfiles(std::initializer_list<int> numbers) const {
    for (int n : numbers) {
      test::DztFixture fixture;
      fixture.scans = kScans;
      fixture.samples = kSamples;
      // Only the first sample of a scan carries the tag; the others are constant. n is captured by
      // value, so the function keeps its own file number.
      fixture.sample = [n](int scan, int, int sample) { return sample == 0 ? n * 16 + scan : 0x8000; };
      test::WriteDztFixture(Data("FILE" + std::to_string(n) + ".DZT"), fixture);
    }
  }

  // Recovers the scan order of a file from the 16-bit tags, low byte first. It skips 1024 bytes
  // and then steps 32 bytes, which is 16 samples of 2 bytes, so five scans are read at 1024, 1056,
  // 1088, 1120 and 1152. A file that cannot be opened gives no tags and so matches neither Forward
  // nor Backward.
  static Tags TagsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Tags tags;
    for (size_t offset = 1024; offset + 2 <= bytes.size(); offset += kSamples * 2) {
      // The casts matter where char is signed. File 8 starts with tag 128, whose low byte 0x80
      // would be read as -128 and fill the upper bits with ones.
      tags.push_back(static_cast<unsigned char>(bytes[offset]) | static_cast<unsigned char>(bytes[offset + 1]) << 8);
    }
    return tags;
  }

  // Chooses the reversal and selects C:\data\FILE<n>.DZT for each number.
  void Select(Dlg& form, int choiceId, std::initializer_list<int> numbers) {
    // The choice has to come first: without one the form refuses to select, and the queued paths
    // would wait for a later picker.
    form.Click(choiceId);
    std::vector<std::string> paths;
    // Selecting works on the paths alone, so several tests choose numbers for which no file was
    // written.
    for (int n : numbers) paths.push_back("C:\\data\\FILE" + std::to_string(n) + ".DZT");
    ui.fileAnswers.push_back(paths);
    form.Click(Dlg::kSelectFiles);
  }

  // Gives "<missing>" when there is no parameter file, which is how tests check that a run stopped
  // before writing it.
  std::string ParameterFile() const { return ReadFileText(drives.Drive() / "GPR_Input" / "GPR_Input.txt"); }

  TempDrives drives;
  // Without a queued reply a message box is answered with OK, so tests queue one only to refuse.
  FakeUi ui;
  AppState state;
};

TEST_F(AlignProfilesDlgTest, OpensWithItsInitialFieldsAndClearsTheCountsOfTheLastOpening) {
  // Values as an earlier opening would leave them. Constructing the form sets the highest number
  // and the processed count to 0 but keeps the lowest number.
  state.align.highest_number = 9;
  state.align.files_processed = 4;
  state.align.lowest_number = 3;
  Dlg form(ui, state);
  EXPECT_EQ(form.Caption(), "Align Profiles and Setup");
  EXPECT_EQ(form.Find(Dlg::kOutputDir)->text, "C:\\GPR_working\\");
  EXPECT_EQ(form.Find(Dlg::kOutputDir)->label, "Output Directory:");
  for (int id : {Dlg::kEndEntry, Dlg::kStartNumber, Dlg::kEndNumber}) EXPECT_EQ(form.Find(id)->text, "0") << id;
  for (int id : {Dlg::kEven, Dlg::kOdd, Dlg::kAll, Dlg::kNone}) EXPECT_FALSE(form.Find(id)->checked) << id;
  // The controls for cycles and for writing exist and hold values, but they are hidden and so
  // cannot be reached.
  for (int id : {Dlg::kCycleCount, Dlg::kCurrentCycle, Dlg::kWriteYes, Dlg::kWriteNo}) {
    EXPECT_FALSE(form.Reachable(id)) << id;
  }
  EXPECT_EQ(form.Find(Dlg::kCycleCount)->text, "1");
  EXPECT_TRUE(form.Find(Dlg::kWriteYes)->checked);
  EXPECT_EQ(form.Find(Dlg::kSelectFiles)->label, "Select Files or First File");
  EXPECT_EQ(form.Find(Dlg::kSubmitEnd)->label, "Submit end file #");
  EXPECT_EQ(form.Find(kIdOk)->label, "Return");
  EXPECT_TRUE(form.Find(kIdOk)->isDefault);
  EXPECT_EQ(state.align.highest_number, 0);
  EXPECT_EQ(state.align.files_processed, 0);
  EXPECT_EQ(state.align.lowest_number, 3) << "outlives the form";
}

TEST_F(AlignProfilesDlgTest, SelectingNeedsAReversalChoiceFirst) {
  Dlg form(ui, state);
  ui.fileAnswers.push_back({"C:\\data\\FILE1.DZT"});
  form.Click(Dlg::kSelectFiles);
  EXPECT_EQ(ui.MessageTexts(), Texts{"You must select EVEN, ODD, ALL or NONE before selecting files."});
  EXPECT_EQ(ui.messages[0].title, "Align Profiles Message");
  EXPECT_EQ(ui.fileAnswers.size(), 1u) << "no picker shown";
}

TEST_F(AlignProfilesDlgTest, EveryEntryCarriesTheMarkerOfTheReversalChoice) {
  struct Case {
    int choiceId;
    const char* marks;  // files 1 to 6: '*' reversed
  };
  const Case cases[] = {{Dlg::kEven, "-*-*-*"}, {Dlg::kOdd, "*-*-*-"}, {Dlg::kAll, "******"}, {Dlg::kNone, "------"}};
  for (const Case& c : cases) {
    Dlg form(ui, state);
    // The numbers are given out of order, so the expected list also shows that entries are sorted
    // and that the marker follows the file number.
    Select(form, c.choiceId, {4, 1, 6, 3, 2, 5});
    Texts expected;
    for (int n = 1; n <= 6; ++n) {
      // Both markers are three characters long, so an entry is always its path plus three, whether
      // reversed or not.
      expected.push_back("C:\\data\\FILE" + std::to_string(n) + ".DZT" + (c.marks[n - 1] == '*' ? "  *" : "   "));
    }
    EXPECT_EQ(form.Find(Dlg::kFileList)->items, expected) << c.marks;
  }
}

TEST_F(AlignProfilesDlgTest, TheListIsSortedAlphabeticallyIgnoringCase) {
  Dlg form(ui, state);
  form.Click(Dlg::kNone);
  // Sorting compares text, so file10 comes before FILE2. The range therefore cannot be taken from
  // the ends of the list: the highest number, 10, belongs to its first entry.
  ui.fileAnswers.push_back({"C:\\data\\FILE2.DZT", "c:\\data\\file10.dzt", "C:\\data\\FILEA.DZT"});
  form.Click(Dlg::kSelectFiles);
  EXPECT_EQ(form.Find(Dlg::kFileList)->items,
            (Texts{"c:\\data\\file10.dzt   ", "C:\\data\\FILE2.DZT   ", "C:\\data\\FILEA.DZT   "}));
  EXPECT_EQ(state.align.lowest_number, 0) << "FILEA has number 0";
  EXPECT_EQ(state.align.highest_number, 10);
}

TEST_F(AlignProfilesDlgTest, ASelectionSetsTheFileRangeAndTheDataFolder) {
  Dlg form(ui, state);
  // A number in this field puts the form in range mode, so the selection has to set it back to 0
  // for its own list to count.
  form.SetText(Dlg::kEndEntry, "9");
  form.SetText(Dlg::kOutputDir, "C:\\out\\");
  // The lowest and highest numbers are neither first nor last in step with the order given, so
  // they must come from comparing all three.
  Select(form, Dlg::kEven, {5, 3, 7});
  EXPECT_EQ(state.align.lowest_number, 3);
  EXPECT_EQ(state.align.highest_number, 7);
  EXPECT_EQ(state.align.first_cycle_lowest, 3);
  EXPECT_EQ(state.survey.firstFileNumber, 3);
  EXPECT_EQ(state.survey.lastFileNumber, 7);
  EXPECT_EQ(state.survey.dataDirectory, "C:\\out\\");
  EXPECT_EQ(form.Find(Dlg::kStartNumber)->text, "3");
  EXPECT_EQ(form.Find(Dlg::kEndNumber)->text, "7");
  EXPECT_EQ(form.Find(Dlg::kEndEntry)->text, "0") << "back to list mode";
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(AlignProfilesDlgTest, ASelectionOfAnyLengthIsTakenWhole) {
  // Far beyond the 260 characters of a fixed selection buffer.
  const std::string folder = "C:\\" + std::string(200, 'd');
  std::vector<std::string> paths;
  // Each path has at least 213 characters, so the 40 together come to more than 8500.
  for (int n = 1; n <= 40; ++n) paths.push_back(folder + "\\FILE" + std::to_string(n) + ".DZT");
  Dlg form(ui, state);
  form.Click(Dlg::kAll);
  ui.fileAnswers.push_back(paths);
  form.Click(Dlg::kSelectFiles);
  EXPECT_EQ(form.Find(Dlg::kFileList)->items.size(), 40u);
  EXPECT_EQ(state.align.highest_number, 40);
  EXPECT_EQ(state.align.lowest_number, 1);
}

TEST_F(AlignProfilesDlgTest, ACancelledPickerLeavesTheListEmpty) {
  Dlg form(ui, state);
  Select(form, Dlg::kEven, {1, 2});
  form.SetText(Dlg::kEndEntry, "5");
  // An empty list of paths is a cancelled picker. The two entries chosen before are lost too, so
  // cancelling does not bring back the old selection.
  ui.fileAnswers.push_back({});
  form.Click(Dlg::kSelectFiles);
  EXPECT_TRUE(form.Find(Dlg::kFileList)->items.empty());
  EXPECT_EQ(form.Find(Dlg::kEndEntry)->text, "0");
}

TEST_F(AlignProfilesDlgTest, AShortPathEndsTheSelectionSilently) {
  Dlg form(ui, state);
  Select(form, Dlg::kEven, {1, 2});
  // The second path is the short one. The entry before it stays in the list, FILE4 after it is not
  // taken up, and the start and end fields keep 1 and 2 from the first selection. FILE3 has a
  // blank marker because the choice is EVEN.
  ui.fileAnswers.push_back({"C:\\data\\FILE3.DZT", "C:\\x.DZT", "C:\\data\\FILE4.DZT"});
  form.Click(Dlg::kSelectFiles);
  EXPECT_EQ(form.Find(Dlg::kFileList)->items, Texts{"C:\\data\\FILE3.DZT   "});
  EXPECT_EQ(form.Find(Dlg::kStartNumber)->text, "1") << "numbers not updated";
  EXPECT_EQ(form.Find(Dlg::kEndNumber)->text, "2");
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(AlignProfilesDlgTest, BrowseStoresTheChosenFolderWithATrailingBackslash) {
  Dlg form(ui, state);
  // The picker returns the folder without a trailing backslash; the form adds it.
  ui.folderAnswers.push_back("C:\\GPR_Data");
  form.Click(Dlg::kBrowse);
  EXPECT_EQ(form.Find(Dlg::kOutputDir)->text, "C:\\GPR_Data\\");
  // A cancelled picker changes nothing, not even text typed since.
  form.SetText(Dlg::kOutputDir, "typed");
  ui.folderAnswers.push_back(std::nullopt);
  form.Click(Dlg::kBrowse);
  EXPECT_EQ(form.Find(Dlg::kOutputDir)->text, "typed");
}

TEST_F(AlignProfilesDlgTest, ResetClearsTheNumbersAndKeepsTheSelection) {
  Dlg form(ui, state);
  Select(form, Dlg::kOdd, {1, 2});
  form.SetText(Dlg::kEndEntry, "7");
  form.SetText(Dlg::kOutputDir, "typed");
  // Set by hand in place of a run, so that Reset has a count to clear.
  state.align.files_processed = 2;
  form.Click(Dlg::kReset);
  EXPECT_EQ(ui.MessageTexts(), Texts{"Reset complete"});
  for (int id : {Dlg::kEndEntry, Dlg::kStartNumber, Dlg::kEndNumber}) EXPECT_EQ(form.Find(id)->text, "0") << id;
  EXPECT_EQ(form.Find(Dlg::kOutputDir)->text, "C:\\GPR_working\\") << "refreshed from the stored value";
  EXPECT_EQ(form.Find(Dlg::kFileList)->items.size(), 2u);
  EXPECT_TRUE(form.Find(Dlg::kOdd)->checked);
  EXPECT_EQ(state.align.files_processed, 0);
  EXPECT_EQ(state.align.highest_number, 0);
  EXPECT_EQ(state.align.lowest_number, 1);
}

TEST_F(AlignProfilesDlgTest, HelpOpensTheAlignProfilesHelp) {
  Dlg form(ui, state);
  int helpId = 0;
  // The hook is looked up by form name and gets the opened form as a plain Form. The cast holds
  // only as long as the key names the same class.
  ui.onOpen["CHelpDlg"] = [&](Form& help) { helpId = static_cast<CHelpDlg&>(help).HelpId(); };
  form.Click(Dlg::kHelp);
  EXPECT_EQ(helpId, 148);
}

TEST_F(AlignProfilesDlgTest, ListModeReversesTheMarkedFilesIntoTheOutputFolderAndLeadsOn) {
  WriteProfiles({1, 2, 3, 4});
  Dlg form(ui, state);
  Select(form, Dlg::kEven, {1, 2, 3, 4});
  form.Click(Dlg::kRun);
  EXPECT_EQ(ui.MessageTexts(), Texts{kCompleted});
  for (int n : {1, 3}) EXPECT_EQ(TagsOf(Working("FILE" + std::to_string(n) + ".DZT")), Forward(n)) << n;
  for (int n : {2, 4}) EXPECT_EQ(TagsOf(Working("FILE" + std::to_string(n) + ".DZT")), Backward(n)) << n;
  EXPECT_EQ(TagsOf(Data("FILE2.DZT")), Forward(2)) << "the input stays";
  EXPECT_EQ(state.survey.workingDirectory, "C:\\GPR_working");
  EXPECT_EQ(state.survey.fileRoot, "\\FILE");
  EXPECT_EQ(state.survey.xyzSectionWritten, 0);
  // The lines are folder, file root, first number and last number. The folder loses its trailing
  // backslash because the root begins with one, so the two join to C:\GPR_working\FILE.
  EXPECT_EQ(ParameterFile(), "C:\\GPR_working\n\\FILE\n1\n4\n");
  EXPECT_EQ(ui.opened, kChain);
  EXPECT_TRUE(form.Closed());
}

// Cancel during the copies, into the output folder or in place: every file
// the run would have replaced stays as it was, no temporary is left, and
// the cycle counts for nothing.
TEST_F(AlignProfilesDlgTest, CancelPartWayLeavesEveryFileAsItWas) {
  for (const bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "in place" : "into the output folder");
    WriteProfiles({1, 2, 3});
    // Output files with known old content make a replaced file visible, even one handled before
    // the cancel.
    for (int n : {1, 2, 3}) test::WriteFileText(Working("FILE" + std::to_string(n) + ".DZT"), "older");
    // ui is shared by both passes, so the messages and progress calls of the first must go before
    // the second is counted.
    ui.messages.clear();
    ui.progressCalls.clear();
    // The index starts at 0: calls 0 and 1 let the run go on and call 2 cancels it, which gives
    // the three calls expected below.
    ui.progress = [](int index, int, const std::string&) { return index < 2; };
    Dlg form(ui, state);
    Select(form, Dlg::kAll, {1, 2, 3});
    // A blank folder also brings up the overwrite question, answered with OK here. The notice of
    // the cancel is therefore looked for as the last message, not the only one.
    if (inPlace) form.SetText(Dlg::kOutputDir, "");
    form.Click(Dlg::kRun);
    EXPECT_EQ(ui.progressCalls.size(), 3u) << "stopped at the third file";
    EXPECT_EQ(ui.MessageTexts().back(), "Align Profiles was cancelled; no file was changed.");
    for (int n : {1, 2, 3}) {
      const std::string name = "FILE" + std::to_string(n) + ".DZT";
      EXPECT_EQ(TagsOf(Data(name)), Forward(n)) << name;
      EXPECT_EQ(ReadFileText(Working(name)), "older") << name;
    }
    for (const fs::path& folder : {Data(""), Working("")}) {
      // Looks at whole folders instead of one known name, so a temporary is found whatever it is
      // called, unless it ends in .DZT.
      for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.ends_with(".DZT")) << name << " left in " << folder;
      }
    }
    EXPECT_EQ(state.align.files_processed, 0);
    EXPECT_FALSE(fs::exists(drives.Drive() / "GPR_Input" / "GPR_Input.txt"));
    EXPECT_FALSE(form.Closed());
  }
}

TEST_F(AlignProfilesDlgTest, TheParameterFileTakesTheNumbersAsTheFormShowsThem) {
  WriteProfiles({1, 2});
  Dlg form(ui, state);
  Select(form, Dlg::kNone, {1, 2});
  form.SetText(Dlg::kStartNumber, "1");
  form.SetText(Dlg::kEndNumber, "2");
  form.SetText(Dlg::kOutputDir, "C:\\GPR_working");  // no trailing backslash
  form.Click(Dlg::kRun);
  // The first line is the same as for a folder typed with its backslash, so both spellings lead to
  // one result.
  EXPECT_EQ(ParameterFile(), "C:\\GPR_working\n\\FILE\n1\n2\n");
  EXPECT_EQ(TagsOf(Working("FILE2.DZT")), Forward(2));
}

TEST_F(AlignProfilesDlgTest, ABlankOutputFolderOverwritesTheInputsOnlyAfterOk) {
  WriteProfiles({1, 2});
  Dlg form(ui, state);
  Select(form, Dlg::kOdd, {1, 2});
  form.SetText(Dlg::kOutputDir, "");
  // Serves the first run only. The second run finds the queue empty and so gets OK.
  ui.replies.push_back(MessageAnswer::kCancel);
  form.Click(Dlg::kRun);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, "Confirm Overwrite Input Message");
  EXPECT_EQ(ui.messages[0].text,
            "The output directory is blank. Do you want to overwrite the input files with the reversed files?");
  EXPECT_EQ(ui.messages[0].buttons, MessageButtons::kOkCancel);
  EXPECT_EQ(TagsOf(Data("FILE1.DZT")), Forward(1)) << "Cancel changes nothing";
  EXPECT_EQ(state.align.files_processed, 0);
  EXPECT_FALSE(form.Closed());

  ui.messages.clear();
  form.Click(Dlg::kRun);  // unqueued: OK
  EXPECT_EQ(ui.MessageTexts(), (Texts{ui.messages[0].text, kCompleted}));
  EXPECT_EQ(TagsOf(Data("FILE1.DZT")), Backward(1));
  EXPECT_EQ(TagsOf(Data("FILE2.DZT")), Forward(2));
  EXPECT_FALSE(fs::exists(Data("FILE1.tmp")));
  EXPECT_FALSE(fs::exists(Working("FILE1.DZT")));
  // With a blank output folder the folder of the inputs becomes the working directory, and the
  // parameter file names it too.
  EXPECT_EQ(state.survey.workingDirectory, "C:\\data");
  EXPECT_EQ(ParameterFile(), "C:\\data\n\\FILE\n1\n2\n");
}

TEST_F(AlignProfilesDlgTest, AMissingOutputFolderOrAFileStopsTheRun) {
  // A plain file where a folder is expected, for the second case.
  WriteFileText(drives.Drive() / "afile", "x");
  struct Case {
    const char* folder;
    Texts messages;
  };
  // A missing folder brings two messages, first its name without the trailing backslash and then
  // the reason. A path that is a file brings one.
  const Case cases[] = {
      {"C:\\nowhere\\", {"C:\\nowhere", "The Output Directory you selected does not exist"}},
      {"C:\\afile", {"The Output path must be a Directory"}},
  };
  for (const Case& c : cases) {
    Dlg form(ui, state);
    Select(form, Dlg::kNone, {1});
    ASSERT_EQ(form.Find(Dlg::kFileList)->items.size(), 1u);
    form.SetText(Dlg::kOutputDir, c.folder);
    // Messages of the case before are still in ui and would spoil the exact comparison.
    ui.messages.clear();
    form.Click(Dlg::kRun);
    EXPECT_EQ(ui.MessageTexts(), c.messages) << c.folder;
    EXPECT_EQ(state.align.files_processed, 0);
    EXPECT_FALSE(form.Closed());
  }
}

TEST_F(AlignProfilesDlgTest, ListModeStopsAtAFileThatIsNotADztFile) {
  WriteProfiles({1});
  Dlg form(ui, state);
  form.Click(Dlg::kNone);
  // The mixed-case extension passes the selection and is refused only when the run reaches that
  // file, so FILE1 has been copied by then.
  ui.fileAnswers.push_back({"C:\\data\\FILE1.DZT", "C:\\data\\FILE2.Dzt"});
  form.Click(Dlg::kSelectFiles);
  form.Click(Dlg::kRun);
  EXPECT_EQ(ui.MessageTexts(), Texts{"One or more of the selected files does NOT have a DZT (or dzt) extension. "
                                     "Re-examine the file list and resellect files."});
  EXPECT_TRUE(fs::exists(Working("FILE1.DZT"))) << "earlier files are done";
  EXPECT_EQ(ParameterFile(), "<missing>");
  EXPECT_TRUE(ui.opened.empty());
}

TEST_F(AlignProfilesDlgTest, RunNeedsFiles) {
  Dlg form(ui, state);
  form.Click(Dlg::kRun);
  EXPECT_EQ(ui.MessageTexts(), Texts{"You must select files before running the program."});
  EXPECT_FALSE(form.Closed());
}

TEST_F(AlignProfilesDlgTest, AFailedCopyStopsTheRunWithTheFilesBeforeItDone) {
  // FILE2 is selected but not on disk, so its copy fails. That ends the run: FILE3 is not copied,
  // although it exists.
  WriteProfiles({1, 3});
  Dlg form(ui, state);
  Select(form, Dlg::kNone, {1, 2, 3});
  form.Click(Dlg::kRun);
  EXPECT_EQ(ui.MessageTexts(), Texts{"File Copy Failed 2, Check if the input file is read only file."});
  EXPECT_TRUE(fs::exists(Working("FILE1.DZT")));
  EXPECT_FALSE(fs::exists(Working("FILE3.DZT")));
  EXPECT_EQ(ParameterFile(), "<missing>");
  EXPECT_TRUE(ui.opened.empty());
}

TEST_F(AlignProfilesDlgTest, AFailedReversalIsReportedAndTheRunGoesOn) {
  WriteProfiles({1, 3});
  // A file that can be copied but not reversed. Under EVEN it is the one marked file of the three,
  // and unlike a failed copy its failure lets the run go on to the parameter file and the next
  // forms.
  WriteFileText(Data("FILE2.DZT"), "not radar data");
  Dlg form(ui, state);
  Select(form, Dlg::kEven, {1, 2, 3});
  form.Click(Dlg::kRun);
  ASSERT_GE(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages.front().title, "TraceFlip Error") << "the reversal shows its own message";
  EXPECT_EQ(ui.messages.back().text, kCompletedWithErrors);
  EXPECT_EQ(TagsOf(Working("FILE3.DZT")), Forward(3)) << "the files after it are done";
  EXPECT_EQ(ParameterFile(), "C:\\GPR_working\n\\FILE\n1\n3\n");
  EXPECT_EQ(ui.opened, kChain);
}

TEST_F(AlignProfilesDlgTest, AFailedReversalInPlaceLeavesTheInputAsItWas) {
  WriteFileText(Data("FILE2.DZT"), "not radar data");
  WriteProfiles({1});
  Dlg form(ui, state);
  Select(form, Dlg::kEven, {1, 2});
  form.SetText(Dlg::kOutputDir, "");
  form.Click(Dlg::kRun);
  EXPECT_EQ(ui.messages.back().text, kCompletedWithErrors);
  // In place, the input is the only copy, so a failed reversal must leave its bytes alone and take
  // its temporary away.
  EXPECT_EQ(ReadFileText(Data("FILE2.DZT")), "not radar data");
  EXPECT_FALSE(fs::exists(Data("FILE2.tmp")));
}

TEST_F(AlignProfilesDlgTest, ASkippedFileFailsTheSecondCountCheckAfterTheFilesAreDone) {
  // Numbers 1 to 4 imply four files but three are processed, so the count is too low. This is
  // found after the copying, which is why FILE4 is already reversed in the output folder.
  WriteProfiles({1, 2, 4});
  Dlg form(ui, state);
  Select(form, Dlg::kEven, {1, 2, 4});
  form.Click(Dlg::kRun);
  EXPECT_EQ(ui.MessageTexts(), Texts{kTooFew});
  EXPECT_EQ(TagsOf(Working("FILE4.DZT")), Backward(4));
  EXPECT_EQ(ParameterFile(), "<missing>");
  EXPECT_TRUE(ui.opened.empty());
  EXPECT_FALSE(form.Closed());
}

TEST_F(AlignProfilesDlgTest, ARunAfterAStopCountsTheFilesTwiceAndFailsTheFirstCountCheck) {
  WriteProfiles({1, 2});
  // The folder is still empty here, which fs::remove needs to delete it.
  fs::remove(drives.Drive() / "GPR_Input");
  Dlg form(ui, state);
  Select(form, Dlg::kEven, {1, 2});
  form.Click(Dlg::kRun);
  EXPECT_EQ(ui.MessageTexts(), Texts{kNoParameterFolder});
  EXPECT_EQ(ui.messages[0].title, "Align Profiles Message");
  drives.MakeDir("drives/c/GPR_Input");
  ui.messages.clear();
  // The stopped run has already counted its two files and the count is kept. This run brings it to
  // 4, while numbers 1 to 2 imply only 2.
  form.Click(Dlg::kRun);
  EXPECT_EQ(ui.MessageTexts(), Texts{kTooMany});
  EXPECT_EQ(ParameterFile(), "<missing>");
  EXPECT_TRUE(ui.opened.empty());
}

TEST_F(AlignProfilesDlgTest, AParameterFileThatCannotBeWrittenStopsTheRun) {
  WriteProfiles({1});
  // A folder with the name of the parameter file makes it impossible to open that file for
  // writing.
  fs::create_directory(drives.Drive() / "GPR_Input" / "GPR_Input.txt");
  Dlg form(ui, state);
  Select(form, Dlg::kNone, {1});
  form.Click(Dlg::kRun);
  EXPECT_EQ(ui.MessageTexts(), Texts{"Unable to write the file c:\\GPR_Input\\GPR_Input.txt."});
  // A completed run ends with 0 here; one whose parameter file cannot be written ends with 1.
  EXPECT_EQ(state.survey.xyzSectionWritten, 1);
  EXPECT_TRUE(ui.opened.empty());
}

TEST_F(AlignProfilesDlgTest, SubmitCopiesTheRangeIntoTheDataFolderAndFillsTheTable) {
  WriteProfiles({3, 4, 5, 6, 7, 8});
  Dlg form(ui, state);
  form.SetText(Dlg::kOutputDir, "C:\\GPR_working\\");
  // Range mode needs only the first file chosen; the end entry supplies the 8, and the files
  // between are found by number.
  Select(form, Dlg::kOdd, {3});
  form.SetText(Dlg::kEndEntry, "8");
  form.Click(Dlg::kSubmitEnd);
  EXPECT_EQ(ui.MessageTexts(), Texts{"Submission successful.The program suite will process the file range "
                                     "indicated by the first and last files numbers given at lower right."});
  for (int n = 3; n <= 8; ++n) {
    // The table is indexed by file number, not by position in the range. With ODD chosen, 4, 6 and
    // 8 hold 1 and 3, 5 and 7 hold 0.
    EXPECT_EQ(state.align.copy_unchanged[n], n % 2 == 0 ? 1 : 0) << n;
    // Submitting copies even the files marked for reversal in their old order; turning them round
    // is left to the run.
    EXPECT_EQ(TagsOf(Working("FILE" + std::to_string(n) + ".DZT")), Forward(n)) << n;
  }
  EXPECT_EQ(state.survey.firstFileNumber, 3);
  EXPECT_EQ(state.survey.lastFileNumber, 8);
  EXPECT_EQ(form.Find(Dlg::kEndNumber)->text, "8");
}

TEST_F(AlignProfilesDlgTest, AFailedSubmitCopyShowsFourMessagesAndGoesOn) {
  WriteProfiles({3, 5});
  Dlg form(ui, state);
  Select(form, Dlg::kAll, {3});
  form.SetText(Dlg::kEndEntry, "5");
  form.Click(Dlg::kSubmitEnd);
  // Four messages belong to the missing FILE4, and one more follows because the submission carries
  // on to FILE5.
  ASSERT_EQ(ui.messages.size(), 5u);
  EXPECT_EQ(ui.messages[0].text, "File Copy Failed, Check if the input file is read only file.");
  EXPECT_EQ(ui.messages[1].text, "C:\\data\\FILE4.DZT");
  EXPECT_EQ(ui.messages[2].text, "C:\\GPR_working\\FILE4.DZT");
  EXPECT_EQ(ui.messages[2].title, "Align Profiles Message");
  EXPECT_EQ(ui.messages[3].text, "C:\\GPR_working\\");
  EXPECT_EQ(ui.messages[3].title, "karvel");
  EXPECT_TRUE(fs::exists(Working("FILE5.DZT")));
}

TEST_F(AlignProfilesDlgTest, RangeNumbersBeyondTheTableAreRefused) {
  Dlg form(ui, state);
  Select(form, Dlg::kEven, {3});
  // One past the highest number the table takes. The entry stays in the field, so the run further
  // down is refused for the same reason.
  form.SetText(Dlg::kEndEntry, "1000");
  form.Click(Dlg::kSubmitEnd);
  const std::string refusal =
      "Range mode handles file numbers from 0 to 999 only. Please choose a first file and an end file # "
      "within that range.";
  EXPECT_EQ(ui.MessageTexts(), Texts{refusal});
  EXPECT_EQ(state.survey.lastFileNumber, 3) << "nothing changed";
  ui.messages.clear();
  form.Click(Dlg::kRun);
  EXPECT_EQ(ui.MessageTexts(), Texts{refusal});
  EXPECT_EQ(state.align.files_processed, 0);
}

TEST_F(AlignProfilesDlgTest, SubmitNeedsTheFirstFile) {
  Dlg form(ui, state);
  // An end number alone is not enough: the first file gives the folder, the root and the start of
  // the range.
  form.SetText(Dlg::kEndEntry, "4");
  form.Click(Dlg::kSubmitEnd);
  EXPECT_EQ(ui.MessageTexts(), Texts{"You must select the first file before submitting the end file #."});
}

TEST_F(AlignProfilesDlgTest, RangeModeHandlesEveryFileFromTheFirstToTheEndNumber) {
  WriteProfiles({3, 4, 5, 6, 7, 8});
  Dlg form(ui, state);
  Select(form, Dlg::kEven, {3});
  form.SetText(Dlg::kEndEntry, "8");
  form.Click(Dlg::kSubmitEnd);
  ui.messages.clear();
  form.Click(Dlg::kRun);
  EXPECT_EQ(ui.MessageTexts(), Texts{kCompleted});
  for (int n = 3; n <= 8; ++n) {
    // Submit has already put forward copies of the six files in the output folder, so the run must
    // replace 4, 6 and 8 with reversed ones.
    EXPECT_EQ(TagsOf(Working("FILE" + std::to_string(n) + ".DZT")), n % 2 == 0 ? Backward(n) : Forward(n)) << n;
  }
  // 8 - 3 + 1 = 6, the number the range implies, so the count checks pass.
  EXPECT_EQ(state.align.files_processed, 6);
  EXPECT_EQ(ParameterFile(), "C:\\GPR_working\n\\FILE\n3\n8\n");
  EXPECT_EQ(ui.opened, kChain);
}

TEST_F(AlignProfilesDlgTest, RangeModeInPlaceReversesOnlyTheMarkedFiles) {
  WriteProfiles({1, 2, 3});
  Dlg form(ui, state);
  // Has to be blanked before the selection, because selecting stores this text as the data folder
  // that Submit copies into.
  form.SetText(Dlg::kOutputDir, "");
  Select(form, Dlg::kOdd, {1});
  form.SetText(Dlg::kEndEntry, "3");
  form.Click(Dlg::kSubmitEnd);  // a blank data folder: copies into the current folder
  ui.messages.clear();
  form.Click(Dlg::kRun);
  EXPECT_EQ(ui.MessageTexts().back(), kCompleted);
  EXPECT_EQ(TagsOf(Data("FILE1.DZT")), Backward(1));
  EXPECT_EQ(TagsOf(Data("FILE2.DZT")), Forward(2));
  EXPECT_EQ(TagsOf(Data("FILE3.DZT")), Backward(3));
  EXPECT_FALSE(fs::exists(Data("FILE3.tmp")));
}

TEST_F(AlignProfilesDlgTest, RangeModeStopsWhenAnUnchangedFileCannotBeCopied) {
  // FILE4 is not on disk, so Submit fails to copy it as well; those messages are cleared before
  // the run.
  WriteProfiles({3});
  Dlg form(ui, state);
  Select(form, Dlg::kOdd, {3});
  form.SetText(Dlg::kEndEntry, "4");
  form.Click(Dlg::kSubmitEnd);
  ui.messages.clear();
  form.Click(Dlg::kRun);
  EXPECT_EQ(ui.MessageTexts(), Texts{"File Copy Failed 3, Check if the input file is read only file."});
  // FILE3 is odd and comes first, so it is reversed before the unmarked FILE4 stops the run, and
  // its result is kept.
  EXPECT_EQ(TagsOf(Working("FILE3.DZT")), Backward(3));
}

}  // namespace
}  // namespace karvel
