/*
 * Checks the text files that a finished amplitude volume is turned into: numbered slice files from
 * SaveTomogridData, the run report from SaveTomogridInfo, and both as one set from SaveSliceSet.
 * Tests start from SmallRun, whose cells hold known numbers, change a few fields, call a writer
 * and compare what is then found in the drive's out folder. The fixture supplies that folder and a
 * fixed build stamp, so whole files can be compared byte for byte. The later tests fill the disk,
 * name a folder that does not exist or plant temporaries of other processes, to check that older
 * outputs survive a failed write and that a live process's file is left alone.
 */
#include "core/slice/output/slice_outputs.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/full_disk.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

// Every "\n" of `text` as the CR LF the program's text files end lines with.
std::string Crlf(const std::string& text) {
  // The input must hold bare "\n" only: a "\r\n" passed in would come out as "\r\r\n".
  std::string out;
  for (char c : text) {
    if (c == '\n') out += "\r\n";
    else out += c;
  }
  return out;
}

// A volume of 3 columns, 2 rows and 4 layers, cells numbered 1..24 in
// [column][row][layer] order and multiplied by 8, so a slice line shows the
// cell's number; cell (1, 0, 2) is empty.
SliceRun SmallRun() {
  SliceRun run;
  run.job.num_files = 2;
  run.job.data_infilenames = {"c:\\F1.DZT", "c:\\F2.DZT"};
  run.job.inf_outfilename = "c:\\out\\grid.INF";
  run.job.txt_outfilename = "c:\\out\\grid";
  run.job.pcx_outfilename = "c:\\out\\grid.PCX";
  // Here the first and last values are cell centres, so the spacing is the extent over one less
  // than the count: (2 - 0) / (3 - 1) = 1.
  run.job.X_first = 0, run.job.X_last = 2, run.job.X_columns = 3, run.job.cell_Xsize = 1, run.job.box_Xsize = 0.5;
  run.job.Y_first = 0, run.job.Y_last = 1, run.job.Y_rows = 2, run.job.cell_Ysize = 1, run.job.box_Ysize = 1.5;
  // Z divides differently from X and Y: (10 - 2) / 4 layers = 2, which puts the centres at 2, 4, 6
  // and 8 and none at Z_last. The box of 4 is twice the spacing, so neighbouring slices overlap.
  run.job.Z_first = 2, run.job.Z_last = 10, run.job.Z_layers = 4, run.job.cell_Zsize = 2, run.job.box_Zsize = 4;
  run.job.start_time = -1;
  run.job.amp_method = 2;
  run.job.slice_dir = 2;
  // The report prints these two as given and does not search the volume for them: the cells set
  // below only reach 8 * 24 = 192, yet the INF test expects 65535.
  run.results.min_amp = 8;
  run.results.max_amp = 65535;
  run.volume.resize(24);
  run.cell_info.resize(24, CellInfo{1, 1});
  for (std::size_t i = 0; i < 24; ++i) run.volume[i] = static_cast<uint16_t>(8 * (i + 1));
  // CellIndex works from the counts in the job, so they must be set before this line. With 2 rows
  // of 4 layers to a column, cell (1, 0, 2) is 1 * 8 + 0 * 4 + 2 = index 10, the cell numbered 11.
  run.cell_info[CellIndex(run.job, 1, 0, 2)] = CellInfo{0, 0};
  // Kept in step with cell_info by hand; the writer takes the count from here.
  run.results.num_empty_cells = 1;
  return run;
}

// The first `count` lines of a text with CR LF line ends.
std::string Head(const std::string& text, int count) {
  // `end` is the offset just past the last line end found. If the text has fewer lines than asked
  // for it becomes npos, the loop stops, and substr then returns the whole text; a count of 0
  // gives an empty string.
  std::size_t end = 0;
  for (int i = 0; i < count && end != std::string::npos; ++i) {
    end = text.find("\r\n", end);
    if (end != std::string::npos) end += 2;
  }
  return text.substr(0, end);
}

