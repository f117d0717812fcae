// The slice engine's stages reach only back along the run: a file of one
// stage includes headers of its own stage and the stages before it, never a
// later one, so each stage's library links the one before it alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace karvel {
namespace {

// The stages in run order; a header directly in core/slice/ is the run
// itself, after every stage.
const std::vector<std::string> kStages = {"job", "input", "log", "stacking", "output"};
constexpr std::size_t kRun = 5;

// Stage of a path below core/slice/ ("input/spline.h"), or kRun.
std::size_t StageOf(const std::string& inSlice) {
  const auto slash = inSlice.find('/');
  if (slash == std::string::npos) return kRun;
  for (std::size_t s = 0; s < kStages.size(); ++s) {
    if (inSlice.compare(0, slash, kStages[s]) == 0 && slash == kStages[s].size()) return s;
  }
  return kRun + 1;  // a folder of no known stage
}

TEST(SliceStages, StageOfNamesTheFolder) {
  EXPECT_EQ(StageOf("job/slice_job.h"), 0u);
  EXPECT_EQ(StageOf("stacking/stacking.h"), 3u);
  EXPECT_EQ(StageOf("generate_slices.h"), kRun);
  EXPECT_EQ(StageOf("jobs/slice_job.h"), kRun + 1);
}

TEST(SliceStages, EveryStageIncludesOnlyItselfAndEarlierStages) {
  const std::filesystem::path slice = test::SourceRoot() / "core" / "slice";
  ASSERT_TRUE(std::filesystem::is_directory(slice)) << slice;
  const std::regex include(R"re(^\s*#\s*include\s*"core/slice/([^"]+)")re");
  std::size_t files = 0;
  for (std::size_t s = 0; s < kStages.size(); ++s) {
    if (!std::filesystem::is_directory(slice / kStages[s])) continue;
    for (const auto& entry : std::filesystem::directory_iterator(slice / kStages[s])) {
      ++files;
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::smatch found;
        if (!std::regex_search(line, found, include)) continue;
        EXPECT_LE(StageOf(found[1].str()), s)
            << entry.path().filename().string() << ":" << number << " of stage " << kStages[s] << " includes "
            << found[1].str();
      }
    }
  }
  EXPECT_GT(files, 0u) << "no stage folders under " << slice;
}

}  // namespace
}  // namespace karvel
