#include "core/positions/nav_file_writer.h"

#include <cmath>
#include <cstdio>

#include <algorithm>
#include <optional>

#include "core/elevation/elevation_file.h"
#include "core/formats/nav/nav_file_writers.h"
#include "platform/atomic_output.h"

namespace karvel {

std::string WriteNavFiles(const std::string& mrkName, const std::string& xyzName,
                          const std::vector<PositionFix>& points) {
  // The two files describe the same traces: neither replaces its older
  // namesake unless both were written whole.
  AtomicOutput mrk(mrkName, "w"), xyz(xyzName, "w");
  if (!mrk.is_open()) return "Unable to create file " + mrkName + ".";
  if (!xyz.is_open()) return "Unable to create file " + xyzName + ".";
  // The elevations with their decimals, when the positions carry any.
  const std::string elvName = ElevationFileName(xyzName);
  const bool elevated = std::any_of(points.begin(), points.end(), [](const PositionFix& p) { return p.z != 0; });
  std::optional<AtomicOutput> elv;
  if (elevated) {
    elv.emplace(elvName, "w");
    if (!elv->is_open()) return "Unable to create file " + elvName + ".";
    std::vector<ElevationMark> marks;
    for (const PositionFix& point : points) marks.push_back({point.trace, point.z});
    if (!WriteElevationLines(elv->file(), marks)) return "Unable to write file " + elvName + ".";
  }
  const int32_t count = static_cast<int32_t>(points.size());
  MrkLines marks{count, {}, std::nullopt};
  for (const PositionFix& point : points) marks.traces.push_back(point.trace);
  WriteMrkLines(mrk.file(), marks);
  WriteXyzLines(xyz.file(), kMakeXyzLineForm, count, count, [&](int32_t i) {
    const PositionFix& point = points[static_cast<size_t>(i)];
    return XyzPoint{static_cast<float>(point.x), static_cast<float>(point.y), static_cast<int>(std::lround(point.z))};
  });
  if (!mrk.Finish()) return "Unable to write file " + mrkName + ".";
  if (!xyz.Finish()) return "Unable to write file " + xyzName + ".";
  if (elv && !elv->Finish()) return "Unable to write file " + elvName + ".";
  if (!mrk.Commit()) return "Unable to write file " + mrkName + ".";
  if (!xyz.Commit()) return "Unable to write file " + xyzName + ".";
  if (elv && !elv->Commit()) return "Unable to write file " + elvName + ".";
  // An elevation file left from earlier positions no longer fits these marks;
  // it goes with the older pair, not before it is replaced.
  if (!elv && !RemoveFileInTurn(elvName)) return "Unable to remove file " + elvName + ".";
  return "";
}

}  // namespace karvel
