/*
 * Turns an INF file and the TXT slices beside it into one checked SliceSet. The INF text is parsed
 * first, giving the direction, grid size, windows and depths; the slice files are then read in
 * parallel and compared with those figures, and last the cells the INF file lists are flagged in
 * the slices just read. All of this gathers in a local set that is moved into the caller's only
 * once every check has passed. A failure ends the run at once with a status and a sentence saying
 * what is wrong.
 */
#include "core/viewer/slice_set.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>

#include "core/depth/depth_inf_format.h"
#include "core/formats/sliceset/inf_lines.h"
#include "core/formats/sliceset/inf_reader.h"
#include "core/formats/sliceset/slice_file_name.h"
#include "core/formats/text/string_printf.h"
#include "core/formats/sliceset/slice_set_record.h"
#include "core/formats/sliceset/slice_text_file.h"
#include "platform/files.h"
#include "platform/parallel/parallel_for.h"
#include "platform/path.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAxisNames[3] = {"X", "Y", "Z"};

// More cells than this in one slice set are taken for a damaged INF file
// rather than read.
constexpr double kMaxCells = 1e9;

// The velocity and the slices' depth windows, when the INF file has them.
std::string ReadDepths(const std::vector<std::string>& lines, int slices, SliceSet& set) {
  // Depths are optional: without a velocity line the answer is the same "" as on success, and the
  // set stays in time only.
  const int velocity = FindInfLine(lines, kInfVelocityLine);
  if (velocity < 0) return "";
  const std::string& line = lines[static_cast<size_t>(velocity)];
  set.velocity = line.substr(line.find(kInfVelocityLine) + std::string(kInfVelocityLine).size());
  const int at = FindInfLine(lines, kInfDepthHeader);
  // A velocity without a depth table is accepted. The velocity is then set while depthFrom and
  // depthTo stay empty, so test those vectors before indexing them by slice.
  if (at < 0) return "";
  for (int j = 1; j <= slices; ++j) {
    // The rows follow the header directly: row j lies j lines below it and must carry the number
    // j.
    const size_t row = static_cast<size_t>(at + j);
    int number = 0;
    double from = 0, to = 0;
    // The finiteness tests are needed beside the comparison, because from > to is false for NaN
    // and would let it pass. A window of zero thickness is accepted.
    if (!ReadInfWindowRow(lines, row, kInfDepthRow, number, from, to) || number != j || !std::isfinite(from) ||
        !std::isfinite(to) || from > to) {
      return "the INF file's depth windows do not cover its " + std::to_string(slices) + " slices";
    }
    set.depthFrom.push_back(from);
    set.depthTo.push_back(to);
  }
  return "";
}

// Flags the volume cell (column, row, layer) in `flags` of its slice's plane.
std::function<void(int, int, int)> Flagger(SliceSet& set, std::vector<uint8_t> SliceGrid::*flags) {
  // The function holds a reference to the set, so the set must outlive it. The slices must already
  // be read and their flag vectors sized, and the cell must lie within the grid. For example, cell
  // (3, 5, 7) is column 5, row 7 of slice 3 when the direction is 0, but column 3, row 5 of slice
  // 7 when it is 2.
  return [&set, flags](int c, int r, int k) {
    switch (set.direction) {
      case 0: (set.slices[c].*flags)[set.slices[c].Index(r, k)] = 1; break;
      case 1: (set.slices[r].*flags)[set.slices[r].Index(c, k)] = 1; break;
      default: (set.slices[k].*flags)[set.slices[k].Index(c, r)] = 1; break;
    }
  };
}

// Checks that the slice's coordinates start at the INF file's origin and
// advance by its cell sizes; "" or what differs.
std::string CheckExtent(const std::string& fileName, const SliceGrid& grid, const SliceSet& set) {
  // Only the two ends of each axis are compared. front() and back() need at least one coordinate,
  // so ReadSlices calls this after it has checked the columns and rows.
  const struct {
    const std::vector<double>& coordinates;
    double first, cell;
    const char* name;
  } axes[] = {{grid.across, set.originAcross, set.cellAcross, set.AcrossName()},
              {grid.along, set.originAlong, set.cellAlong, set.AlongName()}};
  for (const auto& axis : axes) {
    // Coordinates are cell centres, so n of them span n - 1 cells: 41 coordinates from 0 at 0.25
    // apart end at 10, not 10.25.
    const double last = axis.first + static_cast<double>(axis.coordinates.size() - 1) * axis.cell;
    if (!NearPrinted(axis.coordinates.front(), axis.first, axis.cell) ||
        !NearPrinted(axis.coordinates.back(), last, axis.cell)) {
      return fileName + " runs " + axis.name + " from " + StringPrintf("%.4f", axis.coordinates.front()) + " to " +
             StringPrintf("%.4f", axis.coordinates.back()) + " where the INF file gives " +
             StringPrintf("%.4f", axis.first) + " to " + StringPrintf("%.4f", last);
    }
  }
  return "";
}

