// karvel-cli slice and karvel-cli export: a slice job file run without the
// form, checked against the workflow's own Tomogrid run on the demo survey,
// and the exports of its slices.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

using test::ProgramRun;
using test::ReadFileText;
using test::TempDrives;
using test::WriteFileText;

// A file of scripts/ in the source tree. A compiler cache may name this
// file relative to the build folder (the parent of KARVEL_BIN_DIR).
fs::path ScriptsFile(const char* name) {
  // `__FILE__` is the path the compiler was given, so it can be absolute or relative; the next
  // step makes a relative one usable from whatever folder the test runs in.
  fs::path source = __FILE__;
  // The first `parent_path()` drops the program's name and leaves its folder, the second leaves
  // the build folder that the relative path starts from.
  if (source.is_relative()) source = fs::path(test::KarvelPath()).parent_path().parent_path() / source;
  // Three steps up drop the file name, then `e2e`, then `tests`, which leaves the source root.
  // Moving this file to another depth means changing the number of steps.
  return source.parent_path().parent_path().parent_path() / "scripts" / name;
}
// The INF file's heading carries the compile date, so both programs get the same fixed one;
// otherwise comparing DEMO.INF byte for byte would depend on when each was built.
const std::map<std::string, std::string> kFixedBuild = {{"KARVEL_FIXED_BUILD", "Jul 15 2010|10:20:30"}};

// Slice numbers have at least two digits: 5 gives DEMO05.TXT, 20 gives DEMO20.TXT.
std::string SliceName(int k) { return std::string("DEMO") + (k < 10 ? "0" : "") + std::to_string(k) + ".TXT"; }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each test gets a fresh temporary folder, and the fixture puts nothing in it: a test first makes
// the demo survey or creates the folders it needs under `drives`.
class SliceCommand : public ::testing::Test {
 protected:
  // `env` is taken by value, so adding the drives folder leaves `kFixedBuild` as it is. A caller
  // that passes its own map replaces the default and has to start from `kFixedBuild` to keep the
  // fixed date.
  ProgramRun Cli(const std::vector<std::string>& args, std::map<std::string, std::string> env = kFixedBuild) {
    env["KARVEL_DRIVES"] = drives.string();
    return test::RunProgram(test::KarvelCliPath(), args, {}, env);
  }

  // Must stay the first member: `drives` and `working` are initialised from it in order of
  // declaration.
  TempDrives temp;
  const fs::path drives = temp.Root() / "demo" / "drives";
  const fs::path working = drives / "c" / "GPR_working";
};

