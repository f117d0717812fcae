// karvel-cli reverse, run as the real program: its output streams and its
// exit statuses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "formats/case_name.h"
#include "support/gpr_writers.h"
#include "support/run_program.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

using test::ProgramRun;

// Runs the reverse command of karvel-cli on small generated files and checks the exit status and
// what goes to each output stream. Two tests cover successful runs, one for DZT, which reports on
// the standard output, and one for SEG-Y, which reports on the standard error. The failures are
// rows of a table: each row writes its own input, gives the arguments, and names the status and
// the start of the error text, and one parameterised test runs them all.
TEST(ReverseCommand, ReversesADztFileAndReportsOnTheStandardOutput) {
  test::TempDrives drives;
  test::DztFixture dzt;
  dzt.scans = 100;
  test::WriteDztFixture(drives.Drive('c') / "DATA" / "FILE1.DZT", dzt);

  const ProgramRun run =
      test::RunProgram(test::KarvelCliPath(), {"reverse", "c:\\DATA\\FILE1.DZT", "c:\\DATA\\FILE2.DZT"}, {},
                       {{"KARVEL_FIXED_TIME", "2024-03-05 14:07:09"}});

  EXPECT_EQ(run.status, 0) << run.err;
  // The count is the fixture's 100 scans, so a lost or doubled scan would change this text.
  EXPECT_EQ(run.out,
            "TRACEFLIP: Reversing scan order ....\n"
            "TRACEFLIP: 100 trace chunks transferred to c:\\DATA\\FILE2.DZT\n");
  EXPECT_EQ(run.err, "");
  const ProgramRun info = test::RunProgram(test::KarvelCliPath(), {"info", "c:\\DATA\\FILE2.DZT"});
  // The result is read back with the info command, which shows that the file written is readable
  // and still holds 100 traces. The space after "dzt_status = 0" makes sure that the number ends
  // there.
  EXPECT_NE(info.out.find("num_traces = 100\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("dzt_status = 0 "), std::string::npos) << info.out;
}

TEST(ReverseCommand, SegyBoxesArePrintedOnTheStandardError) {
  test::TempDrives drives;
  test::SegyFixture segy;
  segy.traces = 20;
  test::WriteSegyFixture("LINE.SGY", segy);

  const ProgramRun run = test::RunProgram(test::KarvelCliPath(), {"reverse", "LINE.SGY", "OUT.SGY"});

  EXPECT_EQ(run.status, 0) << run.err;
  // For SEG-Y the standard output holds a single dot and nothing else, here for 20 traces.
  EXPECT_EQ(run.out, ".");
  // The "TraceFlip Error" title is no sign of failure here: both lines are progress reports and
  // the status is 0.
  EXPECT_EQ(run.err,
            "TraceFlip Error: TRACEFLIP: Reversing scan order \n"
            "TraceFlip Error: TRACEFLIP: 20 traces transferred to OUT.SGY\n");
}

// One row of the failure table. Rows with the same status, such as the two with 2, are told apart
// by the start of their error text.
struct StatusCase {
  const char* name;
  std::function<void()> make;  // writes the input files in the current folder
  // What follows the word "reverse" on the command line, so a row can also leave out an argument.
  std::vector<std::string> args;
  int status;
  const char* err;  // expected start of the standard error
};

// Writes IN.DZT from the default fixture. The setup function, if given, changes the fixture before
// the file is made; an empty one is skipped, since calling it would throw.
void WriteDzt(const std::function<void(test::DztFixture&)>& setup = nullptr) {
  test::DztFixture dzt;
  if (setup) setup(dzt);
  test::WriteDztFixture("IN.DZT", dzt);
}

class ReverseCommandStatus : public testing::TestWithParam<StatusCase> {};

// The order matters: the temporary drives come first, then the row's input files, which have
// relative names, and only then the program that reads them.
TEST_P(ReverseCommandStatus, ExitsWithTheReversalsStatus) {
  const StatusCase& c = GetParam();
  test::TempDrives drives;
  c.make();
  std::vector<std::string> args = {"reverse"};
  args.insert(args.end(), c.args.begin(), c.args.end());

  const ProgramRun run = test::RunProgram(test::KarvelCliPath(), args);

  EXPECT_EQ(run.status, c.status) << run.out << run.err;
  // Only the start is compared, so a row may leave out text that follows, as the truncated scan
  // row does after the file name.
  EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
}

// The row names contain spaces and hyphens, which GoogleTest doesn't accept in test names, so
// RowName supplies the names instead. It also needs them to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Failures, ReverseCommandStatus,
    testing::Values(
        StatusCase{"same input and output", [] { WriteDzt(); }, {"IN.DZT", "IN.DZT"}, 1,
                   "TraceFlip Error: TRACEFLIP: ERROR - Output filename must be different from input file name.\n"},
        StatusCase{"missing input", [] {}, {"NONE.DZT", "OUT.DZT"}, 2,
                   "TraceFlip Error: GetGprFileType() ERROR opening input GPR file: file or path name not found.\n"},
        StatusCase{"DZT output folder missing", [] { WriteDzt(); }, {"IN.DZT", "NONE/OUT.DZT"}, 5,
                   "TraceFlip Error: TRACEFLIP: ERROR - Unable to open output DZT file NONE/OUT.DZT\n"},
        StatusCase{"DZT header with a wrong checksum",
                   [] { WriteDzt([](test::DztFixture& f) { f.fix_checksum = false; }); }, {"IN.DZT", "OUT.DZT"}, 6,
                   "TraceFlip Error: ReadOneDztHeader() WARNING: Possible header corruption -- checksum is wrong.\n"},
        StatusCase{"SEG-Y output folder missing", [] { test::WriteSegyFixture("LINE.SGY", test::SegyFixture{}); },
                   {"LINE.SGY", "NONE/OUT.SGY"}, 7,
                   "TraceFlip Error: TRACEFLIP: ERROR - Unable to open output SGY file NONE/OUT.SGY\n"},
        StatusCase{"DZT file with a truncated last scan",
                   [] {
                     // Dropping one byte from a whole file leaves the header as it was and makes
                     // only the last scan too short.
                     test::Bytes bytes = test::DztFileBytes(test::DztFixture{});
                     bytes.pop_back();
                     test::WriteBytes("IN.DZT", bytes);
                   },
                   {"IN.DZT", "OUT.DZT"}, 10, "TraceFlip Error: TRACEFLIP: ERROR - The trace data of IN.DZT"},
        StatusCase{"unrecognised format", [] { test::WriteBytes("NOTES.TXT", test::Bytes(4000, 'x')); },
                   {"NOTES.TXT", "OUT.TXT"}, 99,
                   "TraceFlip Error: TRACEFLIP - ERROR: GPR file storage format is not recognized."},
        StatusCase{"one argument", [] {}, {"IN.DZT"}, 2, "usage: karvel-cli reverse IN OUT\n"}),
    test::RowName());

}  // namespace
}  // namespace karvel