// Reads the slice files into `set`, which knows its name, direction and grid
// size; `folder` is the native folder of the INF file.
SliceSetStatus ReadSlices(const fs::path& folder, int slices, int columns, int rows, const SliceSetRecord& record,
                          SliceSet& set, std::string& reason) {
  const size_t cells = static_cast<size_t>(columns) * static_cast<size_t>(rows);
  // The files are read side by side, then checked in order, so the first
  // file at fault is the one named.
  const auto count = static_cast<size_t>(std::max(slices, 0));
  // Both vectors get their full size before the threads start, and each thread writes only the
  // elements of its own range, so no lock is needed. Growing them inside the loop would break
  // that.
  std::vector<SliceGrid> grids(count);
  std::vector<SliceTextRead> reads(count);
  ParallelFor(count, 1, [&](size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k) {
      // Horizontal slices list x fastest; vertical ones list z first and
      // vary their second coordinate fastest.
      const std::string fileName = SliceFileName(set.name, static_cast<int>(k) + 1, ".TXT");
      reads[k] = ReadSliceTextFile(ResolvePath((folder / fileName).string()), set.direction == 2, cells, grids[k]);
    }
  });
  for (int number = 1; number <= slices; ++number) {
    const std::string fileName = SliceFileName(set.name, number, ".TXT");
    SliceGrid& grid = grids[static_cast<size_t>(number - 1)];
    const SliceTextRead& read = reads[static_cast<size_t>(number - 1)];
    // The tests run from the most specific cause to the most general, so a file with a garbled
    // line is reported by that line and not by the wrong cell count it may also have.
    if (!read.opened) {
      reason = fileName + " is missing";
      return kSliceSetNoSlice;
    }
    if (read.badLine != 0) {
      reason = fileName + " line " + std::to_string(read.badLine) + " is not \"coordinate coordinate value\"";
      return kSliceSetBadSlice;
    }
    if (read.cells != cells) {
      reason = fileName + " holds " + (read.cells > cells ? "more" : std::to_string(read.cells)) +
               " cells where the INF file gives " + std::to_string(cells);
      return kSliceSetMixedGrids;
    }
    // The count can be right while the shape is wrong: 20 by 30 and 30 by 20 both hold 600 cells.
    if (!read.full || grid.columns != columns || grid.rows != rows) {
      reason = fileName + " is not a grid of " + std::to_string(columns) + " by " + std::to_string(rows) + " cells";
      return kSliceSetBadSlice;
    }
    // An INF file without a run record is accepted on shape and extent alone. With one, size and
    // checksum must match too, which tells apart files of two runs over the same grid that pass
    // all the other tests.
    if (!record.run.empty()) {
      const auto file = std::find_if(record.files.begin(), record.files.end(),
                                     [&](const SliceFileRecord& f) { return f.name == fileName; });
      if (file == record.files.end() || file->bytes != read.bytes || file->crc != read.crc) {
        reason = fileName + " is not the file run " + record.run + " wrote (" +
                 (file == record.files.end() ? "the INF file does not list it" : "its size or checksum differs") + ")";
        return kSliceSetMixedRuns;
      }
    }
    if (std::string extent = CheckExtent(fileName, grid, set); !extent.empty()) {
      reason = std::move(extent);
      return kSliceSetBadExtent;
    }
    // Pushed in number order, so slices[k] comes from file number k + 1. After a later failure the
    // set is left partly filled, and the caller has to discard it.
    set.slices.push_back(std::move(grid));
  }
  return kSliceSetRead;
}

