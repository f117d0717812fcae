// The whole workflow on the demo survey: `karvel-cli demo DIR` writes the
// profiles as they come off the radar unit (every other one walked
// backwards), and scripts/workflow.script takes them through Convert and
// Rename, Align Profiles, the navigation files and Tomogrid. The slices must
// come out as those of the same survey sliced directly, unreversed
// (`karvel-cli demo --sliced`).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_drives.h"
#include "support/transcript.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

using test::MessageEvent;
using test::ProgramRun;
using test::ReadFileText;
using test::TempDrives;

const fs::path kWorkflowScript = fs::path(KARVEL_SOURCE_DIR) / "scripts" / "workflow.script";
constexpr int kProfiles = 24;
constexpr int kSlices = 20;
constexpr size_t kScanBytes = 512 * 2;  // the demo's 512 16-bit samples
constexpr size_t kHeaderBytes = 1024;

std::string SliceName(int k) { return std::string("DEMO") + (k < 10 ? "0" : "") + std::to_string(k) + ".TXT"; }

// The scans of a one-channel DZT file's bytes in reverse order.
std::string ScansReversed(const std::string& dzt) {
  std::string reversed = dzt.substr(0, kHeaderBytes);
  for (size_t end = dzt.size(); end > kHeaderBytes; end -= kScanBytes) reversed += dzt.substr(end - kScanBytes, kScanBytes);
  return reversed;
}

class WorkflowTest : public ::testing::Test {
 protected:
  ProgramRun Cli(const std::vector<std::string>& args) {
    ProgramRun run = test::RunProgram(test::KarvelCliPath(), args);
    EXPECT_EQ(run.status, 0) << run.err << run.out;
    return run;
  }

  TempDrives temp;
  const fs::path unit = temp.Root() / "unit";
  const fs::path direct = temp.Root() / "direct";
};

TEST_F(WorkflowTest, TheProfilesOffTheUnitGiveTheSlicesOfTheUnreversedSurvey) {
  const ProgramRun demo = Cli({"demo", unit.string()});
  EXPECT_NE(demo.out.find("karvel --script scripts/workflow.script"), std::string::npos) << demo.out;
  const fs::path raw = unit / "drives" / "c" / "raw";
  for (int n = 1; n <= kProfiles; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "FILE____%03d.DZT", n);
    EXPECT_TRUE(fs::exists(raw / name)) << name;
  }

  const ProgramRun workflow =
      test::RunProgram(test::KarvelPath(), {"--script", kWorkflowScript.string()}, {},
                       {{"KARVEL_DRIVES", (unit / "drives").string()}});
  ASSERT_EQ(workflow.status, 0) << workflow.err << workflow.out;
  const std::vector<std::string> events = test::TranscriptEvents(workflow.out);
  for (const std::string& expected : {
           MessageEvent("Align Profiles Message", "All files have copied and renamed properly."),
           MessageEvent("Align Profiles Message", "Align Profiles completed without errors."),
           MessageEvent("Make XYZ Files Message", "Make XYZ Files is complete"),
           MessageEvent("Make MRK Files for Edit Message", "Mark files for edit are complete."),
           MessageEvent("Make MRK Files Message", "Make MRK Files is complete."),
           MessageEvent("Tomogrid Message", "Tomogrid is complete"),
       }) {
    EXPECT_NE(std::find(events.begin(), events.end(), expected), events.end()) << expected << "\n" << workflow.out;
  }
  EXPECT_EQ(events.back(), "EXIT 0");
  EXPECT_EQ(workflow.out.find("Error"), std::string::npos) << workflow.out;

  Cli({"demo", "--sliced", direct.string()});
  const fs::path aligned = direct / "drives" / "c" / "GPR_Data";
  // The even-numbered profiles were recorded walking the other way.
  EXPECT_EQ(ReadFileText(raw / "FILE____001.DZT"), ReadFileText(aligned / "FILE1.DZT"));
  EXPECT_EQ(ScansReversed(ReadFileText(raw / "FILE____002.DZT")), ReadFileText(aligned / "FILE2.DZT"));
  EXPECT_NE(ReadFileText(raw / "FILE____002.DZT"), ReadFileText(aligned / "FILE2.DZT"));

  const fs::path working = unit / "drives" / "c" / "GPR_working";
  for (int k = 1; k <= kSlices; ++k) {
    const std::string slice = ReadFileText(working / SliceName(k));
    ASSERT_NE(slice, "<missing>") << SliceName(k);
    EXPECT_EQ(slice, ReadFileText(aligned / SliceName(k))) << SliceName(k);
  }
}

}  // namespace
}  // namespace karvel
