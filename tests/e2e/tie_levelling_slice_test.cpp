// karvel-cli slice with processing = equalise:ties=yes on a survey of
// crossing lines: the fitted gains in the run's summary and the INF file,
// and a survey without crossings refused before any file is written.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/crossing_survey.h"
#include "support/run_program.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

using test::ProgramRun;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class TieLevellingSlice : public ::testing::Test {
 protected:
  // Runs the slice command on files 1 to `files`, so a caller picks which lines of the survey take
  // part without changing what is on disk. The job names its data as C:\GPR_Data\, and
  // KARVEL_DRIVES points the program at the temporary drives, where `data` is that same directory.
  ProgramRun Slice(int files) {
    test::WriteFileText(temp.Root() / "job.txt",
                        "data_directory = C:\\GPR_Data\\\nout_name = TIES\nfirst_file = 1\nlast_file = " +
                            std::to_string(files) +
                            "\nX_first = 0\nX_last = 8\nX_columns = 9\nY_first = 0\nY_last = 8\nY_rows = 9\n"
                            "box_Xsize = 2.5\nbox_Ysize = 2.5\nZ_first = 0\nZ_last = 30\nZ_layers = 2\n"
                            "background_text = FALSE\nlog = none\nprocessing = equalise:ties=yes\n");
    return test::RunProgram(test::KarvelCliPath(), {"slice", (temp.Root() / "job.txt").string()}, {},
                            {{"KARVEL_DRIVES", drives.string()}});
  }

  // Members are initialised in the order declared, so `temp` has to stay ahead of `drives`, and
  // `drives` ahead of `data`.
  test::TempDrives temp;
  const fs::path drives = temp.Root() / "drives";
  const fs::path data = drives / "c" / "GPR_Data";
};

TEST_F(TieLevellingSlice, TheFittedGainsAreInTheSummaryAndTheInf) {
  const std::vector<double> drift = {1.0, 1.6, 0.7, 1.3, 0.8, 1.2, 0.6, 1.5};
  fs::create_directories(data);
  test::WriteCrossingSurvey(data, drift);
  const ProgramRun run = Slice(8);
  ASSERT_EQ(run.status, 0) << run.err;
  // Boxes of 2.5 m reach a line from every cell; the tie levelling keeps to
  // the 1 m cells.
  EXPECT_TRUE(Contains(run.err, "Tomogrid Message: Tomogrid is complete\n")) << run.err;
  EXPECT_FALSE(Contains(run.err, "clipped")) << run.err;
  // Four lines along X crossing four along Y give 4 x 4 = 16 cells, and 4 crossings for each line.
  EXPECT_TRUE(Contains(run.err, "Tomogrid Message: Tie levelling of crossing lines: 16 cells reached by lines of both directions; "
                                "gain of each line:\n"))
      << run.err;
  for (int line = 1; line <= 8; ++line) {
    const std::string direction = line <= 4 ? "along X" : "along Y";
    EXPECT_TRUE(Contains(run.err, "FILE" + std::to_string(line) + ".DZT (" + direction + ", 4 crossings): "))
        << run.err;
  }

  const std::string inf = test::ReadFileText(data / "TIES.INF");
  const std::string head = "\r\nProcessing before slicing = equalise:ties=yes\r\nProcessed amplitudes scaled by ";
  ASSERT_TRUE(Contains(inf, head)) << inf;
  const std::string label = "\r\nTie-levelling gains, file by file =";
  const std::size_t at = inf.find(label);
  ASSERT_NE(at, std::string::npos) << inf;
  // The label begins with its own line break, so the search for the end of the line starts at `at
  // + 2`; from `at` it would find that break again. What is left is just the list of numbers.
  std::istringstream values(inf.substr(at + label.size(), inf.find("\r\n", at + 2) - at - label.size()));
  std::vector<double> gains;
  for (double gain; values >> gain;) gains.push_back(gain);
  ASSERT_EQ(gains.size(), drift.size()) << inf;
  double logMean = 0;
  for (double k : drift) logMean += std::log(k) / static_cast<double>(drift.size());
  for (std::size_t i = 0; i < drift.size(); ++i) EXPECT_NEAR(gains[i] * drift[i] / std::exp(logMean), 1.0, 0.02) << i;
  EXPECT_NE(test::ReadFileText(data / "TIES01.TXT"), "<missing>");
}

TEST_F(TieLevellingSlice, LinesOfOneDirectionAreRefusedBeforeAnyFileIsWritten) {
  fs::create_directories(data);
  // Only the lines along X of a crossing survey.
  test::WriteCrossingSurvey(data, std::vector<double>(8, 1.0));
  // All eight files are on disk, but last_file = 4 keeps the lines along Y out of the job.
  const ProgramRun run = Slice(4);
  EXPECT_NE(run.status, 0);
  EXPECT_TRUE(Contains(run.err, "GenerateSlices() ERROR: processing equalise: ties=yes needs lines running along X "
                                "and lines running along Y, and all the lines of this survey run one way"))
      << run.err;
  // The INF file and the first slice stand for the run's output: neither may exist after the
  // refusal.
  EXPECT_FALSE(fs::exists(data / "TIES.INF"));
  EXPECT_FALSE(fs::exists(data / "TIES01.TXT"));
}

}  // namespace
}  // namespace karvel