// Job paths under c:\out are expected in Drive() / "out". Read returns "<missing>" for a file that
// is not there, which is how the tests tell an absent file from an empty one.
class SliceOutputs : public ::testing::Test {
 protected:
  // The report's second line carries the program's build date and time, which would differ from
  // build to build. The fixed value, date and time split by "|", appears there as "Jul 15 2010 at
  // 10:20:30".
  void SetUp() override {
    ::setenv("KARVEL_FIXED_BUILD", "Jul 15 2010|10:20:30", 1);
    std::filesystem::create_directories(drives_.Drive() / "out");
  }
  // The environment belongs to the whole process, so the value is removed again before other tests
  // run.
  void TearDown() override { ::unsetenv("KARVEL_FIXED_BUILD"); }
  std::string Read(const std::string& name) { return test::ReadFileText(drives_.Drive() / "out" / name); }

  test::TempDrives drives_;
};

// A slice file starts with an empty line, then has one line per cell: X, Y and the amplitude
// divided by 8. Cell (1, 1, 0), for example, is 1 + 8 + 4 = 13, listed at X 1 and Y 1.
TEST_F(SliceOutputs, HorizontalSlicesListRowsThenColumnsWithXFastest) {
  SliceRun run = SmallRun();
  ASSERT_EQ(SaveTomogridData(run), SaveSlicesStatus::kSaved);
  // Layer 1 (k = 0): cells (c, r, 0) hold 8 * (1 + 8c + 4r).
  EXPECT_EQ(Read("GRID01.TXT"), Crlf("\n"
                                     "      0.0000      0.0000 1\n"
                                     "      1.0000      0.0000 9\n"
                                     "      2.0000      0.0000 17\n"
                                     "      0.0000      1.0000 5\n"
                                     "      1.0000      1.0000 13\n"
                                     "      2.0000      1.0000 21\n"));
  // Four layers make exactly four files, numbered from 1.
  EXPECT_NE(Read("GRID04.TXT"), "<missing>");
  EXPECT_EQ(Read("GRID05.TXT"), "<missing>");
}

TEST_F(SliceOutputs, VerticalSlicesListLayersThenTheOtherAxis) {
  SliceRun run = SmallRun();
  run.job.slice_dir = 0;
  // A value that 8 does not divide, put in the last layer, shows how each direction prints
  // fractions: 65535 / 8 = 8191.875.
  run.volume[CellIndex(run.job, 2, 1, 3)] = 65535;
  ASSERT_EQ(SaveTomogridData(run), SaveSlicesStatus::kSaved);
  const std::string column3 = Read("GRID03.TXT");
  // Column 3 is c = 2. Z comes first on the line and Y varies fastest: at Z 2 the cells are 1 + 16
  // = 17 for row 0 and 17 + 4 = 21 for row 1.
  EXPECT_EQ(Head(column3, 3), Crlf("\n"
                                                  "      2.0000      0.0000 17\n"
                                                  "      2.0000      1.0000 21\n"));
  // Layer index 3 lies at Z = 2 + 3 * 2 = 8. Slices across X keep six significant digits, so
  // 8191.875 is printed as 8191.88.
  EXPECT_NE(column3.find("     8.0000      1.0000 8191.88\r\n"), std::string::npos);
  EXPECT_EQ(Read("GRID04.TXT"), "<missing>");

  run.job.slice_dir = 1;
  ASSERT_EQ(SaveTomogridData(run), SaveSlicesStatus::kSaved);
  const std::string row2 = Read("GRID02.TXT");
  // Row 2 is r = 1, whose first cell is 1 + 4 = 5. Slices across Y print the amplitude as a padded
  // whole number, unlike the other two directions.
  EXPECT_EQ(Head(row2, 2), Crlf("\n      2.0000      0.0000      5\n"));
  // The fraction is cut off, not rounded: 8191.875 gives 8191, where rounding would give 8192.
  EXPECT_NE(row2.find("     8.0000      2.0000   8191\r\n"), std::string::npos);
}

TEST_F(SliceOutputs, SliceNumbersHaveAtLeastTwoDigitsAndNamesAreUpperCased) {
  SliceRun run = SmallRun();
  run.job.Z_layers = 100;
  // The volume has to grow with the layer count, since the writer reads 3 * 2 * 100 cells;
  // SmallRun made only 24.
  run.volume.assign(3 * 2 * 100, 0);
  run.job.txt_outfilename = "c:\\out\\Mixed";
  ASSERT_EQ(SaveTomogridData(run), SaveSlicesStatus::kSaved);
  // Two digits are a minimum, not a fixed width: slice 9 becomes 09 while slice 100 keeps all
  // three digits.
  EXPECT_NE(Read("MIXED09.TXT"), "<missing>");
  EXPECT_NE(Read("MIXED100.TXT"), "<missing>");
}