// The order of steps matters: the direction picks the axes, these give the slice count that the
// windows and depths are read by, and the slices must exist before cells can be flagged in them.
SliceSetStatus ReadSliceSetOrSay(const std::string& infName, SliceSet& set, std::string& reason) {
  const fs::path infPath = ResolvePath(infName);
  std::string text;
  if (ReadWholeNativeFile(infPath.string(), text) != WholeFileRead::kRead) {
    reason = "cannot read the INF file " + infPath.string();
    return kSliceSetNoInf;
  }
  const std::vector<std::string> lines = InfFileLines(text);
  SliceSetRecord record;
  if (!ReadSliceSetRecord(lines, record, reason)) return kSliceSetNotInf;
  InfAxes axes;
  if (reason = ReadInfAxes(lines, axes); !reason.empty()) return kSliceSetNotInf;
  SliceSet read;
  read.direction = ReadInfSliceDirection(lines);
  if (read.direction < 0) {
    reason = "the INF file does not say which way the slices run";
    return kSliceSetNotInf;
  }
  // The slices' column and row axes and the slice axis, by direction.
  static constexpr int kPlaneAxes[3][3] = {{1, 2, 0}, {0, 2, 1}, {0, 1, 2}};
  const int* axis = kPlaneAxes[read.direction];
  // With 40, 60 and 25 cells along X, Y and Z, direction 1 gives slices of 40 columns (X) by 25
  // rows (Z), and 60 of them (Y).
  const int columns = axes.count[axis[0]], rows = axes.count[axis[1]], slices = axes.count[axis[2]];
  read.originAcross = axes.first[axis[0]];
  read.originAlong = axes.first[axis[1]];
  read.cellAcross = axes.cell[axis[0]];
  read.cellAlong = axes.cell[axis[1]];
  // The product is formed in double because it can exceed an int: 2000 x 2000 x 1000 is already
  // 4e9. The test comes before anything is sized by these counts.
  if (static_cast<double>(columns) * rows * slices > kMaxCells) {
    reason = "the INF file gives an implausibly large volume";
    return kSliceSetNotInf;
  }

  // The slices are looked for beside the INF file, wherever the run wrote
  // them.
  read.name = ReadInfTextTemplate(lines);
  if (read.name.empty()) {
    reason = "the INF file names no TXT slice files";
    return kSliceSetNotInf;
  }
  if (reason = ReadInfWindows(lines, read.AxisName(), slices, read.from, read.to); !reason.empty())
    return kSliceSetNotInf;
  if (reason = ReadDepths(lines, slices, read); !reason.empty()) return kSliceSetNotInf;
  read.amplitudeMethod = ReadInfAmplitudeMethod(lines);
  read.expanded = ReadInfExpanded(lines);
  // Compared before a slice file is opened, so a record that does not fit the grid is refused
  // without reading the slices.
  if (!record.run.empty() && record.files.size() != static_cast<size_t>(slices)) {
    reason = "the INF file's run " + record.run + " wrote " + std::to_string(record.files.size()) +
             " slice files where its grid gives " + std::to_string(slices);
    return kSliceSetMixedRuns;
  }
  if (const SliceSetStatus status = ReadSlices(infPath.parent_path(), slices, columns, rows, record, read, reason);
      status != kSliceSetRead)
    return status;
  // Flagging has to follow ReadSlices, which moves whole grids into the set; before that there is
  // no slice to hold a flag.
  if (reason = ReadInfListedCells(lines, axes, kInfEmptyCellsHeading, "empty", Flagger(read, &SliceGrid::empty));
      !reason.empty())
    return kSliceSetNotInf;
  if (reason = ReadInfListedCells(lines, axes, kInfFilledCellsHeading, "filled", Flagger(read, &SliceGrid::filled));
      !reason.empty())
    return kSliceSetNotInf;

  // Starting from the first slice and not from the fields' default of 0 keeps 0 out of the range:
  // slices of 40..90 and 55..120 give 40..120.
  read.low = read.slices[0].low;
  read.high = read.slices[0].high;
  for (const SliceGrid& grid : read.slices) {
    read.low = std::min(read.low, grid.low);
    read.high = std::max(read.high, grid.high);
  }
  set = std::move(read);
  return kSliceSetRead;
}

}  // namespace

// The clamp keeps the lookup inside the table for a direction out of range: -1 reads as "X".
const char* SliceSet::AxisName() const { return kAxisNames[std::clamp(direction, 0, 2)]; }
// These two names must agree with kPlaneAxes: only slices across X have Y as columns, and only
// horizontal ones have Y as rows.
const char* SliceSet::AcrossName() const { return direction == 0 ? "Y" : "X"; }
const char* SliceSet::AlongName() const { return direction == 2 ? "Y" : "Z"; }

// A lone file has no INF count to meet, so a number near the largest size_t is passed as the cell
// count and the reader's `full` decides.
bool ReadSliceGrid(const std::string& name, SliceGrid& grid, bool firstVariesFastest) {
  const SliceTextRead read =
      ReadSliceTextFile(ResolvePath(name), firstVariesFastest, std::numeric_limits<size_t>::max() - 1, grid);
  return read.full;
}

// The text is collected locally, so `reason` may be null. On success it becomes empty, as the last
// check leaves "" behind.
SliceSetStatus ReadSliceSet(const std::string& infName, SliceSet& set, std::string* reason) {
  std::string said;
  const SliceSetStatus status = ReadSliceSetOrSay(infName, set, said);
  if (reason != nullptr) *reason = said;
  return status;
}

// kSliceSetMixedGrids is answered by the default case, as is any unknown number. A new status
// therefore needs a case of its own, or it is described as a wrong cell count.
const char* ReadSliceSetMessage(int status) {
  switch (status) {
    case kSliceSetRead: return "The slice set was read.";
    case kSliceSetNoInf: return "The INF file cannot be read.";
    case kSliceSetNotInf: return "The file is not the INF file of a slice run with TXT slices.";
    case kSliceSetNoSlice: return "A TXT slice file of the set cannot be found.";
    case kSliceSetBadSlice: return "A TXT slice file of the set does not hold a full grid of values.";
    case kSliceSetBadExtent: return "The coordinates of a TXT slice file do not match the extent the INF file gives.";
    case kSliceSetMixedRuns: return "The INF file and the TXT slice files are not all from one slice run.";
    default:
      return "A TXT slice file of the set holds more or fewer cells than the INF "
             "file gives.";
  }
}

}  // namespace karvel