// The form's run comes first and sets the expected bytes; the command line then has to produce
// them again. The later exports all use the slice set left by that second run, so the order of the
// steps matters.
TEST_F(SliceCommand, AJobFileReproducesTheWorkflowsSlicesByteForByteAndExportsThem) {
  ASSERT_EQ(test::RunProgram(test::KarvelCliPath(), {"demo", (temp.Root() / "demo").string()}).status, 0);
  std::map<std::string, std::string> env = kFixedBuild;
  // `Cli()` starts karvel-cli, while the workflow script needs the program with the forms, so its
  // environment is put together here.
  env["KARVEL_DRIVES"] = drives.string();
  const ProgramRun workflow =
      test::RunProgram(test::KarvelPath(), {"--script", ScriptsFile("workflow.script").string()}, {}, env);
  ASSERT_EQ(workflow.status, 0) << workflow.err;
  std::map<std::string, std::string> byForm;
  // The whole set is kept in memory, twenty slices and the INF file, because the files themselves
  // are deleted below.
  for (int k = 1; k <= 20; ++k) byForm[SliceName(k)] = ReadFileText(working / SliceName(k));
  byForm["DEMO.INF"] = ReadFileText(working / "DEMO.INF");
  for (const auto& [name, bytes] : byForm) {
    // `ReadFileText` gives "<missing>" for a file that is not there. Without this check, a slice
    // that neither run wrote would compare as equal.
    ASSERT_NE(bytes, "<missing>") << name;
    // With the form's files gone, a match further down can come only from files the job wrote.
    fs::remove(working / name);
  }

  // The README's worked example: the workflow's Tomogrid values as a job file.
  const fs::path gis = temp.Root() / "gis";
  const ProgramRun run =
      Cli({"slice", ScriptsFile("demo.job").string(), "--export", "volume,png", "--out", gis.string()});
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  // The form's messages around a line per profile, first to last.
  EXPECT_TRUE(Contains(run.err, "Tomogrid Message: GetParameters(): Input data submission and check successful.\n"
                                "Sliced C:\\GPR_working\\\\FILE"))
      << run.err;
  // The demo survey has 24 profiles; checking the first and the last count shows that the progress
  // lines span the whole run.
  EXPECT_TRUE(Contains(run.err, ".DZT (1 of 24)\n")) << run.err;
  EXPECT_TRUE(Contains(run.err, ".DZT (24 of 24)\nTomogrid Message: Tomogrid is complete\n")) << run.err;
  for (const auto& [name, bytes] : byForm) EXPECT_EQ(ReadFileText(working / name), bytes) << name;

  EXPECT_TRUE(Contains(run.out, "Written:      " + (gis / "DEMO_volume.tif").string() + "\n")) << run.out;
  // The job gave no placement on a map, so the export reports that it has no coordinate system.
  EXPECT_TRUE(Contains(run.out, "no CRS")) << run.out;
  // One volume for the set, and for the PNG format an image with its world file per slice; the
  // first and last slice stand for the twenty.
  for (const char* name : {"DEMO_volume.tif", "DEMO01.png", "DEMO01.pgw", "DEMO20.png", "DEMO20.pgw"}) {
    EXPECT_TRUE(fs::exists(gis / name)) << name;
  }

  // Rows beyond the last profile stay empty: the run says so and its slices
  // are exported with those cells as NoData; that alone fails the run only
  // under --strict.
  WriteFileText(temp.Root() / "edge.job",
                "data_directory = C:\\GPR_working\\\nout_name = EDGE\nX_columns = 21\nY_last = 14\nY_rows = 15\n"
                "Z_last = 8\nZ_layers = 2\n");
  // Both passes expect the same messages and the same export, so the exit status is the one thing
  // `--strict` may change.
  for (const bool strict : {false, true}) {
    std::vector<std::string> args = {"slice", (temp.Root() / "edge.job").string(), "--export", "gtiff"};
    if (strict) args.push_back("--strict");
    // Removes the file of the pass before, so that the check below sees this pass's export. On the
    // first pass there is nothing to remove, which is no error.
    fs::remove(working / "EDGE02.tif");
    const ProgramRun edge = Cli(args);
    EXPECT_EQ(edge.status, strict ? 4 : 0) << edge.err;
    EXPECT_TRUE(Contains(edge.err, "Tomogrid Error: Volume cells were empty. See INF file.\n"
                                   "Tomogrid Message: Tomogrid returned with errors.\n"))
        << edge.err;
    EXPECT_TRUE(Contains(edge.err, " volume cells are empty (no trace near them); they are NoData in the exports.\n"))
        << edge.err;
    // Without `--out` the export lands beside the slices. It is expected under `--strict` too, so
    // status 4 does not mean that the files were held back.
    EXPECT_TRUE(fs::exists(working / "EDGE02.tif")) << edge.out;
  }

  // Placed on a map; then a slice file lost.
  const ProgramRun placed = Cli({"export", "c:\\gpr_working\\demo.inf", gis.string(), "--format", "gtiff", "--epsg",
                                 "32633", "--origin", "500000,5000000"});
  // The path is typed in lower case although the folder is GPR_working and the file DEMO.INF:
  // names on the emulated drive have to be found whatever their case.
  EXPECT_EQ(placed.status, 0) << placed.err;
  EXPECT_TRUE(Contains(placed.out, "DEMO01.tif .. DEMO20.tif (20 files)")) << placed.out;
  EXPECT_TRUE(Contains(placed.out, "EPSG:32633; the grid's (0, 0) at E 500000.000, N 5000000.000")) << placed.out;
  // The same placement from the grid file that navigation from positions writes.
  WriteFileText(temp.Root() / "GRID.txt",
                "# Survey grid\ncoordinate_system EPSG:32633 (WGS 84 / UTM zone 33N)\norigin_east 500000.0000\n"
                "origin_north 5000000.0000\nrotation_degrees -90.000000000\n");
  const ProgramRun gridded = Cli({"export", "c:\\gpr_working\\demo.inf", gis.string(), "--format", "gtiff", "--grid",
                                  (temp.Root() / "GRID.txt").string()});
  EXPECT_EQ(gridded.status, 0) << gridded.err;
  // The origin and EPSG code match the options above; the rotation comes from the grid file and is
  // reported with them.
  EXPECT_TRUE(Contains(gridded.out, "EPSG:32633; the grid's (0, 0) at E 500000.000, N 5000000.000, its X axis -90 "
                                    "degrees clockwise from east"))
      << gridded.out;
  // The INF file still lists twenty slices, so the export has to notice the one that is gone.
  fs::remove(working / "DEMO05.TXT");
  const ProgramRun lost = Cli({"export", "c:\\gpr_working\\demo.inf", gis.string(), "--format", "volume"});
  EXPECT_EQ(lost.status, 3);
  // Compared whole, not searched: this line must be all that standard error holds, with the path
  // as it was typed.
  EXPECT_EQ(lost.err, "karvel-cli export: c:\\gpr_working\\demo.inf: DEMO05.TXT is missing\n");
}

