// karvel --screenshots DIR [INF]: a picture of every form at its default
// size, and of the slice viewer on a slice set.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/run_program.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

using test::RunProgram;
using test::TempDrives;
using test::WriteFileText;

const std::map<std::string, std::string> kOffscreen = {{"QT_QPA_PLATFORM", "offscreen"}};

// A set of two 3 x 2 slices as the slice run writes it, with the INF lines
// that describe the volume and the slices.
void WriteSliceSet(const TempDrives& drives) {
  const char* const slice =
      "\r\n      0.0000      0.0000 10\r\n      1.0000      0.0000 20\r\n      2.0000      0.0000 30\r\n"
      "      0.0000      1.0000 40\r\n      1.0000      1.0000 50\r\n      2.0000      1.0000 60.5\r\n";
  WriteFileText(drives.Drive() / "GPR_working" / "DEMO01.TXT", slice);
  WriteFileText(drives.Drive() / "GPR_working" / "DEMO02.TXT", slice);
  WriteFileText(drives.Drive() / "GPR_working" / "demo.INF",
                "\r\nTomogrid v. 1.10 (Latest Program Compile Date = Jul 15 2010 at 10:20:30):\r\n"
                "Amplitude slices.\r\n"
                "txt_outfilename template = C:\\GPR_WORKING\\DEMO\r\n"
                "\r\nTRANSFORMING PARAMETERS:\r\n"
                "   X_first =      0.0000    Y_first =      0.0000     Z_first =      2.0000\r\n"
                "    X_last =      2.0000     Y_last =      1.0000      Z_last =      6.0000\r\n"
                " X_columns =      3          Y_rows =      2         Z_layers =      2\r\n"
                "cell_Xsize =      1.0000 cell_Ysize =      1.0000  cell_Zsize =      2.0000\r\n"
                "Slices are horizontal planes perpendicular to the Z axis.\r\n"
                "Number of slices (Z direction) = 2\r\n"
                "Number of rows (Y direction) in each slice = 2\r\n"
                "Number of columns (X direction) in each slice = 3\r\n"
                "\r\nZ Slice:     FROM          TO\r\n"
                "    1      0.0000      4.0000\r\n"
                "    2      2.0000      6.0000\r\n");
}

TEST(Screenshots, WritesEveryFormAndTheViewerOnASliceSet) {
  TempDrives drives;
  WriteSliceSet(drives);
  const fs::path out = drives.Root() / "shots";
  const test::ProgramRun run =
      RunProgram(test::KarvelPath(), {"--screenshots", out.string(), "c:\\GPR_working\\demo.INF"}, {}, kOffscreen);
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* form : {"CAboutDlg", "CAlignProfilesDlg", "CBuildGridDlg", "CCreditsDlg", "CInputParametersDlg",
                           "CMainMenuDlg", "CMakeMedtDlg", "CMakeMrkDlg", "CMakeXyzDlg", "CNavFilesMenuDlg",
                           "CRenameConvertDlg", "CSliceDlg", "CSurveyMethodDlg", "CSurveyWheelDlg"})
    EXPECT_TRUE(test::IsPngFile(out / (std::string(form) + ".png"))) << form;
  EXPECT_TRUE(test::IsPngFile(out / "SliceViewer.png"));
  // Without OpenGL (offscreen) the 3-D view is pictured saying so.
  EXPECT_TRUE(test::IsPngFile(out / "VolumeView.png"));
}

TEST(Screenshots, FormsOnlyWithoutASliceSetAndRefusals) {
  TempDrives drives;
  const fs::path out = drives.Root() / "shots";
  EXPECT_EQ(RunProgram(test::KarvelPath(), {"--screenshots", out.string()}, {}, kOffscreen).status, 0);
  EXPECT_TRUE(test::IsPngFile(out / "CSliceDlg.png"));
  EXPECT_FALSE(fs::exists(out / "SliceViewer.png"));
  EXPECT_FALSE(fs::exists(out / "VolumeView.png"));

  EXPECT_EQ(RunProgram(test::KarvelPath(), {"--screenshots"}, {}, kOffscreen).status, 2);
  const test::ProgramRun missing =
      RunProgram(test::KarvelPath(), {"--screenshots", out.string(), "c:\\none.INF"}, {}, kOffscreen);
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("The INF file cannot be read."), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace karvel
