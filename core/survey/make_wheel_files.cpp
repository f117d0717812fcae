#include "core/survey/make_wheel_files.h"

#include <vector>
#include <string>

#include "core/formats/checked_layout.h"
#include "core/formats/nav/nav_file_writers.h"
#include "core/survey/layout_handover.h"
#include "core/survey/profile_files.h"
#include "platform/files.h"
#include "platform/path.h"

namespace karvel {
namespace {

constexpr const char* kNoDirection = "You must select x- or y-profiling before running program.";
constexpr const char* kXyzComplete = "Make XYZ Files is complete";
constexpr const char* kMrkComplete = "Make MRK Files is complete";
constexpr int kPointsPerProfile = 3;
constexpr int kFirstTrace = 1;

std::string TooManyMarksMessage(int region) {
  return "The number of positions along the profiles of region " + std::to_string(region + 1) +
         " is too large. Correct its start and end locations.";
}

// The coordinate file of one profile: the count 3 and the points at the
// positions j = 0, (m - 1) / 2 and m - 1 of the region's m one-metre
// positions, each written once (a region shorter than 2 m has fewer).
WriteResult SaveWheelXyzFile(const std::string& name, int direction, int32_t marks, float start,
                             float end, float across) {
  std::vector<float> along;
  if (marks >= 1) along.push_back(start);
  // The middle trace lies halfway between the region's ends, wherever the
  // region lies relative to the origin.
  if (marks >= 3) along.push_back((end + start) / 2);
  if (marks >= 2) along.push_back(end);
  return WriteXyzFile(name, kWheelLineForm, kPointsPerProfile, static_cast<int32_t>(along.size()),
                      [&](int32_t i) { return ProfilePoint(direction, along[static_cast<size_t>(i)], across); });
}

// What the mark file needs from the profile's data file.
struct TraceFigures {
  long long traces = 0;
  int traceHeaderBytes = 0;
};

// Identifies the data file; on failure returns the message to show.
std::string IdentifyDataFile(const std::string& name, TraceFigures& figures) {
  GprFileInfo declared;
  const GprFileTypeStatus status = GetGprFileType(name.c_str(), &declared);
  if (status != kGprFileTypeExamined) {
    return "The data file " + name + " could not be identified, so no mark file was written for it.\n" +
           GetGprFileTypeMessage(status);
  }
  // The middle and last marks are traces the file really holds.
  const GprFileInfo info = CheckedLayout(declared, FileSize(name));
  if (info.file_type == FILE_UNKNOWN || info.file_type == FILE_NONE) {
    return "The data file " + name +
           " is not a recognised radar data file, so no mark file was written for it.";
  }
  if (info.num_traces < 1) {
    return "The data file " + name + " holds no traces, so no mark file was written for it.";
  }
  figures.traces = info.num_traces;
  figures.traceHeaderBytes = info.trace_hdr_bytes;
  return {};
}

// The mark file: the count 3, the first, middle and last trace, and the
// trace header size (which readers ignore).
WriteResult SaveWheelMrkFile(const std::string& name, const TraceFigures& figures) {
  return WriteMrkFile(name, {kPointsPerProfile, {kFirstTrace, (figures.traces + 1) / 2, figures.traces - 1},
                             figures.traceHeaderBytes});
}

}  // namespace

MakeWheelFilesStatus MakeWheelFiles(const WheelRunEntry& entry, RegionGrid& grid, SurveyParameters& survey,
                                    Reporter& reporter) {
  if (entry.profilingDirection != 0 && entry.profilingDirection != 1) {
    reporter.Message(kNoDirection, kMakeXyzMessageTitle);
    return MakeWheelFilesStatus::kNoDirection;
  }
  survey.profilingDirection = entry.profilingDirection;

  const float s = entry.profileSeparation;
  bool marksMissing = false;
  long long p = 0;
  const int regions = UsableRegionCount(grid.regionCount);
  for (int r = 0; r < regions; ++r) {
    const float start = grid.regionStart[r];
    const float end = grid.regionEnd[r];
    int32_t marks = 0;
    if (!MarksPerProfile(static_cast<double>(end) - static_cast<double>(start) + 1, marks)) {
      reporter.Message(TooManyMarksMessage(r), kMakeXyzMessageTitle);
      return MakeWheelFilesStatus::kTooManyMarks;
    }
    grid.marksPerRegion[r] = marks;
    for (int32_t profile = 0; profile < grid.profilesPerRegion[r]; ++profile, ++p) {
      const long long n = survey.firstFileNumber + p;
      const std::string xyz = ProfileFileName(survey.dataDirectory, n, ".XYZ");
      const float across = static_cast<float>(p) * s;
      WriteResult written = SaveWheelXyzFile(xyz, entry.profilingDirection, marks, start, end, across);
      if (written != WriteResult::kWritten) {
        reporter.Message(WriteFailureMessage(written, xyz), kMakeXyzMessageTitle);
        return MakeWheelFilesStatus::kFileNotWritten;
      }

      const std::string mrk = ProfileFileName(survey.dataDirectory, n, ".MRK");
      TraceFigures figures;
      const std::string problem =
          IdentifyDataFile(ProfileFileName(survey.dataDirectory, n, ".DZT"), figures);
      if (!problem.empty()) {
        // A mark file from an earlier Run would no longer match this one.
        DeleteFileNamed(mrk);
        reporter.Message(problem, kMakeMrkMessageTitle);
        marksMissing = true;
        continue;
      }
      written = SaveWheelMrkFile(mrk, figures);
      if (written != WriteResult::kWritten) {
        reporter.Message(WriteFailureMessage(written, mrk), kMakeMrkMessageTitle);
        return MakeWheelFilesStatus::kFileNotWritten;
      }
    }
  }

  HandOverLayout(grid, survey);
  if (!AppendLayoutSection(entry.profilingDirection, 1.0f, s, survey, reporter)) {
    return MakeWheelFilesStatus::kParameterFileNotWritten;
  }
  reporter.Message(kXyzComplete, kMakeXyzMessageTitle);
  if (marksMissing) return MakeWheelFilesStatus::kMarksMissing;
  reporter.Message(kMrkComplete, kMakeMrkMessageTitle);
  return MakeWheelFilesStatus::kComplete;
}

}  // namespace karvel
