// karvel-cli tells every refusal and failure the same way, whatever the
// command: the exit status of its kind and a first line on standard error
// "karvel-cli COMMAND: TEXT", with nothing written on standard output.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

using test::ProgramRun;

struct RefusalCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  // The first line of the standard error, or its beginning when the line
  // goes on with a folder the program resolved.
  std::string firstLine;
  bool wholeLine = true;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class CliRefusalLine : public testing::TestWithParam<RefusalCase> {};

TEST_P(CliRefusalLine, NamesTheCommandOnOneLineBesideItsExitStatus) {
  const RefusalCase& c = GetParam();
  test::TempDrives drives;
  std::ofstream("blocker") << "a file where a folder is wanted\n";

  const ProgramRun run = test::RunProgram(test::KarvelCliPath(), c.args);

  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_EQ(run.out, "");
  const std::string first = run.err.substr(0, run.err.find('\n'));
  if (c.wholeLine) {
    EXPECT_EQ(first, c.firstLine) << run.err;
  } else {
    EXPECT_EQ(first.rfind(c.firstLine, 0), 0u) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CliRefusalLine,
    testing::Values(
        RefusalCase{"VelocityWithoutMode", {"velocity"}, 2, "karvel-cli velocity: hyperbola or cmp is required"},
        RefusalCase{"NavWithoutSource", {"nav"}, 2, "karvel-cli nav: --from is required"},
        RefusalCase{"SliceJobMissing", {"slice", "none.job"}, 2, "karvel-cli slice: cannot read the job file none.job"},
        RefusalCase{"MosaicJobMissing", {"mosaic", "none.job", "tiles"}, 2,
                    "karvel-cli mosaic: cannot read the job file none.job"},
        RefusalCase{"ConvertChannelNotANumber", {"convert", "IN.DZT", "OUT.DZT", "--channel", "x"}, 2,
                    "karvel-cli convert: --channel takes a channel number from 1, not \"x\""},
        RefusalCase{"ExportSetMissing", {"export", "none.inf", "out", "--format", "gtiff"}, 3,
                    "karvel-cli export: none.inf: ", false},
        RefusalCase{"DemoFolderUnderAFile", {"demo", "--sliced", "blocker/demo"}, 1,
                    "karvel-cli demo: cannot make the folders in ", false}),
    [](const testing::TestParamInfo<RefusalCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace karvel
