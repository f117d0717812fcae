// The slice form driven through the real program with `karvel --script`:
// main menu, "Tomogrid", the fields, Submit Input and Run on a survey of two
// small profiles, checked down to every byte of the slice files, the INF
// file and the diagnostic log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/gpr_writers.h"
#include "support/run_program.h"
#include "support/temp_drives.h"
#include "support/transcript.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;
using test::MessageEvent;
using test::ProgramRun;
using test::ReadFileText;
using test::TempDrives;
using test::WriteFileText;

// Every "\n" as the CR LF the slice outputs end their lines with.
std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += "\r\n";
    else out += c;
  }
  return out;
}

// Two profiles along X at y = 0 and y = 1, nine traces each at x = 0, 0.5,
// ..., 4 m (marks at traces 0 and 8), four 16-bit samples 2 ns apart. Each
// sample row sums to zero amplitude over its file, so removing the mean
// trace changes nothing, and the squared means below come out whole:
//   columns at x = 0, 2, 4 with 1 m boxes take traces {0}, {3, 4}, {7, 8};
//   layers at 0 and 2 ns with 2 ns boxes take samples 0 and 1.
class SliceScriptTest : public ::testing::Test {
 protected:
  SliceScriptTest() {
    WriteProfile(1, 0, {{1024, 0, 0, 2048, 0, 0, 0, 512, -3584}, {512, 0, 0, 0, 0, 0, 0, 0, -512}});
    WriteProfile(2, 1, {{256, 0, 0, 0, 0, 0, 0, 0, -256}, {2048, 0, 0, -1024, -1024, 0, 0, 0, 0}});
  }

  // `rows[d][i]`: amplitude of sample d of trace i (samples 2 and 3 are 0).
  void WriteProfile(int number, int y, const std::vector<std::vector<int>>& rows) {
    test::DztFixture dzt;
    dzt.samples = 4;
    dzt.scans = 9;
    dzt.range_ns = 6;
    dzt.sample = [rows](int scan, int, int d) -> uint32_t {
      return static_cast<uint32_t>(32768 + (d < 2 ? rows[d][scan] : 0));
    };
    const std::string stem = "FILE" + std::to_string(number);
    test::WriteDztFixture(drives.Drive() / (stem + ".DZT"), dzt);
    WriteFileText(drives.Drive() / (stem + ".MRK"), "2\n0\n8\n");
    WriteFileText(drives.Drive() / (stem + ".XYZ"),
                  "2\n0 " + std::to_string(y) + " 0\n4 " + std::to_string(y) + " 0\n");
  }

  ProgramRun Run(const std::string& script) {
    return test::RunScriptFile(drives, script, {{"KARVEL_FIXED_BUILD", "Jul 15 2010|10:20:30"}});
  }

  std::string Read(const std::string& name) const { return ReadFileText(drives.Drive() / name); }

  TempDrives drives;
};

// Past the credits to the main menu, "Tomogrid", Run before any Submit Input,
// the volume typed in, Submit Input, Run, Return and Quit. The data
// directory is still empty at program start, so the files are those at the
// root of drive c.
constexpr const char* kScript =
    "click 1\n"
    "click 1022\n"
    "click 1008\n"
    "set 1026 0\n"
    "set 1033 4\n"
    "set 1036 3\n"
    "set 1039 1\n"
    "set 1027 0\n"
    "set 1034 1\n"
    "set 1037 2\n"
    "set 1040 1\n"
    "set 1032 0\n"
    "set 1035 4\n"
    "set 1038 2\n"
    "set 1041 0\n"
    "set 1046 0\n"
    "set 1056 grid\n"
    "set 1057 1\n"
    "set 1058 2\n"
    "click 1055\n"
    "click 1008\n"
    "click 2\n"
    "click 2\n";

