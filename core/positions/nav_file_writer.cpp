#include "core/positions/nav_file_writer.h"

#include <cmath>
#include <cstdio>

#include "core/survey/coordinate_line.h"
#include "platform/atomic_output.h"

namespace karvel {
namespace {

template <typename WriteLines>
std::string WriteWhole(const std::string& name, WriteLines&& writeLines) {
  AtomicOutput out(name, "w");
  if (!out.is_open()) return "Unable to create file " + name + ".";
  writeLines(out.file());
  if (!out.Commit()) return "Unable to write file " + name + ".";
  return "";
}

}  // namespace

std::string WriteNavFiles(const std::string& mrkName, const std::string& xyzName,
                          const std::vector<PositionFix>& points) {
  const int count = static_cast<int>(points.size());
  std::string failure = WriteWhole(mrkName, [&](std::FILE* file) {
    std::fprintf(file, "%d\n", count);
    for (const PositionFix& point : points) std::fprintf(file, "%lld\n", static_cast<long long>(point.trace));
  });
  if (!failure.empty()) return failure;
  return WriteWhole(xyzName, [&](std::FILE* file) {
    std::fprintf(file, "%d\n", count);
    for (const PositionFix& point : points) {
      WriteCoordinateLine(file, kMakeXyzLineForm, static_cast<float>(point.x), static_cast<float>(point.y),
                          static_cast<int>(std::lround(point.z)));
    }
  });
}

}  // namespace karvel
