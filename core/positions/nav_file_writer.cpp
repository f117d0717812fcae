/*
 * Writes a profile's control points to two parallel files, so that entry n of one belongs to entry
 * n of the other. Both start with the same count and are filled in one loop, in the order of the
 * points given. An empty list gives two files holding just a 0.
 */
#include "core/positions/nav_file_writer.h"

#include <cmath>
#include <cstdio>

#include "core/survey/coordinate_line.h"
#include "platform/atomic_output.h"

namespace karvel {

std::string WriteNavFiles(const std::string& mrkName, const std::string& xyzName,
                          const std::vector<PositionFix>& points) {
  // The two files describe the same traces: neither replaces its older
  // namesake unless both were written whole.
  AtomicOutput mrk(mrkName, "w"), xyz(xyzName, "w");
  if (!mrk.is_open()) return "Unable to create file " + mrkName + ".";
  if (!xyz.is_open()) return "Unable to create file " + xyzName + ".";
  const int count = static_cast<int>(points.size());
  std::fprintf(mrk.file(), "%d\n", count);
  std::fprintf(xyz.file(), "%d\n", count);
  for (const PositionFix& point : points) {
    std::fprintf(mrk.file(), "%lld\n", static_cast<long long>(point.trace));
    WriteCoordinateLine(xyz.file(), kMakeXyzLineForm, static_cast<float>(point.x), static_cast<float>(point.y),
                        static_cast<int>(std::lround(point.z)));
  }
  // Both files are finished before either is committed, so a failure in finishing the second
  // leaves both older files in place.
  if (!mrk.Finish()) return "Unable to write file " + mrkName + ".";
  if (!xyz.Finish()) return "Unable to write file " + xyzName + ".";
  if (!mrk.Commit()) return "Unable to write file " + mrkName + ".";
  if (!xyz.Commit()) return "Unable to write file " + xyzName + ".";
  return "";
}

}  // namespace karvel