TEST_F(SliceOutputs, NoTemplateWritesNothingAndAMissingFolderIsCode1) {
  SliceRun run = SmallRun();
  // An empty template counts as success, so a caller cannot tell from kSaved alone that slice
  // files exist.
  run.job.txt_outfilename.clear();
  EXPECT_EQ(SaveTomogridData(run), SaveSlicesStatus::kSaved);
  run.job.txt_outfilename = "c:\\nowhere\\grid";
  EXPECT_EQ(SaveTomogridData(run), SaveSlicesStatus::kTxtNotOpened);
  run.job.inf_outfilename = "c:\\nowhere\\grid.INF";
  EXPECT_EQ(SaveTomogridInfo(run), SaveInfStatus::kNotOpened);
  EXPECT_STREQ(Message(SaveSlicesStatus::kTxtNotOpened), "SaveTomogridData() ERROR: Unable to open output TXT file.");
  EXPECT_STREQ(Message(SaveInfStatus::kNotOpened), "SaveTomogridInfo() ERROR: Unable to open output TXT file.");
}

TEST_F(SliceOutputs, InfFileRecordsTheRunLineByLine) {
  SliceRun run = SmallRun();
  ASSERT_EQ(SaveTomogridInfo(run), SaveInfStatus::kSaved);
  // The report shows its own name in upper case, but the file on disk keeps the spelling given in
  // the job, grid.INF. Slice extents are centre plus or minus half the box: layer 1 is 2 - 2 = 0
  // to 2 + 2 = 4. Empty cells are listed counting from 1, so cell (1, 0, 2) appears as 2, 1, 3.
  EXPECT_EQ(Read("grid.INF"),
            Crlf("\n"
                 "Tomogrid v. 1.10 (Latest Program Compile Date = Jul 15 2010 at 10:20:30):\n"
                 "Amplitude slices of a GPR survey volume, made by Karvel.\n"
                 "cmd_filename = \n"
                 "input data files [2]:\n"
                 "      c:\\F1.DZT      c:\\F2.DZT\n"
                 "out_directory            = \n"
                 "inf_outfilename          = C:\\OUT\\GRID.INF\n"
                 "txt_outfilename template = C:\\OUT\\GRID\n"
                 "pcx_outfilename template = C:\\OUT\\GRID.PCX\n"
                 "Overwrite protection of output files is OFF\n"
                 "\n"
                 "TRANSFORMING PARAMETERS:\n"
                 "   X_first =      0.0000    Y_first =      0.0000     Z_first =      2.0000\n"
                 "    X_last =      2.0000     Y_last =      1.0000      Z_last =     10.0000\n"
                 " X_columns =      3          Y_rows =      2         Z_layers =      4\n"
                 "cell_Xsize =      1.0000 cell_Ysize =      1.0000  cell_Zsize =      2.0000\n"
                 " box_Xsize =      0.5000  box_Ysize =      1.5000   box_Zsize =      4.0000\n"
                 "Method for converting stacked trace in search box:\n"
                 "    SQUARE\n"
                 "Start time of first sample is -1 ns\n"
                 "No envelope was used.\n"
                 "Slices are horizontal planes perpendicular to the Z axis.\n"
                 "Number of slices (Z direction) = 4\n"
                 "Number of rows (Y direction) in each slice = 2\n"
                 "Number of columns (X direction) in each slice = 3\n"
                 "Original minimum amplitude value = 8\n"
                 "Original maximum amplitude value = 65535\n"
                 "NOTE: amplitude values for text file have been divided by 8\n"
                 "\n"
                 "Z Slice:     FROM          TO\n"
                 "    1      0.0000      4.0000\n"
                 "    2      2.0000      6.0000\n"
                 "    3      4.0000      8.0000\n"
                 "    4      6.0000     10.0000\n"
                 "\n"
                 "1 volume cells were empty:\n"
                 "Column(X)   Row(Y) Layer(Z)\n"
                 "       2         1         3\n"));
  // The job's output names are upper case now; the input names are not.
  EXPECT_EQ(run.job.txt_outfilename, "C:\\OUT\\GRID");
  EXPECT_EQ(run.job.data_infilenames[0], "c:\\F1.DZT");
}

