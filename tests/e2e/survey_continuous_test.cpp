// A continuous-method survey driven through the real program with
// `karvel --script FILE`: the grid entered in Make XYZ Files, the marks
// searched and listed, the listings turned into mark files, and the survey
// then sliced by the slice form without errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "support/dzt_mark_fixtures.h"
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

// Three profiles of 10 m with a mark every metre: eleven marks each, eleven
// scans apart, the first at scan 5.
class SurveyContinuousTest : public test::DriveCSurvey {
 protected:
  SurveyContinuousTest() {
    std::set<int> marks;
    for (int k = 0; k < 11; ++k) marks.insert(5 + 11 * k);
    for (int n = 1; n <= 3; ++n) {
      test::DztFixture fixture = test::MarkedDzt(16, 120, marks, 1, 512);
      test::WriteDztFixture(File(n, ".DZT"), fixture);
    }
  }
};

// Past the credits, then the file set and layout typed in Input Parameters.
constexpr const char* kInputParameters =
    "click 1\n"
    "open CInputParametersDlg\n"
    "set 1003 c:\\GPR_working\n"
    "set 1027 file\n"
    "set 1061 1\n"
    "set 1063 3\n"
    "click 1011\n"
    "set 1026 0.5\n"
    "set 1020 10\n"
    "click 1008\n"
    "click 2\n";

constexpr const char* kMakeXyz =
    "open CMakeXyzDlg\n"
    "click 1011\n"
    "set 1015 1\n"
    "set 1026 0.5\n"
    "click 1016\n"
    "set 1020 10\n"
    "set 1021 3\n"
    "click 1017\n"
    "click 1010\n"
    "click 2\n";

constexpr const char* kMakeMedt =
    "open CMakeMedtDlg\n"
    "click 1010\n"
    "click 2\n";

constexpr const char* kMakeMrk =
    "open CMakeMrkDlg\n"
    "click 1010\n"
    "click 2\n";

// Slices from 0 to 40 ns in four layers over the defaults of the X/Y grid.
constexpr const char* kSlice =
    "open CSliceDlg\n"
    "set 1046 0\n"
    "set 1035 40\n"
    "set 1038 4\n"
    "click 1055\n"
    "click 1008\n"
    "click 2\n";

TEST_F(SurveyContinuousTest, NavigationFilesAreMadeAndTheSurveySlicesWithoutErrors) {
  const ProgramRun run =
      Run(std::string(kInputParameters) + kMakeXyz + kMakeMedt + kMakeMrk + kSlice + "click 2\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(TranscriptLines(run.out).back(), "EXIT 0");

  const std::vector<std::string> messages = TranscriptMessages(run.out);
  const std::string xyz = "Make XYZ Files Message";
  const std::vector<std::string> navigation = {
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
      MessageEvent("Make MRK Files for Edit Message", "Mark files for edit are complete."),
      MessageEvent("Make MRK Files Message", "Make MRK Files is complete."),
  };
  ASSERT_GE(messages.size(), navigation.size() + 2) << run.out;
  EXPECT_EQ(std::vector<std::string>(messages.begin() + 1, messages.begin() + 1 + navigation.size()),
            navigation)
      << run.out;
  EXPECT_EQ(messages.back(), MessageEvent("Tomogrid Message", "Tomogrid is complete")) << run.out;
  EXPECT_EQ(run.out.find("Tomogrid Error"), std::string::npos) << run.out;

  EXPECT_EQ(ReadFileText(File(3, ".MRK")), "11\n5\n16\n27\n38\n49\n60\n71\n82\n93\n104\n115\n");
  const std::string coordinates = ReadFileText(File(3, ".XYZ"));
  EXPECT_EQ(coordinates.substr(0, 30), "11\n0.000   1.000   0         \n");
  EXPECT_NE(ReadFileText(File(2, ".MEDT")).find("  11                115                11\nEND_FILE\n"),
            std::string::npos);
  EXPECT_NE(ReadFileText(drives.Drive() / "file.INF"), "<missing>");
}

}  // namespace
}  // namespace karvel
