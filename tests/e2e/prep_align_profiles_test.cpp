// Align Profiles driven through the real program with `karvel --script
// FILE`: every message of the form in list and range mode, the reversal of
// the marked profiles, the parameter file and the lead on through the
// survey-method chooser back to the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/gpr_writers.h"
#include "support/run_program.h"
#include "support/temp_drives.h"
#include "support/transcript.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

using test::MessageEvent;
using test::ProgramRun;
using test::ReadFileText;
using test::TempDrives;
using test::TranscriptEvents;
using test::WriteFileText;
using Events = std::vector<std::string>;

constexpr const char* kTitle = "Align Profiles Message";
// Run looks for exactly this line to find where the form's events begin, so a changed form title
// has to be changed here too.
constexpr const char* kOpened = R"(OPEN CAlignProfilesDlg "Align Profiles and Setup")";
constexpr const char* kCompleted = "Align Profiles completed without errors.";
// Past the credits into the form.
constexpr const char* kOpen = "click 1\nclick 1000\n";
// From the chooser (OK, continuous method) through the navigation menu
// (closed) back to the main menu, which quits.
constexpr const char* kLeadOn = "click 1\nclose\nclick 2\n";
// Out of the form by Return, and quit.
constexpr const char* kReturn = "click 1\nclick 2\n";
// The form stays open beneath the chooser and the navigation menu, so its own CLOSE comes last.
// The "close" command ends the menu with CANCEL, while a click on 1 ends the chooser with 1. The
// last click of kLeadOn has no event here because Run cuts off the end of the transcript.
const Events kChainEvents = {
    R"(OPEN CSurveyMethodDlg "Survey Method")", "CLOSE CSurveyMethodDlg 1", R"(OPEN CNavFilesMenuDlg "")",
    "CLOSE CNavFilesMenuDlg CANCEL",           "CLOSE CAlignProfilesDlg 1",
};