TEST_F(SliceScriptTest, MainMenuTomogridSubmitAndRunWriteTheSlicesInfAndLog) {
  fs::create_directories(drives.Drive() / "GPR_OUTPUT");
  const ProgramRun run = Run(kScript);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(test::TranscriptEvents(run.out),
            (std::vector<std::string>{
                "OPEN CCreditsDlg \"\"",
                "CLOSE CCreditsDlg 1",
                "OPEN CMainMenuDlg \"Delvan\"",
                "OPEN CSliceDlg \"Tomogrid\"",
                MessageEvent("Tomogrid Message", "You must run Submit Input before running Tomogrid"),
                MessageEvent("Tomogrid Message", "\nGetParameters(): Input data submission and check successful.\n"),
                MessageEvent("Tomogrid Message", "Tomogrid is complete"),
                "CLOSE CSliceDlg 2",
                "CLOSE CMainMenuDlg 2",
                "EXIT 0",
            }))
      << run.out;

  // Layer 1 (sample 0) and layer 2 (sample 1): x, y and the squared mean / 8.
  EXPECT_EQ(Read("GRID01.TXT"), Crlf("\n"
                                     "      0.0000      0.0000 8\n"
                                     "      2.0000      0.0000 8\n"
                                     "      4.0000      0.0000 18\n"
                                     "      0.0000      1.0000 0.5\n"
                                     "      2.0000      1.0000 0\n"
                                     "      4.0000      1.0000 0.125\n"));
  EXPECT_EQ(Read("GRID02.TXT"), Crlf("\n"
                                     "      0.0000      0.0000 2\n"
                                     "      2.0000      0.0000 0\n"
                                     "      4.0000      0.0000 0.5\n"
                                     "      0.0000      1.0000 32\n"
                                     "      2.0000      1.0000 8\n"
                                     "      4.0000      1.0000 0\n"));
  EXPECT_EQ(Read("GRID03.TXT"), "<missing>");

  EXPECT_EQ(Read("grid.INF"),
            Crlf("\n"
                 "Tomogrid v. 1.10 (Latest Program Compile Date = Jul 15 2010 at 10:20:30):\n"
                 "Amplitude slices of a GPR survey volume, made by Karvel.\n"
                 "cmd_filename = \n"
                 "input data files [2]:\n"
                 "     \\FILE1.DZT     \\FILE2.DZT\n"
                 "out_directory            = \n"
                 "inf_outfilename          = \\GRID.INF\n"
                 "txt_outfilename template = \\GRID\n"
                 "pcx_outfilename template = \\GRID.PCX\n"
                 "Overwrite protection of output files is OFF\n"
                 "\n"
                 "TRANSFORMING PARAMETERS:\n"
                 "   X_first =      0.0000    Y_first =      0.0000     Z_first =      0.0000\n"
                 "    X_last =      4.0000     Y_last =      1.0000      Z_last =      4.0000\n"
                 " X_columns =      3          Y_rows =      2         Z_layers =      2\n"
                 "cell_Xsize =      2.0000 cell_Ysize =      1.0000  cell_Zsize =      2.0000\n"
                 " box_Xsize =      1.0000  box_Ysize =      1.0000   box_Zsize =      2.0000\n"
                 "Method for converting stacked trace in search box:\n"
                 "    SQUARE\n"
                 "Start time of first sample is 0 ns\n"
                 "No envelope was used.\n"
                 "Slices are horizontal planes perpendicular to the Z axis.\n"
                 "Number of slices (Z direction) = 2\n"
                 "Number of rows (Y direction) in each slice = 2\n"
                 "Number of columns (X direction) in each slice = 3\n"
                 "Original minimum amplitude value = 0\n"
                 "Original maximum amplitude value = 256\n"
                 "NOTE: amplitude values for text file have been divided by 8\n"
                 "\n"
                 "Z Slice:     FROM          TO\n"
                 "    1     -1.0000      1.0000\n"
                 "    2      1.0000      3.0000\n"
                 // The run's record: its identifier, each slice's size and CRC-32.
                 "\n"
                 "Run identifier = d092637f\n"
                 "Slice file =       177 6b52c2f1 GRID01.TXT\n"
                 "Slice file =       173 a48bcd74 GRID02.TXT\n"));

  // Profile 1 (y = 0) leaves row 1 empty, profile 2 (y = 1) row 0.
  EXPECT_EQ(Read("GPR_OUTPUT/output.txt"),
            Crlf("Search boxes without traces, per profile (columns and rows from 0):\n"
                 "col = 0, row = 1\n"
                 "stack_count = 0, x = 0, x1 = -0.5, x2 = 0.5, y = 1, y1 = 0.5, y2 = 1.5\n"
                 "col = 1, row = 1\n"
                 "stack_count = 0, x = 2, x1 = 1.5, x2 = 2.5, y = 1, y1 = 0.5, y2 = 1.5\n"
                 "col = 2, row = 1\n"
                 "stack_count = 0, x = 4, x1 = 3.5, x2 = 4.5, y = 1, y1 = 0.5, y2 = 1.5\n"
                 "col = 0, row = 0\n"
                 "stack_count = 0, x = 0, x1 = -0.5, x2 = 0.5, y = 0, y1 = -0.5, y2 = 0.5\n"
                 "col = 1, row = 0\n"
                 "stack_count = 0, x = 2, x1 = 1.5, x2 = 2.5, y = 0, y1 = -0.5, y2 = 0.5\n"
                 "col = 2, row = 0\n"
                 "stack_count = 0, x = 4, x1 = 3.5, x2 = 4.5, y = 0, y1 = -0.5, y2 = 0.5\n"));
}