TEST_F(SliceOutputs, InfNameListBreaksAfterEveryFifthNameAndOptionsShowTheirNotes) {
  SliceRun run = SmallRun();
  run.job.data_infilenames.clear();
  for (int i = 1; i <= 12; ++i) run.job.data_infilenames.push_back("F" + std::to_string(i));
  // num_files is held apart from the name list and must match its length.
  run.job.num_files = 12;
  run.job.expand = 1;
  run.job.envelope = 1;
  run.job.amp_method = 4;
  run.job.slice_dir = 1;
  // cell_info still marks cell (1, 0, 2) as empty, so this shows that the count decides whether
  // the list of empty cells is written.
  run.results.num_empty_cells = 0;
  ASSERT_EQ(SaveTomogridInfo(run), SaveInfStatus::kSaved);
  const std::string inf = Read("grid.INF");
  // Names are right-aligned in 15 characters, here 13 spaces and "F1". Twelve names therefore fill
  // lines of 5, 5 and 2.
  const std::string five = "             F1             F2             F3             F4             F5\r\n";
  EXPECT_NE(inf.find("input data files [12]:\r\n" + five), std::string::npos);
  EXPECT_NE(inf.find("            F11            F12\r\nout_directory"), std::string::npos);
  EXPECT_NE(inf.find("    INSTANTANEOUS POWER\r\n"), std::string::npos);
  EXPECT_NE(inf.find("Values from ENVELOPE connecting positive peaks was saved.\r\n"), std::string::npos);
  EXPECT_NE(inf.find("NOTE: amplitude values above were expanded to range from 0 to 65535\r\n"), std::string::npos);
  EXPECT_NE(inf.find("Slices are vertical planes perpendicular to the Y axis.\r\n"
                     "Number of slices (Y direction) = 2\r\n"
                     "Number of rows (Z direction) in each slice = 4\r\n"
                     "Number of columns (X direction) in each slice = 3\r\n"),
            std::string::npos);
  // No empty cells: the file ends with the slice extents.
  const std::string tail = "\r\nY Slice:     FROM          TO\r\n    1     -0.7500      0.7500\r\n"
                           "    2      0.2500      1.7500\r\n";
  // The extents may start below zero: row 1 is centred on 0 with a box of 1.5, giving -0.75 to
  // 0.75. Comparing the very end of the text proves that nothing follows them.
  EXPECT_EQ(inf.substr(inf.size() - tail.size()), tail);
}

TEST_F(SliceOutputs, FiveNamesLeaveAnEmptyLineAfterTheList) {
  SliceRun run = SmallRun();
  run.job.data_infilenames = {"A", "B", "C", "D", "E"};
  run.job.num_files = 5;
  ASSERT_EQ(SaveTomogridInfo(run), SaveInfStatus::kSaved);
  // The fifth name already ends its line, and the line end that closes the list comes on top of
  // it, hence the empty line.
  EXPECT_NE(Read("grid.INF").find("              E\r\n\r\nout_directory"), std::string::npos);
}

}  // namespace
}  // namespace karvel

namespace karvel {
namespace {

// Writes that fail for want of space (a full disk) are reported by the
// writer's "problem saving" code, never as success; the file being written
// is not left behind cut short, and an older file of the same name stays
// as it was.
TEST_F(SliceOutputs, WritesIntoAFullDiskAreReportedAndLeaveOlderFilesUntouched) {
  // The older files are written after the disk is set up and before it is filled, so that they lie
  // on it whole when the writers run out of space.
  test::FullDisk disk(drives_.Drive() / "out");
  test::WriteFileText(drives_.Drive() / "out" / "grid.INF", "older INF\n");
  test::WriteFileText(drives_.Drive() / "out" / "GRID01.TXT", "older slice\n");
  disk.Fill();
  SliceRun run = SmallRun();

  EXPECT_EQ(SaveTomogridInfo(run), SaveInfStatus::kNotSaved) << disk.How();
  EXPECT_STREQ(Message(SaveInfStatus::kNotSaved), "SaveTomogridData() ERROR: Problem saving TXT data.");
  EXPECT_EQ(SaveTomogridData(run), SaveSlicesStatus::kTxtNotSaved) << disk.How();

  EXPECT_EQ(Read("grid.INF"), "older INF\n");
  EXPECT_EQ(Read("GRID01.TXT"), "older slice\n");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(drives_.Drive() / "out"))
    names.push_back(entry.path().filename().string());
  // Directory order is unspecified, so the names are sorted; upper case sorts before lower case,
  // which puts GRID01.TXT ahead of grid.INF.
  std::sort(names.begin(), names.end());
  names.erase(std::remove(names.begin(), names.end(), "filler"), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"GRID01.TXT", "grid.INF"}));  // no temporary file left
}

}  // namespace
}  // namespace karvel