// Occurrences of `part` in `text`.
std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search resumes after the match, so overlapping occurrences count once. `part` must not be
  // empty, or the position would never advance.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// The log a job file asks for, on any number of threads: a line per profile
// by default, counting the boxes the full log lists; nothing with none. The
// slices are the same bytes whatever the log and the threads.
TEST_F(SliceCommand, TheLogAndTheThreadCountLeaveTheSlicesAsTheyAre) {
  // With `--sliced` the demo's data is ready for slicing in GPR_Data, so this test needs no
  // workflow run.
  ASSERT_EQ(test::RunProgram(test::KarvelCliPath(), {"demo", "--sliced", (temp.Root() / "demo").string()}).status, 0);
  const fs::path data = drives / "c" / "GPR_Data";
  const fs::path log = drives / "c" / "GPR_OUTPUT" / "output.txt";
  const std::string job =
      "data_directory = C:\\GPR_Data\\\nout_name = CLI\nfirst_file = 1\nlast_file = 24\n"
      "X_first = 0\nX_last = 20\nX_columns = 81\nbox_Xsize = 0.25\nY_first = 0\nY_last = 11.5\nY_rows = 47\n"
      "box_Ysize = 0.75\nZ_first = 0\nZ_last = 40\nZ_layers = 20\nbox_Zsize = 0\n";
  // Reads the set as it is on disk at the time of the call. The INF file is part of it, so neither
  // the log setting nor the thread count may show there.
  auto slices = [&] {
    std::map<std::string, std::string> files;
    for (int k = 1; k <= 20; ++k) {
      const std::string name = std::string("CLI") + (k < 10 ? "0" : "") + std::to_string(k) + ".TXT";
      files[name] = ReadFileText(data / name);
    }
    files["CLI.INF"] = ReadFileText(data / "CLI.INF");
    return files;
  };
  const fs::path jobFile = temp.Root() / "log.job";

  WriteFileText(jobFile, job);
  const ProgramRun summary = Cli({"slice", jobFile.string(), "--threads", "1"});
  ASSERT_EQ(summary.status, 0) << summary.err;
  const std::map<std::string, std::string> oneThread = slices();
  // Guards the comparisons below: two sets of missing files would be equal as well.
  ASSERT_NE(oneThread.at("CLI20.TXT"), "<missing>");
  const std::string summaryLog = ReadFileText(log);
  EXPECT_TRUE(summaryLog.starts_with("Search boxes without traces, per profile (columns and rows from 0):\r\n"))
      << summaryLog.substr(0, 200);
  // One heading and 24 profile lines make 25.
  EXPECT_EQ(CountOf(summaryLog, "\r\n"), 25u) << summaryLog;
  // 81 columns times 47 rows are 3807 search boxes for each profile.
  EXPECT_EQ(CountOf(summaryLog, " of 3807 search boxes without traces\r\n"), 24u) << summaryLog;
  EXPECT_TRUE(Contains(summaryLog, "\r\nC:\\GPR_Data\\\\FILE24.DZT: ")) << summaryLog;
  std::size_t emptyBoxes = 0;
  for (std::size_t at = summaryLog.find(".DZT: "); at != std::string::npos; at = summaryLog.find(".DZT: ", at + 1)) {
    // ".DZT: " is six characters long, so the number starts at `at + 6`; `stoul` stops at the
    // blank before "of". The sum is what the full log is held to.
    emptyBoxes += std::stoul(summaryLog.substr(at + 6));
  }

  WriteFileText(jobFile, job + "log = full\n");
  const ProgramRun full = Cli({"slice", jobFile.string(), "--threads", "3"});
  ASSERT_EQ(full.status, 0) << full.err;
  EXPECT_TRUE(slices() == oneThread) << "3 threads and the full log";
  const std::string fullLog = ReadFileText(log);
  EXPECT_TRUE(fullLog.starts_with("Search boxes without traces, per profile (columns and rows from 0):\r\ncol = "));
  // Each empty box takes one "col = " line and one "stack_count = 0" line in the full log, so both
  // counts must equal the sum from the summary.
  EXPECT_EQ(CountOf(fullLog, "col = "), emptyBoxes);
  EXPECT_EQ(CountOf(fullLog, "stack_count = 0, x = "), emptyBoxes);

  WriteFileText(jobFile, job + "log = none\n");
  std::map<std::string, std::string> env = kFixedBuild;
  // The thread count comes from the environment here, as the command line below has no
  // `--threads`.
  env["KARVEL_THREADS"] = "8";
  const ProgramRun none = Cli({"slice", jobFile.string()}, env);
  ASSERT_EQ(none.status, 0) << none.err;
  EXPECT_TRUE(slices() == oneThread) << "8 threads without a log";
  // With no log the run must not even empty the file, so the text of the full log before it is
  // still there.
  EXPECT_TRUE(ReadFileText(log) == fullLog) << "the earlier log is left as it was";

  // Just below the range, not a number, and just above the range.
  for (const char* refused : {"0", "many", "1025"}) {
    const ProgramRun run = Cli({"slice", jobFile.string(), "--threads", refused});
    EXPECT_EQ(run.status, 2) << refused;
    EXPECT_TRUE(Contains(run.err, "karvel-cli slice: --threads takes a count from 1 to 1024\n")) << run.err;
  }
}

