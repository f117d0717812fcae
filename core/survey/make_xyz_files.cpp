/*
 * Writes one coordinate file per profile, region by region, then hands the layout on to the survey
 * record and, when asked, to the parameter file. The direction and unit marker are checked before
 * anything is changed. Each region's mark count goes into the grid before its files are written,
 * and HandOverLayout copies those counts, so it has to follow the loop. An early return inside the
 * loop skips the hand-over but keeps the files and grid counts made so far.
 */
#include "core/survey/make_xyz_files.h"

#include <algorithm>
#include <string>

#include "core/formats/nav/nav_file_writers.h"
#include "core/survey/layout_handover.h"
#include "core/survey/profile_files.h"
#include "platform/path.h"

namespace karvel {
namespace {

constexpr const char* kNoDirection = "You must select x- or y-profiling before running program.";
constexpr const char* kNoUnitMarker =
    "You must select values for the Number of Regions, the Unit Marker and Profile Spacing.";
constexpr const char* kComplete = "Make XYZ Files is complete";

std::string TooManyMarksMessage(int region) {
  return "The number of marks per profile of region " + std::to_string(region + 1) +
         " is too large. Correct its start and end locations or the unit marker.";
}

}  // namespace

WriteResult SaveXyzFile(const std::string& name, int profilingDirection, int32_t marks, float start,
                        float unitMarker, float across) {
  // Each position is worked out from j, not added up step by step, so rounding does not build up
  // along the profile: start 2, unit marker 0.5 and j = 3 give 3.5.
  return WriteXyzFile(name, kMakeXyzLineForm, marks, marks, [&](int32_t j) {
    return ProfilePoint(profilingDirection, static_cast<float>(j) * unitMarker + start, across);
  });
}

MakeXyzFilesStatus MakeXyzFiles(const XyzRunEntry& entry, RegionGrid& grid, SurveyParameters& survey,
                                Reporter& reporter, const ProgressFn& progress) {
  if (entry.profilingDirection != 0 && entry.profilingDirection != 1) {
    reporter.Message(kNoDirection, kMakeXyzMessageTitle);
    return MakeXyzFilesStatus::kNoDirection;
  }
  // The marks of a region are counted by dividing by the unit marker.
  if (entry.unitMarker == 0) {
    reporter.Message(kNoUnitMarker, kMakeXyzMessageTitle);
    return MakeXyzFilesStatus::kNoUnitMarker;
  }
  survey.profilingDirection = entry.profilingDirection;

  const float u = entry.unitMarker;
  const float s = entry.profileSeparation;
  // Runs on across regions, since it sets both the file number and the across position. With
  // regions of 2 and 3 profiles, first file 10 and separation 0.5, the second region begins at p =
  // 2: file 12, across 1.0.
  long long p = 0;
  const int regions = UsableRegionCount(grid.regionCount);
  long long files = 0;
  // A negative count adds nothing, just as the loop below writes nothing for it, so the total
  // matches the files to be written.
  for (int r = 0; r < regions; ++r) files += std::max<int32_t>(grid.profilesPerRegion[r], 0);
  for (int r = 0; r < regions; ++r) {
    const float start = grid.regionStart[r];
    const double span = static_cast<double>(grid.regionEnd[r]) - static_cast<double>(start);
    int32_t marks = 0;
    // The + 1 counts the mark at the start as well: 0 to 10 with a unit marker of 0.5 gives 10 /
    // 0.5 + 1 = 21.
    if (!MarksPerProfile(span / static_cast<double>(u) + 1, marks)) {
      reporter.Message(TooManyMarksMessage(r), kMakeXyzMessageTitle);
      return MakeXyzFilesStatus::kTooManyMarks;
    }
    grid.marksPerRegion[r] = marks;
    for (int32_t profile = 0; profile < grid.profilesPerRegion[r]; ++profile, ++p) {
      const std::string name =
          ProfileFileName(survey.dataDirectory, survey.firstFileNumber + p, ".XYZ");
      if (!KeepGoing(progress, p, files, name)) return MakeXyzFilesStatus::kCancelled;
      const float across = static_cast<float>(p) * s;
      const WriteResult written = SaveXyzFile(name, entry.profilingDirection, marks, start, u, across);
      if (written != WriteResult::kWritten) {
        reporter.Message(WriteFailureMessage(written, name), kMakeXyzMessageTitle);
        return MakeXyzFilesStatus::kFileNotWritten;
      }
    }
  }

  HandOverLayout(grid, survey);
  // When no parameter file is wanted the append is not called at all, so survey.xyzSectionWritten
  // keeps its value.
  if (entry.writeParameterFile &&
      !AppendLayoutSection(entry.profilingDirection, u, s, survey, reporter)) {
    return MakeXyzFilesStatus::kParameterFileNotWritten;
  }
  reporter.Message(kComplete, kMakeXyzMessageTitle);
  return MakeXyzFilesStatus::kComplete;
}

}  // namespace karvel
