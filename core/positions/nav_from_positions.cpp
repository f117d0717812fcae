/*
 * Turns the recorded tracks of a run of profiles into mark and coordinate files that share one
 * survey grid. All tracks are read before anything is written, because the projection is chosen
 * from the first geographic track and a fitted grid needs every line at once. A second loop then
 * moves each profile into the grid, bounds it by its data file, thins it to control points and
 * writes it. A profile that fails is reported, counted and passed over, whereas a failed
 * projection ends the run. The grid text comes last.
 */
#include "core/positions/nav_from_positions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/formats/checked_layout.h"
#include "core/positions/control_points.h"
#include "core/positions/nav_file_writer.h"
#include "core/positions/projection.h"
#include "core/survey/profile_files.h"
#include "platform/atomic_output.h"
#include "platform/files.h"

namespace karvel {
namespace {

constexpr const char* kGridFileName = "GRID.txt";
// Farthest a control point may lie from the grid's origin, in metres, or
// its elevation from 0: the coordinate file keeps single-precision values,
// which resolve better than a centimetre up to here (a millimetre within
// 8 km); farther points would lose more, or not fit at all.
constexpr double kMaxGridMetres = 100000;

// The limit itself still passes. A NaN coordinate fails its comparison and so counts as outside.
bool WithinGrid(const PositionFix& point) {
  return std::fabs(point.x) <= kMaxGridMetres && std::fabs(point.y) <= kMaxGridMetres &&
         std::fabs(point.z) <= kMaxGridMetres;
}

// Keeps the file number beside the track: refused profiles leave gaps, so the index in the vector
// does not give the number.
struct ProfileTrack {
  long long fileNumber = 0;
  std::string source;
  Track track;
};

std::string FileLabel(long long fileNumber) { return ProfileFileName("", fileNumber, ""); }

// Projects the geographic tracks in place; fixes that cannot be projected
// are dropped and counted. Returns "" or why nothing could be projected.
std::string ProjectTracks(std::vector<ProfileTrack>& profiles, int epsg, std::string& coordinateSystem) {
  const ProfileTrack* first = nullptr;
  for (const ProfileTrack& profile : profiles) {
    if (profile.track.geographic) {
      first = &profile;
      break;
    }
  }
  // With no geographic track there is nothing to project, and the `epsg` argument is not looked
  // at.
  if (!first) {
    coordinateSystem = "as given in the position files";
    return "";
  }
  // Needs a first track with at least one fix. UtmEpsgCode takes latitude (y) before longitude
  // (x), the reverse of Forward: latitude 50, longitude 15 lies in zone 33 north and gives 32633.
  if (epsg == 0) epsg = UtmEpsgCode(first->track.fixes.front().y, first->track.fixes.front().x);
  const Projection projection(epsg);
  if (!projection.error().empty()) return projection.error();
  coordinateSystem = "EPSG:" + std::to_string(epsg) + " (" + projection.name() + ")";
  for (ProfileTrack& profile : profiles) {
    std::vector<PositionFix> projected;
    for (const PositionFix& fix : profile.track.fixes) {
      // Starts as a copy so that the trace number and elevation carry over; Forward replaces only
      // x and y.
      PositionFix metres = fix;
      if (projection.Forward(fix.x, fix.y, metres.x, metres.y)) projected.push_back(metres);
      else ++profile.track.skipped;
    }
    profile.track.fixes = std::move(projected);
    profile.track.geographic = false;
  }
  return "";
}

// Keeps the fixes at traces the profile's data file holds. Returns "" or why
// the profile cannot be placed.
std::string BoundByDataFile(const std::string& dataName, std::vector<PositionFix>& fixes, std::string& note) {
  // Without a data file this limit stands, so in practice no trace number is cut off and the note
  // tells the reader so.
  long long traces = std::numeric_limits<int32_t>::max();
  if (PathExists(dataName)) {
    GprFileInfo declared;
    const GprFileTypeStatus status = GetGprFileType(dataName.c_str(), &declared);
    if (status != kGprFileTypeExamined) return "its data file " + dataName + " cannot be read: " + GetGprFileTypeMessage(status);
    // The declared layout goes through CheckedLayout with the file's real size, and the trace
    // count is taken from that result, not from `declared`.
    const GprFileInfo info = CheckedLayout(declared, FileSize(dataName));
    if (info.file_type == FILE_NONE || info.file_type == FILE_UNKNOWN || info.num_traces < 1) {
      return "its data file " + dataName + " is not a radar data file with traces.";
    }
    traces = info.num_traces;
  } else {
    note = "; no data file " + dataName + " to check the trace numbers against";
  }
  const size_t before = fixes.size();
  // Traces count from 0: with 500 traces, a fix at 499 stays and one at 500 goes.
  std::erase_if(fixes, [&](const PositionFix& fix) { return fix.trace >= traces; });
  if (fixes.size() < before) {
    note += "; " + std::to_string(before - fixes.size()) + " fix(es) beyond the last trace (" +
            std::to_string(traces - 1) + ") left out";
  }
  // The slice run needs at least two traces after the first control point.
  if (!fixes.empty()) {
    // Searches for the lowest trace instead of trusting the front, so the fixes need not be in
    // order. With 500 traces a first trace of 497 passes, leaving 498 and 499 after it, and 498 is
    // refused. An empty list passes here; the caller's count of control points catches it.
    long long firstTrace = fixes.front().trace;
    for (const PositionFix& fix : fixes) firstTrace = std::min<long long>(firstTrace, fix.trace);
    if (firstTrace >= traces - 2) return "its fixes lie within the last two traces of " + dataName + ".";
  }
  return "";
}

}  // namespace

NavFromPositionsReport MakeNavFromPositions(const NavFromPositionsRequest& request) {
  NavFromPositionsReport report;
  // The subtraction is reached only once both numbers are known to be non-negative and in order,
  // so it cannot overflow. Files 1 to 100000 differ by 99999 and pass. The limit also keeps the
  // casts to int in `goOn` within range.
  if (request.firstFile < 0 || request.lastFile < request.firstFile ||
      request.lastFile - request.firstFile >= kMaxNavProfiles) {
    report.lines.push_back("The file numbers must run from FIRST to LAST, FIRST at least 0, at most " +
                           std::to_string(kMaxNavProfiles) + " files.");
    return report;
  }

  // Asked before each profile's track is read and again before its files
  // are written; false stops the run there.
  const auto goOn = [&](long long n, const std::string& file) {
    // Without a progress function the run always goes on. The position handed over counts from 0.
    return !request.progress || request.progress(static_cast<int>(n - request.firstFile),
                                                 static_cast<int>(request.lastFile - request.firstFile + 1), file);
  };
  std::vector<ProfileTrack> profiles;
  for (long long n = request.firstFile; n <= request.lastFile; ++n) {
    ProfileTrack profile{n, ProfileFileName(request.dataDirectory, n, TrackExtension(request.format)), {}};
    if (!goOn(n, profile.source)) {
      report.cancelled = true;
      return report;
    }
    if (std::string failure = ReadTrack(request.format, profile.source, profile.track); !failure.empty()) {
      report.lines.push_back(FileLabel(n) + ": refused. " + failure);
      ++report.refused;
      continue;
    }
    profiles.push_back(std::move(profile));
  }
  if (profiles.empty()) return report;
  // Has to come before the grid is fitted, since FitSurveyGrid works on metres, not degrees.
  if (std::string failure = ProjectTracks(profiles, request.epsg, report.coordinateSystem); !failure.empty()) {
    report.lines.push_back(failure);
    // One line stands for all profiles still in the run; those refused while reading are already
    // in the count, hence the addition.
    report.refused += static_cast<int>(profiles.size());
    return report;
  }

  if (request.grid) {
    report.grid = *request.grid;
  } else {
    std::vector<std::vector<PositionFix>> lines;
    for (const ProfileTrack& profile : profiles) lines.push_back(profile.track.fixes);
    report.grid = FitSurveyGrid(lines);
  }

  for (ProfileTrack& profile : profiles) {
    const long long n = profile.fileNumber;
    // Works on a copy, so that the report below can still give the number of fixes before bounding
    // and thinning.
    std::vector<PositionFix> fixes = profile.track.fixes;
    for (PositionFix& fix : fixes) {
      const GridPoint at = ToGrid(report.grid, fix.x, fix.y);
      fix.x = at.x, fix.y = at.y;
    }
    std::string note;
    std::string problem = BoundByDataFile(ProfileFileName(request.dataDirectory, n, ".DZT"), fixes, note);
    // Runs even when a problem is already known; the checks that follow test `problem` first, so
    // the earliest reason is the one reported.
    const std::vector<PositionFix> points = ChooseControlPoints(std::move(fixes), request.every);
    if (problem.empty() && points.size() < kMinTrackFixes) problem = "fewer than two fixes at distinct traces.";
    // Tested on grid coordinates, after the origin is taken off: a northing of several million
    // metres is fine as long as the origin lies near it.
    if (problem.empty() && !std::all_of(points.begin(), points.end(), WithinGrid)) {
      problem = "its positions lie more than " + std::to_string(static_cast<int>(kMaxGridMetres)) +
                " m from the grid's origin (or its elevations beyond that); check the origin or the coordinates.";
    }
    if (problem.empty()) {
      const std::string mrkName = ProfileFileName(request.dataDirectory, n, ".MRK");
      if (!goOn(n, mrkName)) {
        // Files of earlier profiles are already written at this point, and the return also passes
        // over the grid file.
        report.cancelled = true;
        return report;
      }
      problem = WriteNavFiles(mrkName, ProfileFileName(request.dataDirectory, n, ".XYZ"), points);
    }
    if (!problem.empty()) {
      report.lines.push_back(FileLabel(n) + ": refused, " + profile.source + ": " + problem);
      ++report.refused;
      continue;
    }
    report.lines.push_back(FileLabel(n) + ": " + std::to_string(points.size()) + " control points from " +
                           std::to_string(profile.track.fixes.size()) + " fixes (" +
                           std::to_string(profile.track.skipped) + " without a usable position" + note +
                           ") written to " + FileLabel(n) + ".MRK and " + FileLabel(n) + ".XYZ");
    ++report.written;
  }

  if (report.written > 0) {
    // The name is simply appended, so `dataDirectory` must end in a separator.
    const std::string gridName = request.dataDirectory + kGridFileName;
    AtomicOutput out(gridName, "w");
    const std::string text = SurveyGridText(report.grid, report.coordinateSystem);
    // The order matters: the text is put only into an open file, and Commit is reached only when
    // that succeeded.
    const bool saved = out.is_open() && std::fputs(text.c_str(), out.file()) >= 0 && out.Commit();
    if (saved) {
      report.lines.push_back("Survey grid (" + report.coordinateSystem + ") written to " + gridName);
    } else {
      report.lines.push_back("Unable to write file " + gridName + ".");
      // Counted as a refusal so that complete() turns false even when every profile was written.
      ++report.refused;
    }
  }
  return report;
}

}  // namespace karvel
