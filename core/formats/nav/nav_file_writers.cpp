/*
 * Writes the MRK and XYZ files as text, a count line followed by one line per value. The line
 * writers return nothing, so a file writer's result comes from opening the AtomicOutput and then
 * from FinishWrittenFile.
 */
#include "core/formats/nav/nav_file_writers.h"

namespace karvel {

void WriteMrkLines(std::FILE* file, const MrkLines& lines) {
  std::fprintf(file, "%d\n", lines.count);
  for (const long long trace : lines.traces) std::fprintf(file, "%lld\n", trace);
  if (lines.traceHeaderBytes) std::fprintf(file, "%d\n", *lines.traceHeaderBytes);
}

WriteResult WriteMrkFile(const std::string& name, const MrkLines& lines) {
  AtomicOutput out(name, "w");
  if (!out.is_open()) return WriteResult::kNotCreated;
  WriteMrkLines(out.file(), lines);
  return FinishWrittenFile(out);
}

// Any direction other than 0 counts as y-profiling: along 5, across 2 gives X 2, Y 5 there, but X
// 5, Y 2 for direction 0.
XyzPoint ProfilePoint(int profilingDirection, float along, float across) {
  return profilingDirection == 0 ? XyzPoint{along, across, 0} : XyzPoint{across, along, 0};
}

void WriteXyzLines(std::FILE* file, const CoordinateLineForm& form, int32_t count, int32_t points,
                   const std::function<XyzPoint(int32_t)>& point) {
  std::fprintf(file, "%d\n", count);
  // The loop runs on `points`, not `count`, so the two may differ.
  for (int32_t i = 0; i < points; ++i) {
    const XyzPoint p = point(i);
    WriteCoordinateLine(file, form, p.x, p.y, p.z);
  }
}

WriteResult WriteXyzFile(const std::string& name, const CoordinateLineForm& form, int32_t count, int32_t points,
                         const std::function<XyzPoint(int32_t)>& point) {
  AtomicOutput out(name, "w");
  if (!out.is_open()) return WriteResult::kNotCreated;
  WriteXyzLines(out.file(), form, count, points, point);
  return FinishWrittenFile(out);
}

}  // namespace karvel