TEST_F(SliceScriptTest, WithoutTheLogFolderTheRunCompletesAndWritesNoLog) {
  const ProgramRun run = Run(kScript);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  const std::vector<std::string> events = test::TranscriptEvents(run.out);
  EXPECT_NE(std::find(events.begin(), events.end(), MessageEvent("Tomogrid Message", "Tomogrid is complete")),
            events.end())
      << run.out;
  EXPECT_NE(Read("GRID02.TXT"), "<missing>");
  EXPECT_FALSE(fs::exists(drives.Drive() / "GPR_OUTPUT"));
}

TEST_F(SliceScriptTest, AMissingMarkFileEndsTheRunWithItsMessages) {
  fs::remove(drives.Drive() / "FILE2.MRK");
  const ProgramRun run = Run(kScript);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  const std::vector<std::string> events = test::TranscriptEvents(run.out);
  const std::vector<std::string> tail(events.end() - 6, events.end() - 3);
  EXPECT_EQ(tail, (std::vector<std::string>{
                      MessageEvent("Tomogrid Error", "\nGetMrkData() Error: Unable to open MRK file.\n"),
                      MessageEvent("Tomogrid Error", "\nGenerateSlices() ERROR: Problem getting MRK data.\n"),
                      MessageEvent("Tomogrid Message", "Tomogrid returned with errors."),
                  }))
      << run.out;
  EXPECT_EQ(Read("GRID01.TXT"), "<missing>");
  EXPECT_EQ(Read("grid.INF"), "<missing>");
}

// A file range of 30 million numbers over a survey of two files: Submit
// Input stops at the first data file that is not there, says so, and the
// job stays unsubmitted, so Run writes nothing.
TEST_F(SliceScriptTest, ARangeFarBeyondTheFilesIsRefusedAtTheFirstMissingFile) {
  std::string script = kScript;
  const std::string lastFile = "set 1058 2\n";
  script.replace(script.find(lastFile), lastFile.size(), "set 1058 30000000\n");
  const ProgramRun run = Run(script);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(test::TranscriptEvents(run.out),
            (std::vector<std::string>{
                "OPEN CCreditsDlg \"\"",
                "CLOSE CCreditsDlg 1",
                "OPEN CMainMenuDlg \"Delvan\"",
                "OPEN CSliceDlg \"Tomogrid\"",
                MessageEvent("Tomogrid Message", "You must run Submit Input before running Tomogrid"),
                MessageEvent("Tomogrid Message",
                             "\nGetParameters() ERROR: unable to open a data file from the input list.\n"),
                MessageEvent("Tomogrid Message", "You must run Submit Input before running Tomogrid"),
                "CLOSE CSliceDlg 2",
                "CLOSE CMainMenuDlg 2",
                "EXIT 0",
            }))
      << run.out;
  EXPECT_EQ(Read("GRID01.TXT"), "<missing>");
  EXPECT_EQ(Read("grid.INF"), "<missing>");
}

}  // namespace
}  // namespace karvel
