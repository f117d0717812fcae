// A survey-wheel survey driven through the real program with
// `karvel --script FILE`: the grid entered in the Survey Wheel Method form,
// whose Run writes the coordinate and mark files and opens the slice form,
// which then slices the survey without errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/gpr_writers.h"
#include "support/drive_c_survey.h"
#include "support/run_program.h"
#include "support/temp_drives.h"
#include "support/transcript.h"

namespace karvel {
namespace {

using test::MessageEvent;
using test::ProgramRun;
using test::ReadFileText;
using test::TranscriptLines;
using test::TranscriptMessages;

// Three profiles of 10 m recorded with a survey wheel, 120 traces each.
class SurveyWheelTest : public test::DriveCSurvey {
 protected:
  SurveyWheelTest() {
    for (int n = 1; n <= 3; ++n) {
      test::DztFixture fixture;
      fixture.scans = 120;
      test::WriteDztFixture(File(n, ".DZT"), fixture);
    }
  }
};

// Past the credits, then the file set typed in Input Parameters.
constexpr const char* kInputParameters =
    "click 1\n"
    "open CInputParametersDlg\n"
    "set 1003 c:\\GPR_working\n"
    "set 1027 file\n"
    "set 1061 1\n"
    "set 1063 3\n"
    "click 1011\n"
    "set 1020 10\n"
    "click 1008\n"
    "click 2\n";

// The grid, then Run, which closes the form and opens the slice form.
constexpr const char* kSurveyWheel =
    "open CSurveyWheelDlg\n"
    "click 1095\n"
    "set 1094 0.5\n"
    "click 1090\n"
    "set 1086 10\n"
    "set 1087 3\n"
    "click 1091\n"
    "click 1010\n";

// In the slice form: from 0 to 40 ns in four layers over the defaults of the
// X/Y grid.
constexpr const char* kSlice =
    "set 1046 0\n"
    "set 1035 40\n"
    "set 1038 4\n"
    "click 1055\n"
    "click 1008\n"
    "click 2\n";

TEST_F(SurveyWheelTest, TheRunWritesTheNavigationFilesAndTheSliceFormSlicesTheSurvey) {
  const ProgramRun run = Run(std::string(kInputParameters) + kSurveyWheel + kSlice + "click 2\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(TranscriptLines(run.out).back(), "EXIT 0");

  const std::vector<std::string> lines = TranscriptLines(run.out);
  const auto at = [&lines](const std::string& prefix) {
    return std::find_if(lines.begin(), lines.end(),
                        [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; }) -
           lines.begin();
  };
  // The slice form opens from the Run, before the Survey Wheel form is gone.
  const auto runDone = at(MessageEvent("Make MRK Files Message", "Make MRK Files is complete"));
  const auto sliceOpen = at("OPEN CSliceDlg ");
  const auto sliceClose = at("CLOSE CSliceDlg ");
  const auto wheelClose = at("CLOSE CSurveyWheelDlg 1");
  ASSERT_LT(sliceClose, static_cast<long>(lines.size())) << run.out;
  EXPECT_LT(runDone, sliceOpen);
  EXPECT_LT(sliceOpen, sliceClose);
  EXPECT_LT(sliceClose, wheelClose);
  EXPECT_LT(wheelClose, static_cast<long>(lines.size()));

  const std::vector<std::string> messages = TranscriptMessages(run.out);
  const std::string xyz = "Make XYZ Files Message";
  const std::vector<std::string> wheel = {
      MessageEvent(xyz, "Submission successful"),
      MessageEvent(xyz, "Submission of current region successful."),
      MessageEvent(xyz,
                   "DATA CONSISTENT: The grid parameters entered are consistent with the number of files "
                   "selected in Align Profiles or INPUT PARAMETERS and data entry is complete."),
      MessageEvent(xyz,
                   "The Make XYZ parameters that you just entered will be used for this program run. "
                   "According to internal tracking, these are not the first XYZ parameters that have been "
                   "written to the input file. To overwrite the previous Make XYZ parameters, see "
                   "GPR_InputExample.doc in the c:\\GPR_Input directory."),
      MessageEvent(xyz, "Make XYZ Files is complete"),
      MessageEvent("Make MRK Files Message", "Make MRK Files is complete"),
  };
  ASSERT_GE(messages.size(), wheel.size() + 2) << run.out;
  EXPECT_EQ(std::vector<std::string>(messages.begin() + 1, messages.begin() + 1 + wheel.size()), wheel)
      << run.out;
  EXPECT_EQ(messages.back(), MessageEvent("Tomogrid Message", "Tomogrid is complete")) << run.out;
  EXPECT_EQ(run.out.find("Tomogrid Error"), std::string::npos) << run.out;

  EXPECT_EQ(ReadFileText(File(3, ".MRK")), "3\n1\n60\n119\n0\n");
  EXPECT_EQ(ReadFileText(File(3, ".XYZ")),
            "3\n0.0       1.0       0           \n5.0       1.0       0           \n"
            "10.0      1.0       0           \n");
  EXPECT_NE(ReadFileText(drives.Drive() / "file.INF"), "<missing>");
}

}  // namespace
}  // namespace karvel