// It joins the events of one test with the shared kChainEvents, which can't be placed inside a
// braced list of strings directly.
Events Concat(std::initializer_list<Events> parts) {
  Events all;
  for (const Events& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Profiles c:\data\FILE<n>.DZT, the working folder and c:\GPR_Input.
class PrepAlignProfilesTest : public ::testing::Test {
 protected:
  // The form starts with C:\GPR_working as its output folder, so tests that leave field 1003 alone
  // need it to exist. Without c:\GPR_Input a run stops before it can write the parameter file.
  PrepAlignProfilesTest() {
    drives.MakeDir("drives/c/GPR_working");
    drives.MakeDir("drives/c/GPR_Input");
  }

  void WriteProfiles(std::initializer_list<int> numbers) const {
    for (int n : numbers) {
      test::DztFixture fixture;
      fixture.scans = 6;
      fixture.samples = 16;
      // The first sample of each scan carries a tag made of file and scan number, and the other
      // samples are a constant 0x8000. File 2 has the tags 32 to 37. With six scans per file the
      // ranges never overlap, so one tag tells both which file was copied and whether it was
      // reversed.
      fixture.sample = [n](int scan, int, int sample) { return sample == 0 ? n * 16 + scan : 0x8000; };
      test::WriteDztFixture(Data(n), fixture);
    }
  }
  fs::path Data(int n) const { return drives.Drive() / "data" / ("FILE" + std::to_string(n) + ".DZT"); }
  fs::path Working(int n) const { return drives.Drive() / "GPR_working" / ("FILE" + std::to_string(n) + ".DZT"); }
  // The first sample of the first scan: the tag of the scan that comes first.
  static int FirstTag(const fs::path& path) {
    const std::string bytes = ReadFileText(path);
    // The samples begin after 1024 header bytes, and the first one takes two bytes with the low
    // byte first, hence the minimum of 1026. A shorter or absent file gives -1, which is no valid
    // tag. The casts to unsigned char keep bytes above 127 from turning negative and spoiling the
    // combined value. For example, the bytes 0x25 0x00 give 37.
    return bytes.size() < 1026 ? -1 : static_cast<unsigned char>(bytes[1024]) | static_cast<unsigned char>(bytes[1025]) << 8;
  }
  std::string ParameterFile() const { return ReadFileText(drives.Drive() / "GPR_Input" / "GPR_Input.txt"); }

  // The events from the form's opening until the main menu closes.
  Events Run(const std::string& body) {
    // kOpen is put in front here, so the script of a test starts inside the form and must itself
    // end with a way out, either kLeadOn or kReturn.
    const ProgramRun run = test::RunScriptFile(drives, kOpen + body, {{"KARVEL_FIXED_TIME", "2024-03-05 14:07:09"}});
    EXPECT_EQ(run.status, 0) << run.err;
    Events events = TranscriptEvents(run.out);
    const auto opened = std::find(events.begin(), events.end(), kOpened);
    EXPECT_NE(opened, events.end()) << run.out;
    EXPECT_EQ(events.back(), "EXIT 0");
    // Without the main menu's CLOSE and the EXIT that end every run.
    return Events(opened, events.end() - 2);
  }

  TempDrives drives;
};

TEST_F(PrepAlignProfilesTest, ListModeReversesTheEvenProfilesAndLeadsOnToTheMainMenu) {
  WriteProfiles({1, 2, 3, 4});
  // The first click on 1007 comes before a choice of profiles and must be refused without opening
  // the file dialog. "files" only sets the answer for the next dialog, so it has to stand before
  // the click that opens it. The help form is opened in between to show that the selection
  // survives it.
  const Events events = Run(
      "click 1007\n"
      "click 1004\n"
      "files c:\\data\\FILE1.DZT c:\\data\\FILE2.DZT c:\\data\\FILE3.DZT c:\\data\\FILE4.DZT\n"
      "click 1007\n"
      "click 1022\n"
      "click 1\n"
      "click 1008\n" +
      std::string(kLeadOn));
  EXPECT_EQ(events, Concat({{kOpened, MessageEvent(kTitle, "You must select EVEN, ODD, ALL or NONE before selecting files."),
                             "FILES 4", R"(OPEN CHelpDlg "Help")", "CLOSE CHelpDlg 1", MessageEvent(kTitle, kCompleted)},
                            kChainEvents}));
  // Unmarked profiles must be copied as well, with scan 0 still first, or the output folder would
  // lack files 1 and 3.
  EXPECT_EQ(FirstTag(Working(1)), 16 * 1);
  EXPECT_EQ(FirstTag(Working(2)), 16 * 2 + 5) << "reversed: the last scan first";
  EXPECT_EQ(FirstTag(Working(3)), 16 * 3);
  EXPECT_EQ(FirstTag(Working(4)), 16 * 4 + 5);
  // The capital C comes from the form's starting value for the output folder, as this script never
  // sets field 1003. The two numbers are the lowest and highest file number of the selection.
  EXPECT_EQ(ParameterFile(), "C:\\GPR_working\n\\FILE\n1\n4\n");
}

TEST_F(PrepAlignProfilesTest, TheFileListAndTheOutputFolderAreChecked) {
  WriteProfiles({1});
  // This gives a path that exists but is no folder, which is a different refusal from a path that
  // doesn't exist.
  WriteFileText(drives.Drive() / "afile", "x");
  // The refusals follow one after another in a single session, so each fault must leave the form
  // usable for the next attempt. "reply Cancel" has to precede the click that raises the question,
  // just as "files" precedes its dialog.
  const Events events = Run(
      "click 1023\n"
      "files c:\\data\\FILE1.DZT c:\\data\\FILE2.Dzt\n"
      "click 1007\n"
      "click 1008\n"
      "click 1024\n"
      "files\n"
      "click 1007\n"
      "click 1008\n"
      "files c:\\data\\FILE1.DZT\n"
      "click 1007\n"
      "set 1003 c:\\nowhere\\\n"
      "click 1008\n"
      "set 1003 c:\\afile\n"
      "click 1008\n"
      "set 1003 \"\"\n"
      "reply Cancel\n"
      "click 1008\n"
      "click 1009\n" +
      std::string(kReturn));
  const Events expected = {
      kOpened,
      "FILES 2",
      MessageEvent(kTitle, "One or more of the selected files does NOT have a DZT (or dzt) extension. Re-examine "
                           "the file list and resellect files."),
      "FILES 0",
      MessageEvent(kTitle, "You must select files before running the program."),
      "FILES 1",
      MessageEvent(kTitle, "c:\\nowhere"),
      MessageEvent(kTitle, "The Output Directory you selected does not exist"),
      MessageEvent(kTitle, "The Output path must be a Directory"),
      R"(MESSAGE "Confirm Overwrite Input Message" "The output directory is blank. Do you want to overwrite the )"
      R"(input files with the reversed files?" OKCANCEL -> CANCEL)",
      MessageEvent(kTitle, "Reset complete"),
      "CLOSE CAlignProfilesDlg 1",
  };
  EXPECT_EQ(events, expected);
  EXPECT_EQ(FirstTag(Working(1)), 16 + 5) << "reversed (All) before the extension check";
  EXPECT_EQ(ParameterFile(), "<missing>");
}

