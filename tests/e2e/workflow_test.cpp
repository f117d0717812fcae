// The whole workflow on the demo survey: `karvel-cli demo DIR` writes the
// profiles as a current radar unit records them (32-bit samples after an
// extended header, marks in DZX files, every other profile walked
// backwards), and scripts/workflow.script takes them through Rename and
// Convert, Align Profiles, the navigation files and Tomogrid. The slices
// must come out as those of the same survey sliced directly, unreversed
// (`karvel-cli demo --sliced`), to the converter's scale: the demo's 16-bit
// amplitudes sit in the upper halves of the 32-bit samples, and the
// converter brings each file's largest amplitude into the upper half of the
// 16-bit range, which doubles the demo's (its largest lie between 2^13 and
// 2^14). The slices hold squared amplitudes, so they come out four times
// as large.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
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

fs::path WorkflowScript() { return test::SourceRoot() / "scripts" / "workflow.script"; }
constexpr int kProfiles = 24;
constexpr int kSlices = 20;
constexpr size_t kSamples = 512;  // per scan in the demo
constexpr size_t kScanBytes = kSamples * 2;
constexpr size_t kHeaderBytes = 1024;
constexpr double kSliceScale = 4;  // amplitudes doubled, squared in the slices
// Slice values are written to 1/8; a cell's mean may round either way.
constexpr double kSliceTolerance = 0.5;

std::string SliceName(int k) { return std::string("DEMO") + (k < 10 ? "0" : "") + std::to_string(k) + ".TXT"; }

uint16_t SampleAt(const std::string& dzt, size_t scan, size_t sample) {
  const size_t at = kHeaderBytes + scan * kScanBytes + 2 * sample;
  return static_cast<uint16_t>(static_cast<uint8_t>(dzt[at]) | (static_cast<uint8_t>(dzt[at + 1]) << 8));
}

// Checks that the converted profile holds the directly written one's scans
// (in reverse order when walked backwards), amplitudes doubled from sample 2
// on, and the same marks in sample 1.
void ExpectConvertedProfile(const std::string& converted, const std::string& direct, bool reversed, int n) {
  ASSERT_EQ(converted.size(), direct.size()) << "profile " << n;
  const size_t scans = (direct.size() - kHeaderBytes) / kScanBytes;
  for (size_t k = 0; k < scans; ++k) {
    const size_t from = reversed ? scans - 1 - k : k;
    EXPECT_EQ(SampleAt(converted, k, 1), SampleAt(direct, from, 1)) << "mark word, profile " << n << " scan " << k;
    for (size_t d = 2; d < kSamples; ++d) {
      const int expected = 32768 + 2 * (SampleAt(direct, from, d) - 32768);
      ASSERT_EQ(SampleAt(converted, k, d), expected) << "profile " << n << " scan " << k << " sample " << d;
    }
  }
}

// The "x y value" rows of a slice file.
std::vector<std::vector<double>> SliceRows(const std::string& text) {
  std::vector<std::vector<double>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::vector<double> row;
    for (double value; fields >> value;) row.push_back(value);
    if (row.size() == 3) rows.push_back(row);
  }
  return rows;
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
    EXPECT_TRUE(fs::exists((raw / name).replace_extension(".DZX"))) << name;
  }

  const ProgramRun workflow =
      test::RunProgram(test::KarvelPath(), {"--script", WorkflowScript().string()}, {},
                       {{"KARVEL_DRIVES", (unit / "drives").string()}});
  ASSERT_EQ(workflow.status, 0) << workflow.err << workflow.out;
  const std::vector<std::string> events = test::TranscriptEvents(workflow.out);
  for (const std::string& expected : {
           MessageEvent("Align Profiles Message", "All files should be converted and renamed successfully."),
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

  const std::string log = ReadFileText(unit / "drives" / "c" / "GPR_Data" / "converter.log");
  EXPECT_NE(log.find("24 of 24 files converted."), std::string::npos) << log;

  Cli({"demo", "--sliced", direct.string()});
  const fs::path aligned = direct / "drives" / "c" / "GPR_Data";
  const fs::path converted = unit / "drives" / "c" / "GPR_Data";
  // The even-numbered profiles were recorded walking the other way.
  ExpectConvertedProfile(ReadFileText(converted / "file101.dzt"), ReadFileText(aligned / "FILE1.DZT"), false, 1);
  ExpectConvertedProfile(ReadFileText(converted / "file102.dzt"), ReadFileText(aligned / "FILE2.DZT"), true, 2);

  const fs::path working = unit / "drives" / "c" / "GPR_working";
  for (int k = 1; k <= kSlices; ++k) {
    const std::vector<std::vector<double>> slice = SliceRows(ReadFileText(working / SliceName(k)));
    const std::vector<std::vector<double>> expected = SliceRows(ReadFileText(aligned / SliceName(k)));
    ASSERT_EQ(slice.size(), expected.size()) << SliceName(k);
    ASSERT_FALSE(slice.empty()) << SliceName(k);
    for (size_t i = 0; i < slice.size(); ++i) {
      ASSERT_EQ(slice[i][0], expected[i][0]) << SliceName(k) << " row " << i;
      ASSERT_EQ(slice[i][1], expected[i][1]) << SliceName(k) << " row " << i;
      ASSERT_NEAR(slice[i][2], kSliceScale * expected[i][2], kSliceTolerance) << SliceName(k) << " row " << i;
    }
  }
}

}  // namespace
}  // namespace karvel
