// karvel-cli slice with a processing chain in the job file, on the demo's
// survey: the processed slices and the INF's record of the chain, and
// chains refused before any file is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_program.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

using test::ProgramRun;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class ProcessedSlice : public ::testing::Test {
 protected:
  void SetUp() override {
    const ProgramRun demo = test::RunProgram(test::KarvelCliPath(), {"demo", "--sliced", temp.Root().string()});
    ASSERT_EQ(demo.status, 0) << demo.err;
  }
  // Slices the demo's first six profiles into PROC01..PROC10.TXT with `processing`.
  ProgramRun Slice(const std::string& processing) {
    test::WriteFileText(temp.Root() / "job.txt",
                        "data_directory = C:\\GPR_Data\\\nout_name = PROC\nfirst_file = 1\nlast_file = 6\n"
                        "X_first = 0\nX_last = 20\nX_columns = 21\nY_first = 0\nY_last = 2.5\nY_rows = 6\n"
                        "Z_first = 0\nZ_last = 40\nZ_layers = 10\nprocessing = " +
                            processing + "\n");
    return test::RunProgram(test::KarvelCliPath(), {"slice", (temp.Root() / "job.txt").string()}, {},
                            {{"KARVEL_DRIVES", drives.string()}});
  }

  test::TempDrives temp;
  const fs::path drives = temp.Root() / "drives";
  const fs::path data = drives / "c" / "GPR_Data";
};

TEST_F(ProcessedSlice, TheChainRunsOnEveryProfileAndTheInfRecordsIt) {
  const ProgramRun run = Slice("dewow:window=5  bandpass:low=100,high=800 envelope equalise");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.err, "Tomogrid Message: Tomogrid is complete\n")) << run.err;
  for (int k = 1; k <= 10; ++k) {
    const std::string name = std::string("PROC") + (k < 10 ? "0" : "") + std::to_string(k) + ".TXT";
    EXPECT_NE(test::ReadFileText(data / name), "<missing>") << name;
  }
  const std::string inf = test::ReadFileText(data / "PROC.INF");
  EXPECT_TRUE(Contains(inf, "\r\nProcessing before slicing = dewow:window=5 bandpass:low=100,high=800 envelope "
                            "equalise\r\nProcessed amplitudes scaled by "))
      << inf;
  // The demo's own slices stay as they were.
  EXPECT_FALSE(Contains(test::ReadFileText(data / "DEMO.INF"), "Processing"));
}

TEST_F(ProcessedSlice, ChainsAreRefusedBeforeAnyFileIsWritten) {
  const ProgramRun bad = Slice("dewow:window=5 bandpass:low=300,high=100");
  EXPECT_EQ(bad.status, 3);
  EXPECT_TRUE(Contains(bad.err, "line 14: processing: bandpass: high must be above low, below the Nyquist frequency, "
                                "not \"100\""))
      << bad.err;
  // 60 ns over 512 samples: the Nyquist frequency is about 4258 MHz.
  const ProgramRun unfit = Slice("bandpass:low=100,high=5000");
  EXPECT_EQ(unfit.status, 4);
  EXPECT_TRUE(Contains(unfit.err, "bandpass: high=5000 MHz must be below the Nyquist frequency of this profile"))
      << unfit.err;
  EXPECT_FALSE(fs::exists(data / "PROC.INF"));
  EXPECT_FALSE(fs::exists(data / "PROC01.TXT"));
}

}  // namespace
}  // namespace karvel