TEST_F(PrepAlignProfilesTest, CountChecksParameterFolderAndCopyFailureStopTheRun) {
  WriteProfiles({1, 2, 4});
  // Removing the folder makes the first run fail at its last step, after its two files have been
  // processed and counted.
  fs::remove(drives.Drive() / "GPR_Input");
  // The second click on 1008 repeats the same two files without a reset, so four files have been
  // processed for a range of two. Click 1009 clears that total, and the next selection starts
  // again from zero.
  const Events events = Run(
      "click 1024\n"
      "files c:\\data\\FILE1.DZT c:\\data\\FILE2.DZT\n"
      "click 1007\n"
      "click 1008\n"
      "click 1008\n"
      "click 1009\n"
      "files c:\\data\\FILE1.DZT c:\\data\\FILE2.DZT c:\\data\\FILE4.DZT\n"
      "click 1007\n"
      "click 1008\n"
      "click 1009\n"
      "files c:\\data\\FILE1.DZT c:\\data\\FILE3.DZT\n"
      "click 1007\n"
      "click 1008\n" +
      std::string(kReturn));
  // The folder is still missing in the later runs, yet they report the counts instead, so the
  // count checks come before the folder check. Files 1, 2 and 4 are three files for a range of
  // four, hence "less than". The last run fails earlier still, because FILE3.DZT does not exist to
  // be copied.
  const Events expected = {
      kOpened,
      "FILES 2",
      MessageEvent(kTitle, "The directory c:\\GPR_Input does not exist and therefore an GPR_Input file can not be "
                           "generated. See the GPR_InputExample.doc file that came with your Delvan for further "
                           "instruction."),
      MessageEvent(kTitle, "The number of files processed in all cycles exceeds the number implied by the minimum "
                           "and maximum file indexes. One or more files was processed in more than one cycle. This "
                           "is not allowed."),
      MessageEvent(kTitle, "Reset complete"),
      "FILES 3",
      MessageEvent(kTitle, "The number of files processed in all cycles is less than the number implied by the "
                           "minimum and maximum file indexes. One or more files implied by a sequential progression "
                           "was skipped. This is not allowed."),
      MessageEvent(kTitle, "Reset complete"),
      "FILES 2",
      MessageEvent(kTitle, "File Copy Failed 2, Check if the input file is read only file."),
      "CLOSE CAlignProfilesDlg 1",
  };
  EXPECT_EQ(events, expected);
  EXPECT_TRUE(fs::exists(Working(4))) << "the files are done before the count checks";
}

TEST_F(PrepAlignProfilesTest, AFailedReversalIsReportedAndTheRunStillLeadsOn) {
  WriteProfiles({1, 3});
  // The bad file has an even number on purpose: with EVEN selected it is the only one that gets
  // reversed, so the failure arises in the reversal and not in a plain copy.
  WriteFileText(Data(2), "not radar data");
  const Events events = Run(
      "click 1004\n"
      "files c:\\data\\FILE1.DZT c:\\data\\FILE2.DZT c:\\data\\FILE3.DZT\n"
      "click 1007\n"
      "click 1008\n" +
      std::string(kLeadOn));
  // The lines below read events 2 and 3 and start a range at 4, so a shorter list has to stop the
  // test here.
  ASSERT_GE(events.size(), 4u);
  // Only the title is compared, which leaves the wording of the error itself open.
  EXPECT_TRUE(events[2].starts_with(R"(MESSAGE "TraceFlip Error")")) << events[2];
  EXPECT_EQ(events[3], MessageEvent(kTitle, "Align Profiles returned with errors."));
  EXPECT_EQ(Events(events.begin() + 4, events.end()), kChainEvents);
  // File 3 comes after the failed one, so its copy shows that the run carried on. The parameter
  // file below covers the full range of 1 to 3 in spite of the error.
  EXPECT_EQ(FirstTag(Working(3)), 16 * 3);
  EXPECT_EQ(ParameterFile(), "C:\\GPR_working\n\\FILE\n1\n3\n");
}