namespace karvel {
namespace {

// The folder's entries other than the full disk's filler, sorted.
std::vector<std::string> Entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename() != "filler") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A set replaced whole or not at all: a run whose slices or INF cannot all
// be written leaves the older set exactly as it was and nothing else.
TEST_F(SliceOutputs, ASetThatCannotBeWrittenWholeLeavesTheOlderSetAsItWas) {
  const std::filesystem::path out = drives_.Drive() / "out";
  // GRID03.TXT and GRID04.TXT are left out on purpose: a new run makes four slices, so any slice
  // moved into place too early would show up as an extra entry.
  const std::vector<std::string> older = {"GRID01.TXT", "GRID02.TXT", "grid.INF"};
  auto writeOlder = [&] {
    for (const std::string& name : older) test::WriteFileText(out / name, "older\n");
  };
  auto expectOlder = [&] {
    EXPECT_EQ(Entries(out), older);
    for (const std::string& name : older) EXPECT_EQ(Read(name), "older\n") << name;
  };
  {
    SCOPED_TRACE("the disk fills after a slice or two");
    test::FullDisk disk(out);
    writeOlder();
    // Leaves some room, so that the failure comes part of the way through the set and not at the
    // first byte.
    disk.Fill(8192);
    SliceRun run = SmallRun();
    const SliceSetSaved saved = SaveSliceSet(run);
    EXPECT_EQ(saved.data, SaveSlicesStatus::kTxtNotSaved) << disk.How();
    expectOlder();
  }
  {
    SCOPED_TRACE("the INF cannot be made: no slice is moved into place");
    writeOlder();
    SliceRun run = SmallRun();
    run.job.inf_outfilename = "c:\\nowhere\\grid.INF";
    const SliceSetSaved saved = SaveSliceSet(run);
    // kSaved here means only that the slices were written in full. They wait under temporary names
    // until the INF is written too, so a caller must check both statuses before treating the set
    // as replaced.
    EXPECT_EQ(saved.data, SaveSlicesStatus::kSaved);
    EXPECT_EQ(saved.info, SaveInfStatus::kNotOpened);
    expectOlder();
  }
}

TEST_F(SliceOutputs, TemporariesOfAKilledRunAreRemovedBeforeTheSetIsWritten) {
  const std::filesystem::path out = drives_.Drive() / "out";
  // A process that has ended: its id is free.
  const pid_t child = ::fork();
  // _exit skips the exit handlers and stream flushing that the child would otherwise repeat from
  // its copy of the test program.
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  // Until it is waited for, an ended child still holds its process id and would look alive, so it
  // must be reaped before its id can stand for a dead run.
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string stale = ".GRID03.TXT.karvel-" + std::to_string(child) + "-Ab12Cd";
  // The parent of the test process is still running, so its id marks a temporary that belongs to
  // someone else and must stay, even though this run writes the same GRID04.TXT.
  const std::string live = ".GRID04.TXT.karvel-" + std::to_string(::getppid()) + "-Ab12Cd";
  test::WriteFileText(out / stale, "half a slice");
  test::WriteFileText(out / live, "another run's slice");
  SliceRun run = SmallRun();
  const SliceSetSaved saved = SaveSliceSet(run);
  EXPECT_EQ(saved.data, SaveSlicesStatus::kSaved);
  EXPECT_EQ(saved.info, SaveInfStatus::kSaved);
  EXPECT_EQ(saved.removedTemporaries, std::vector<std::string>{stale});
  // The dot sorts before the letters, so the surviving temporary comes first.
  EXPECT_EQ(Entries(out), (std::vector<std::string>{live, "GRID01.TXT", "GRID02.TXT", "GRID03.TXT", "GRID04.TXT",
                                                    "grid.INF"}));
}

}  // namespace
}  // namespace karvel
