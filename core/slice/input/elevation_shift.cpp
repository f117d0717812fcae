/*
 * Works on the profile held in the FileInProgress in two separate steps. The first overwrites the
 * z of its marks in tick_xyz; the second reads trace_Zval and rewrites the samples in place, so
 * both the trace elevations and the grid must be filled before it runs.
 */
#include "core/slice/input/elevation_shift.h"

#include <algorithm>
#include <vector>

#include "core/elevation/elevation_file.h"
#include "core/elevation/time_shift.h"

namespace karvel {

std::string TakeMarkElevations(const std::string& dataName, FileInProgress& file) {
  const std::string name = ElevationFileName(dataName);
  const ElevationFileRead read = ReadElevationFile(name);
  if (read.outcome != ElevationFileStatus::kRead) return "Elevation file " + name + " " + Message(read.outcome) + ".";
  const std::vector<ElevationMark>& marks = read.marks;
  const std::size_t count = std::min<std::size_t>(file.tick_tracenum.size(), file.tick_xyz.size());
  if (marks.size() != count) {
    return "Elevation file " + name + " holds " + std::to_string(marks.size()) + " marks, the mark file " +
           std::to_string(count) + ".";
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (marks[i].trace != file.tick_tracenum[i]) {
      return "Elevation file " + name + " gives line " + std::to_string(i + 1) + " to trace " +
             std::to_string(marks[i].trace) + ", the mark file to trace " + std::to_string(file.tick_tracenum[i]) + ".";
    }
    file.tick_xyz[i].z = marks[i].z;
  }
  return "";
}

void ShiftTracesByElevation(SliceRun& run) {
  FileInProgress& file = run.file;
  // Both divisors below, the row count and the sample interval, have to be positive.
  if (!run.job.time_of_depth || file.ns_per_sample <= 0 || file.grid_rows <= 0) return;
  const std::size_t rows = static_cast<std::size_t>(file.grid_rows);
  // The shortest source sets the count, and only whole traces are taken: 1200 values at 512 rows
  // make 2.
  const std::size_t traces = std::min({static_cast<std::size_t>(std::max(file.grid_cols, 0)), file.trace_Zval.size(),
                                       file.grid.size() / rows});
  for (std::size_t i = 0; i < traces; ++i) {
    const double delay_ns = run.job.time_of_depth(run.job.datum_elevation - file.trace_Zval[i]);
    ShiftTrace(file.grid.data() + i * rows, file.grid_rows,
               delay_ns / file.ns_per_sample, run.job.zero_level);
  }
  // Row figures gathered as the grid was read no longer describe it.
  file.row_statistics.Clear();
}

}  // namespace karvel