// A job file, what the command ends with, and a line its standard error holds.
struct StatusCase {
  // Names the case in the trace of a failed check.
  const char* what;
  const char* job;
  int status;
  // A part of standard error, not the whole of it.
  const char* err;
};

const StatusCase kStatuses[] = {
    {"an unknown key", "data_directory = c:\\data\\\nX_frist = 0\n", 3, "line 2: unknown key \"X_frist\"\n"},
    {"a bad number", "data_directory = c:\\data\\\nZ_layers = many\n", 3,
     "line 2: Z_layers: \"many\" is not an integer\n"},
    {"no data directory", "X_first = 0\n", 3, "line 2: data_directory is missing"},
    {"parameters the checks refuse", "data_directory = c:\\data\\\n", 3,
     "Tomogrid Message: GetParameters() ERROR: X: Inappropriate values for first, last, or columns.\n"},
    {"a missing data file",
     "data_directory = c:\\data\\\nX_last = 2\nX_columns = 3\nY_last = 1\nY_rows = 2\nZ_last = 4\nZ_layers = 2\n"
     "first_file = 2\nlast_file = 2\n",
     3, "Tomogrid Message: GetParameters() ERROR: unable to open a data file from the input list.\n"},
    {"a run that fails",
     "data_directory = c:\\data\\\nX_last = 2\nX_columns = 3\nY_last = 1\nY_rows = 2\nZ_last = 4\nZ_layers = 2\n"
     "first_file = 1\nlast_file = 1\n",
     4, "Tomogrid Message: Tomogrid returned with errors.\n"},
};

TEST_F(SliceCommand, RefusedParametersAndAFailedRunEndWithTheirOwnStatus) {
  fs::create_directories(drives / "c" / "data");
  // A data file that opens but holds no radar data: submitted, then the run fails.
  WriteFileText(drives / "c" / "data" / "FILE1.DZT", "not radar data");
  for (const StatusCase& c : kStatuses) {
    SCOPED_TRACE(c.what);
    WriteFileText(temp.Root() / "job.txt", c.job);
    const ProgramRun run = Cli({"slice", (temp.Root() / "job.txt").string()});
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_TRUE(Contains(run.err, c.err)) << run.err;
  }
}

TEST_F(SliceCommand, CommandLinesThatCannotRunAreUsageErrors) {
  // None of the INF files named here exist, yet the expected status is 2 and not 3: the command
  // line is judged before the INF file is opened.
  const std::vector<std::vector<std::string>> lines = {
      {"slice"},
      {"slice", "missing.job"},
      {"slice", "job", "--rotation", "10"},
      {"export", "a.INF"},
      {"export", "a.INF", "out"},
      {"export", "a.INF", "out", "--format", "jpeg"},
      {"export", "a.INF", "out", "--format", "gtiff", "--origin", "500000"},
      {"export", "a.INF", "out", "--format", "gtiff", "--epsg", "-5"},
      {"export", "a.INF", "out", "--format", "gtiff", "--rotation"},
      {"export", "a.INF", "out", "--format", "gtiff", "--grid", "/no/such/GRID.txt"},
  };
  for (const auto& line : lines) {
    const ProgramRun run = Cli(line);
    EXPECT_EQ(run.status, 2) << line.back() << "\n" << run.err;
    // The message starts with the subcommand, the first word of each line.
    EXPECT_TRUE(Contains(run.err, "karvel-cli " + line[0] + ": ")) << run.err;
  }
  // A complete command line, so this time the INF file is looked for, and its absence ends with
  // status 3.
  const ProgramRun missing = Cli({"export", "c:\\none.INF", "out", "--format", "gtiff"});
  EXPECT_EQ(missing.status, 3);
  EXPECT_TRUE(Contains(missing.err, "cannot read the INF file")) << missing.err;
}

}  // namespace
}  // namespace karvel
