/*
 * Matches the numbered profiles of a folder with the trace numbers and coordinates of their marks,
 * then finds the trace nearest to a point. ReadProfileLines admits only tracks whose lists are
 * equally long, and FindNearestTrace relies on this when it uses one index for all three.
 */
#include "core/profileview/profile_lines.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <system_error>

#include "core/formats/nav/nav_file_readers.h"
#include "platform/path.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;

// n of a file named FILEn.DZT in any case, or -1.
int ProfileNumber(const std::string& name) {
  std::string upper = name;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  // The shortest name that fits, FILE1.DZT, has 9 characters.
  if (upper.size() < 9 || upper.rfind("FILE", 0) != 0 || upper.substr(upper.size() - 4) != ".DZT") return -1;
  const std::string digits = upper.substr(4, upper.size() - 8);
  // At most six digits, so stoi cannot overflow an int.
  if (digits.empty() || digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return -1;
  return std::stoi(digits);
}

}  // namespace

std::vector<ProfileLine> ReadProfileLines(const std::string& folder) {
  // Keyed by number, so FILE10 follows FILE2. FILE1 and FILE01 share a key, and emplace keeps
  // whichever is listed first.
  std::map<int, std::string> profiles;
  std::error_code ec;
  // The error code ends the loop instead of throwing; a folder that cannot be opened gives no
  // tracks.
  for (fs::directory_iterator it(ResolvePath(folder), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (const int number = ProfileNumber(name); number >= 0) profiles.emplace(number, name);
  }
  std::vector<ProfileLine> tracks;
  for (const auto& [number, name] : profiles) {
    const std::string base = folder + "\\" + name.substr(0, name.size() - 4);
    int32_t marks = 0, positions = 0;
    std::vector<int32_t> traces;
    std::vector<TickXyz> xyz;
    if (GetMrkData(base + ".MRK", marks, traces) != kNavFileRead ||
        GetXyzData(base + ".XYZ", positions, xyz) != kNavFileRead || marks != positions ||
        traces.size() != xyz.size() || !std::is_sorted(traces.begin(), traces.end())) {
      continue;
    }
    ProfileLine track{folder + "\\" + name, {traces.begin(), traces.end()}, {}, {}};
    for (const TickXyz& point : xyz) {
      track.x.push_back(point.x);
      track.y.push_back(point.y);
    }
    tracks.push_back(std::move(track));
  }
  return tracks;
}

NearestTrace FindNearestTrace(const std::vector<ProfileLine>& tracks, double x, double y) {
  NearestTrace nearest;
  for (std::size_t t = 0; t < tracks.size(); ++t) {
    const ProfileLine& track = tracks[t];
    for (std::size_t m = 0; m + 1 < track.traces.size(); ++m) {
      const double dx = track.x[m + 1] - track.x[m], dy = track.y[m + 1] - track.y[m];
      // Zero when two marks coincide, in which case the share is 0.
      const double length2 = dx * dx + dy * dy;
      // The share of the way from mark m to mark m + 1 nearest to the point.
      const double share =
          length2 > 0 ? std::clamp(((x - track.x[m]) * dx + (y - track.y[m]) * dy) / length2, 0.0, 1.0) : 0.0;
      const double distance = std::hypot(track.x[m] + share * dx - x, track.y[m] + share * dy - y);
      // On equal distances the earlier track wins; a track with a single mark has no segment and
      // is passed over.
      if (distance < nearest.distance) {
        nearest.track = static_cast<int>(t);
        nearest.distance = distance;
        // With marks at (0, 0) and (10, 0) on traces 100 and 200, the point (3, 4) has share 0.3,
        // distance 4 and trace 130.
        nearest.trace = static_cast<int>(std::lround(track.traces[m] + share * (track.traces[m + 1] - track.traces[m])));
      }
    }
  }
  return nearest;
}

}  // namespace karvel
