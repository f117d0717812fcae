/*
 * Slices one synthetic survey twice, with straight-line navigation files and then with measured
 * positions, so that the two results can be compared. RunPositionsDemo drives the sequence:
 * prepare the drives folder, write the profiles, write the tracks, slice, derive navigation files
 * from the tracks, slice again. The SurveyDesign ties the steps together, since profiles and
 * tracks are both generated from it. A step that fails ends the run there, because the later steps
 * read what the earlier ones wrote.
 */
#include "tools/demo_positions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <system_error>

#include "core/positions/nav_from_positions.h"
#include "core/slice/job/slice_parameters.h"
#include "core/survey/grid_turn.h"
#include "core/survey/profile_files.h"
#include "core/slice/slice_run.h"
#include "platform/atomic_output.h"
#include "platform/path.h"
#include "tools/console_ui.h"
#include "tools/outcome_text.h"

namespace karvel::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDataFolder = "C:\\GPR_Data\\";
// Where the site's grid lies on the map, as the total station recorded it.
constexpr double kMapEast = 431250, kMapNorth = 5376500, kMapDegrees = 20;
constexpr size_t kScansPerFix = 10;

// Slices the survey into files named after `root`; false when it fails.
bool Slice(const SurveyDesign& design, SurveyParameters survey, const char* root) {
  // `survey` is a copy, so the file root set here does not reach the caller.
  survey.fileRoot = root;
  ConsoleUi ui;
  SliceSettings settings = DemoSliceSettings(design, survey);
  SliceRun run;
  if (GetParameters(settings, survey, run.job, ui) != GetParametersStatus::kSubmitted) return false;
  return RunSliceJob(run, ui) == SliceRunStatus::kComplete;
}

}  // namespace

SurveyDesign PositionsDemoDesign() {
  SurveyDesign design;
  design.odd_line_start_m = 1.25;
  design.bend_m = 0.3;
  return design;
}

std::string WriteDemoTracks(const SurveyDesign& design, const std::string& folder) {
  // The tracks run kMapDegrees counterclockwise from east.
  const GridTurn turn(-kMapDegrees);
  for (int p = 0; p < design.profiles; ++p) {
    // Replays the seeded walk that WriteSyntheticSurvey used, so trace k in the CSV is scan k of
    // the profile with the same file number.
    const ScanTrack track = SyntheticScanTrack(design, p);
    const std::string name = ProfileFileName(folder, design.first_file + p, ".CSV");
    AtomicOutput out(name, "w");
    if (!out.is_open()) return "cannot write " + name;
    std::fprintf(out.file(), "trace,easting,northing,elevation\n");
    const auto row = [&](size_t k) {
      const double x = track.x[k], y = track.y[k];
      const MapPoint at = turn.ToMap({kMapEast, kMapNorth}, x, y);
      std::fprintf(out.file(), "%zu,%.3f,%.3f,%.3f\n", k, at.east, at.north, 100 + 0.02 * x);
    };
    const size_t last = track.x.size() - 1;
    // Stops short of the last scan so that it is written only once: with 21 scans the loop writes
    // rows 0 and 10, and the call after it row 20.
    for (size_t k = 0; k < last; k += kScansPerFix) row(k);
    row(last);
    if (!out.Commit()) return "cannot write " + name;
  }
  return "";
}

int RunPositionsDemo(const std::string& dir) {
  std::error_code ec;
  const fs::path drives = fs::absolute(dir, ec) / "drives";
  fs::create_directories(drives / "c" / "GPR_OUTPUT", ec);
  if (ec) {
    return Tell("demo", "cannot make the folders in " + dir, kExitError);
  }
  ::setenv("KARVEL_DRIVES", drives.c_str(), 1);

  const SurveyDesign design = PositionsDemoDesign();
  SurveyParameters survey;
  survey.dataDirectory = kDataFolder;
  std::printf("Writing %d profiles of %g m, %g m apart; the odd-numbered lines start %g m further along and\n"
              "every line bows %g m to the side. Beside each: the region grid's MRK and XYZ files and a\n"
              "total-station track (CSV)...\n",
              design.profiles, design.length_m, design.separation_m, design.odd_line_start_m, design.bend_m);
  // Must precede the tracks because it creates the data folder; it also fills in the file numbers
  // used below.
  std::string failure = WriteSyntheticSurvey(design, survey);
  if (failure.empty()) failure = WriteDemoTracks(design, kDataFolder);
  if (!failure.empty()) {
    return Tell("demo", failure, kExitError);
  }
  // Both slicings cover the stretch every line runs over, whichever way it
  // is placed, so that no cell is left empty.
  survey.minAlongProfile = static_cast<float>(design.odd_line_start_m + 1);
  // Both limits are set after WriteSyntheticSurvey, which puts them at 0 and 20 m. Even lines run
  // from 0 to 20 m and odd ones from 1.25 to 21.25 m, so they share 1.25 to 20; the extra metre at
  // the start makes it 2.25 to 20.
  survey.maxAlongProfile = static_cast<float>(design.length_m);

  std::printf("Slicing with the region grid's navigation files (REGION01.TXT ..)...\n");
  if (!Slice(design, survey, "\\REGION")) return 1;

  std::printf("Navigation files from the tracks (karvel-cli nav --from csv %s 1 %d):\n",
              ResolvePath(kDataFolder).c_str(), survey.lastFileNumber);
  NavFromPositionsRequest request;
  request.format = TrackFormat::kCsv;
  request.dataDirectory = kDataFolder;
  request.firstFile = survey.firstFileNumber;
  request.lastFile = survey.lastFileNumber;
  const NavFromPositionsReport report = MakeNavFromPositions(request);
  for (const std::string& line : report.lines) std::printf("  %s\n", line.c_str());
  if (!report.complete()) return 1;

  std::printf("Slicing with the navigation files from the tracks (POSITIONS01.TXT ..)...\n");
  if (!Slice(design, survey, "\\POSITIONS")) return 1;
  // The wall top at 0.5 m and 0.1 m per ns lies at 10 ns; in 2 ns slices that is 10 / 2 + 1 = 6,
  // hence REGION06.TXT and POSITIONS06.TXT.
  std::printf("\nSlices: %s (the wall at %g ns: REGION%02d.TXT staggered, POSITIONS%02d.TXT straight)\n",
              ResolvePath(kDataFolder).c_str(), TwoWayTimeNs(design, BuriedFeatures::kWallTop),
              static_cast<int>(TwoWayTimeNs(design, BuriedFeatures::kWallTop) / 2) + 1,
              static_cast<int>(TwoWayTimeNs(design, BuriedFeatures::kWallTop) / 2) + 1);
  return 0;
}

}  // namespace karvel::cli
