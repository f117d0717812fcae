// Tools, Navigation from Positions driven through the real program with
// `karvel --script`: the main menu's menu command, the form's fields, Run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_drives.h"
#include "support/transcript.h"

namespace karvel {
namespace {

using test::MessageEvent;
using test::ReadFileText;
using test::TempDrives;

TEST(NavPositionsScript, TheToolsMenuCommandOpensTheFormThatWritesTheFiles) {
  TempDrives drives;
  // The columns are separated by spaces here. The track keeps x at 5 and goes from y 7 to y 10, so
  // it is 3 m long and runs due north.
  test::WriteFileText(drives.Drive() / "survey" / "FILE4.CSV", "trace x y z\n0 5.0 7.0 1\n30 5.0 10.0 1\n");
  // The form is reached through the menu command, not through the script's "open", so the link
  // from menu to form is tested as well. The two final clicks on 2 close the form first and the
  // main menu after it.
  const test::ProgramRun run = test::RunScriptFile(drives,
                                                   "click 1\n"
                                                   "syscommand 32\n"
                                                   "click 1203\n"
                                                   "set 1210 c:\\survey\n"
                                                   "set 1211 4\n"
                                                   "set 1212 4\n"
                                                   "click 1230\n"
                                                   "click 2\n"
                                                   "click 2\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  // The full list of events is compared, so an unexpected extra message or form fails the test
  // even when the files come out right.
  EXPECT_EQ(test::TranscriptEvents(run.out),
            (std::vector<std::string>{
                "OPEN CCreditsDlg \"\"",
                "CLOSE CCreditsDlg 1",
                "OPEN CMainMenuDlg \"Delvan\"",
                "OPEN CNavPositionsDlg \"Navigation from Positions\"",
                MessageEvent("Navigation from Positions Message",
                             "Navigation files written for 1 profile(s); 0 refused. See the report."),
                "CLOSE CNavPositionsDlg 2",
                "CLOSE CMainMenuDlg 2",
                "EXIT 0",
            }))
      << run.out;
  // The line runs north: grid X along it from its first fix.
  EXPECT_EQ(ReadFileText(drives.Drive() / "survey" / "FILE4.MRK"), "2\n0\n30\n");
  // Grid X is the distance from the first fix: 7 - 7 = 0 and 10 - 7 = 3. The height of 1 passes
  // through unchanged.
  EXPECT_EQ(ReadFileText(drives.Drive() / "survey" / "FILE4.XYZ"),
            "2\n0.000   0.000   1         \n3.000   0.000   1         \n");
  // No rotation is given anywhere in the script. The -90 degrees come from the track's own
  // northward direction.
  EXPECT_NE(ReadFileText(drives.Drive() / "survey" / "GRID.txt").find("rotation_degrees -90.000000000"),
            std::string::npos);
}

}  // namespace
}  // namespace karvel