TEST_F(PrepAlignProfilesTest, ABlankOutputFolderReversesInPlaceAfterOk) {
  WriteProfiles({1, 2});
  // No "reply" is given, so the question about overwriting is answered with OK. In the chooser the
  // script clicks 1081 and closes it with 2, and the lead goes on to the grid form instead of the
  // navigation menu.
  const Events events = Run(
      "set 1003 \"\"\n"
      "click 1005\n"
      "files c:\\data\\FILE1.DZT c:\\data\\FILE2.DZT\n"
      "click 1007\n"
      "click 1008\n"
      "click 1081\n"
      "click 2\n"
      "close\n"
      "click 2\n");
  const Events expected = {
      kOpened,
      "FILES 2",
      R"(MESSAGE "Confirm Overwrite Input Message" "The output directory is blank. Do you want to overwrite the )"
      R"(input files with the reversed files?" OKCANCEL -> OK)",
      MessageEvent(kTitle, kCompleted),
      R"(OPEN CSurveyMethodDlg "Survey Method")",
      "CLOSE CSurveyMethodDlg 2",
      R"(OPEN CBuildGridDlg "Build Grid")",
      "CLOSE CBuildGridDlg CANCEL",
      "CLOSE CAlignProfilesDlg 1",
  };
  EXPECT_EQ(events, expected);
  // The odd profile is changed in place: its last scan is now first, 16 + 5 = 21. File 2 keeps its
  // first tag, 16 * 2 + 0 = 32.
  EXPECT_EQ(FirstTag(Data(1)), 16 + 5);
  EXPECT_EQ(FirstTag(Data(2)), 32);
  // An in-place reversal must leave no temporary file next to the profiles.
  EXPECT_FALSE(fs::exists(drives.Drive() / "data" / "FILE1.tmp"));
  // With a blank output folder the parameter file names the folder of the input files, since that
  // is where the results are.
  EXPECT_EQ(ParameterFile(), "c:\\data\n\\FILE\n1\n2\n");
}

TEST_F(PrepAlignProfilesTest, RangeModeSubmitsTheEndNumberAndHandlesEveryFileUpToIt) {
  WriteProfiles({3, 4});
  // This is the output folder of the test and is separate from c:\data, where Data() puts the
  // input.
  const fs::path data = drives.MakeDir("drives/c/GPR_Data");
  // "folder" sets the answer for the folder dialog that click 1124 opens. Only the first file is
  // picked in the dialog; the last one comes from the number in 1028, which click 1029 submits.
  // The script tries 1000, which is out of range, then 5, which has no file, and finally 4.
  const Events events = Run(
      "folder c:\\GPR_Data\n"
      "click 1124\n"
      "click 1004\n"
      "files c:\\data\\FILE3.DZT\n"
      "click 1007\n"
      "set 1028 1000\n"
      "click 1029\n"
      "set 1028 5\n"
      "click 1029\n"
      "click 1008\n"
      "click 1009\n"
      "files c:\\data\\FILE3.DZT\n"
      "click 1007\n"
      "set 1028 4\n"
      "click 1029\n"
      "click 1008\n" +
      std::string(kLeadOn));
  const std::string submitted =
      "Submission successful.The program suite will process the file range indicated by the first and last files "
      "numbers given at lower right.";
  // Submitting 5 reports the failed copy with its source, target and folder, but still ends in the
  // success message, so the fault stops the program only when 1008 is clicked. The reset then
  // clears the range, and the first file has to be picked again before 4 is submitted.
  const Events expected = Concat(
      {{kOpened,
        R"(FOLDER "c:\\GPR_Data")",
        "FILES 1",
        MessageEvent(kTitle, "Range mode handles file numbers from 0 to 999 only. Please choose a first file and an "
                             "end file # within that range."),
        MessageEvent(kTitle, "File Copy Failed, Check if the input file is read only file."),
        MessageEvent(kTitle, "c:\\data\\FILE5.DZT"),
        MessageEvent(kTitle, "c:\\GPR_Data\\FILE5.DZT"),
        MessageEvent("karvel", "c:\\GPR_Data\\"),
        MessageEvent(kTitle, submitted),
        MessageEvent(kTitle, "File Copy Failed 3, Check if the input file is read only file."),
        MessageEvent(kTitle, "Reset complete"),
        "FILES 1",
        MessageEvent(kTitle, submitted),
        MessageEvent(kTitle, kCompleted)},
       kChainEvents});
  EXPECT_EQ(events, expected);
  EXPECT_EQ(FirstTag(data / "FILE3.DZT"), 16 * 3);
  // FILE4 was never picked in the dialog. It was found through the range, and the EVEN rule
  // applies to it as it does in list mode.
  EXPECT_EQ(FirstTag(data / "FILE4.DZT"), 16 * 4 + 5);
  EXPECT_EQ(ParameterFile(), "c:\\GPR_Data\n\\FILE\n3\n4\n");
}

}  // namespace
}  // namespace karvel
