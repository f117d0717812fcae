#include "core/viewer/slice_set.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <span>
#include <sstream>
#include <type_traits>

#include "core/depth/depth_inf_format.h"
#include "core/formats/sliceset/inf_lines.h"
#include "core/formats/sliceset/slice_file_name.h"
#include "core/formats/text/printed_line.h"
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

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

// Index of the first line that starts (after blanks) with `head`, or -1.
int FindLine(const std::vector<std::string>& lines, const std::string& head) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t start = lines[i].find_first_not_of(' ');
    if (start != std::string::npos && lines[i].compare(start, head.size(), head) == 0) return static_cast<int>(i);
  }
  return -1;
}

// Whether a coordinate printed with four decimals, by the INF file or a TXT
// file, is `expected` within rounding and a small part of the cell size.
bool Near(double value, double expected, double cell) {
  return std::fabs(value - expected) <= 2e-4 + 0.01 * std::fabs(cell);
}

// The INF's figures for the three volume axes, in X, Y, Z order.
struct InfAxes {
  double first[3] = {};
  double last[3] = {};
  int count[3] = {};
  double cell[3] = {};
};

// A figure read as a whole number, held to the range of an int.
int WholeNumber(double value) {
  if (!(value > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (!(value < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

// Reads the three figures of the line the INF wrote by `format`.
template <typename T>
bool ReadTriple(const std::vector<std::string>& lines, const char* format, T (&values)[3]) {
  const int at = FindLine(lines, PrintedLineHead(format));
  double read[3] = {};
  if (at < 0 || !ScanPrintedLine(lines[static_cast<size_t>(at)], format, read)) return false;
  for (int a = 0; a < 3; ++a) {
    if constexpr (std::is_integral_v<T>) values[a] = WholeNumber(read[a]);
    else values[a] = read[a];
  }
  return true;
}

// Number, from and to of a slice's window row.
bool ReadWindowRow(const std::vector<std::string>& lines, size_t row, const char* format, int& number, double& from,
                   double& to) {
  double read[3] = {};
  if (row >= lines.size() || !ScanPrintedLine(lines[row], format, read)) return false;
  number = WholeNumber(read[0]);
  from = read[1];
  to = read[2];
  return true;
}

std::string ReadAxes(const std::vector<std::string>& lines, InfAxes& axes) {
  if (!ReadTriple(lines, kInfFirstLine, axes.first) || !ReadTriple(lines, kInfLastLine, axes.last) ||
      !ReadTriple(lines, kInfCountsLine, axes.count) || !ReadTriple(lines, kInfCellSizeLine, axes.cell)) {
    return "the INF file lacks the transforming parameters (first, last, "
           "counts and cell sizes)";
  }
  for (int a = 0; a < 3; ++a) {
    if (axes.count[a] < 1) return "the INF file gives a volume axis with no cells";
    if (!std::isfinite(axes.first[a]) || !std::isfinite(axes.last[a]))
      return std::string("the INF file gives ") + kAxisNames[a] + " an extent that is not a finite number";
    // A single cell (allowed along the slice axis only) has no cell size;
    // every other axis, and Z always, runs from first to a greater last.
    if ((axes.count[a] > 1 || a == 2) && !(axes.last[a] > axes.first[a] && std::isfinite(axes.cell[a]) && axes.cell[a] > 0))
      return std::string("the INF file gives ") + kAxisNames[a] + " an extent or cell size that does not rise";
  }
  // The cell sizes are derived again from the entered extent, which the INF
  // keeps with the same four decimals, so rounding does not add up along
  // the axis: X and Y centres run from first to last, Z divides its window.
  for (int a = 0; a < 2; ++a) {
    if (axes.count[a] > 1) axes.cell[a] = (axes.last[a] - axes.first[a]) / (axes.count[a] - 1);
  }
  const double printed = axes.cell[2];
  axes.cell[2] = (axes.last[2] - axes.first[2]) / axes.count[2];
  if (!Near(printed, axes.cell[2], axes.cell[2]))
    return "the INF file's Z cell size does not divide its window into its layers";
  return "";
}

int ReadSliceDirection(const std::vector<std::string>& lines) {
  const int at = FindLine(lines, "Slices are ");
  if (at < 0) return -1;
  for (int axis = 0; axis < 3; ++axis) {
    if (lines[at].find(std::string("perpendicular to the ") + kAxisNames[axis] + " axis") != std::string::npos)
      return axis;
  }
  return -1;
}

// The extents listed after the "Z Slice:     FROM          TO" heading.
// The velocity and the slices' depth windows, when the INF file has them.
std::string ReadDepths(const std::vector<std::string>& lines, int slices, SliceSet& set) {
  const int velocity = FindLine(lines, kInfVelocityLine);
  if (velocity < 0) return "";
  const std::string& line = lines[static_cast<size_t>(velocity)];
  set.velocity = line.substr(line.find(kInfVelocityLine) + std::string(kInfVelocityLine).size());
  const int at = FindLine(lines, kInfDepthHeader);
  if (at < 0) return "";
  for (int j = 1; j <= slices; ++j) {
    const size_t row = static_cast<size_t>(at + j);
    int number = 0;
    double from = 0, to = 0;
    if (!ReadWindowRow(lines, row, kInfDepthRow, number, from, to) || number != j || !std::isfinite(from) || !std::isfinite(to) || from > to) {
      return "the INF file's depth windows do not cover its " + std::to_string(slices) + " slices";
    }
    set.depthFrom.push_back(from);
    set.depthTo.push_back(to);
  }
  return "";
}

std::string ReadWindows(const std::vector<std::string>& lines, int slices, SliceSet& set) {
  const std::string heading = StringPrintf(kInfWindowHeading, set.AxisName());
  const std::string head = heading.substr(0, heading.find(':') + 1);
  const int at = FindLine(lines, head);
  if (at < 0) return "the INF file has no \"" + head + "\" list";
  for (int j = 1; j <= slices; ++j) {
    const size_t line = static_cast<size_t>(at + j);
    int number = 0;
    double from = 0, to = 0;
    if (!ReadWindowRow(lines, line, kInfWindowRow, number, from, to) || number != j) {
      return "the INF file lists fewer slice windows than its " + std::to_string(slices) + " slices";
    }
    if (!std::isfinite(from) || !std::isfinite(to) || from > to)
      return "the INF file's slice window " + std::to_string(j) + " does not run from a number to a greater one";
    set.from.push_back(from);
    set.to.push_back(to);
  }
  return "";
}

// The cells (column, row, layer, from 1) the INF lists under `heading`
// ("N volume cells were WHAT:"), flagged in `flags` of their slice's plane.
std::string ReadListedCells(const std::vector<std::string>& lines, const InfAxes& axes, const char* heading,
                            const char* what, std::vector<uint8_t> SliceGrid::*flags, SliceSet& set) {
  int count = 0;
  int at = -1;
  for (size_t i = 0; i < lines.size() && at < 0; ++i) {
    double listed = 0;
    if (ScanPrintedLine(lines[i], heading, std::span(&listed, 1))) {
      count = WholeNumber(listed);
      at = static_cast<int>(i);
    }
  }
  if (at < 0) return "";
  for (int n = 0; n < count; ++n) {
    const size_t line = static_cast<size_t>(at + 2 + n);
    double read[3] = {};
    if (line >= lines.size() || !ScanPrintedLine(lines[line], kInfCellRow, read)) {
      return "the INF file lists fewer " + std::string(what) + " cells than the " + std::to_string(count) +
             " it announces";
    }
    int cell[3] = {};
    for (int a = 0; a < 3; ++a) {
      cell[a] = WholeNumber(read[a]);
      if (cell[a] < 1 || cell[a] > axes.count[a]) {
        return "the INF file lists " + std::string(what == std::string("empty") ? "an " : "a ") + what +
               " cell outside the volume";
      }
    }
    const int c = cell[0] - 1, r = cell[1] - 1, k = cell[2] - 1;
    switch (set.direction) {
      case 0: (set.slices[c].*flags)[set.slices[c].Index(r, k)] = 1; break;
      case 1: (set.slices[r].*flags)[set.slices[r].Index(c, k)] = 1; break;
      default: (set.slices[k].*flags)[set.slices[k].Index(c, r)] = 1; break;
    }
  }
  return "";
}

// Checks that the slice's coordinates start at the INF file's origin and
// advance by its cell sizes; "" or what differs.
std::string CheckExtent(const std::string& fileName, const SliceGrid& grid, const SliceSet& set) {
  const struct {
    const std::vector<double>& coordinates;
    double first, cell;
    const char* name;
  } axes[] = {{grid.across, set.originAcross, set.cellAcross, set.AcrossName()},
              {grid.along, set.originAlong, set.cellAlong, set.AlongName()}};
  for (const auto& axis : axes) {
    const double last = axis.first + static_cast<double>(axis.coordinates.size() - 1) * axis.cell;
    if (!Near(axis.coordinates.front(), axis.first, axis.cell) || !Near(axis.coordinates.back(), last, axis.cell)) {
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
    if (!read.full || grid.columns != columns || grid.rows != rows) {
      reason = fileName + " is not a grid of " + std::to_string(columns) + " by " + std::to_string(rows) + " cells";
      return kSliceSetBadSlice;
    }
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
    set.slices.push_back(std::move(grid));
  }
  return kSliceSetRead;
}

SliceSetStatus ReadSliceSetOrSay(const std::string& infName, SliceSet& set, std::string& reason) {
  const fs::path infPath = ResolvePath(infName);
  std::string text;
  if (ReadWholeNativeFile(infPath.string(), text) != WholeFileRead::kRead) {
    reason = "cannot read the INF file " + infPath.string();
    return kSliceSetNoInf;
  }
  const std::vector<std::string> lines = Lines(text);
  SliceSetRecord record;
  if (!ReadSliceSetRecord(lines, record, reason)) return kSliceSetNotInf;
  InfAxes axes;
  if (reason = ReadAxes(lines, axes); !reason.empty()) return kSliceSetNotInf;
  SliceSet read;
  read.direction = ReadSliceDirection(lines);
  if (read.direction < 0) {
    reason = "the INF file does not say which way the slices run";
    return kSliceSetNotInf;
  }
  // The slices' column and row axes and the slice axis, by direction.
  static constexpr int kPlaneAxes[3][3] = {{1, 2, 0}, {0, 2, 1}, {0, 1, 2}};
  const int* axis = kPlaneAxes[read.direction];
  const int columns = axes.count[axis[0]], rows = axes.count[axis[1]], slices = axes.count[axis[2]];
  read.originAcross = axes.first[axis[0]];
  read.originAlong = axes.first[axis[1]];
  read.cellAcross = axes.cell[axis[0]];
  read.cellAlong = axes.cell[axis[1]];
  if (static_cast<double>(columns) * rows * slices > kMaxCells) {
    reason = "the INF file gives an implausibly large volume";
    return kSliceSetNotInf;
  }

  const int templateLine = FindLine(lines, "txt_outfilename template = ");
  if (templateLine >= 0) {
    // Only the template's last component is used: the slices are looked for
    // beside the INF file, wherever the run wrote them, so a name in the INF
    // file cannot lead reads to another folder.
    const std::string& line = lines[templateLine];
    const std::string templ = line.substr(line.find(" = ") + 3);
    const size_t separator = templ.find_last_of("\\/");
    read.name = separator == std::string::npos ? templ : templ.substr(separator + 1);
    std::transform(read.name.begin(), read.name.end(), read.name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  }
  if (read.name.empty() || read.name == "." || read.name == "..") {
    reason = "the INF file names no TXT slice files";
    return kSliceSetNotInf;
  }
  if (reason = ReadWindows(lines, slices, read); !reason.empty()) return kSliceSetNotInf;
  if (reason = ReadDepths(lines, slices, read); !reason.empty()) return kSliceSetNotInf;
  if (const int method = FindLine(lines, "Method for converting stacked trace");
      method >= 0 && static_cast<size_t>(method) + 1 < lines.size()) {
    const std::string& line = lines[static_cast<size_t>(method) + 1];
    const size_t start = line.find_first_not_of(' ');
    // The next line is the method's own only when it is indented.
    if (start != std::string::npos && start > 0) read.amplitudeMethod = line.substr(start);
  }
  read.expanded = FindLine(lines, "NOTE: amplitude values above were expanded") >= 0;
  if (!record.run.empty() && record.files.size() != static_cast<size_t>(slices)) {
    reason = "the INF file's run " + record.run + " wrote " + std::to_string(record.files.size()) +
             " slice files where its grid gives " + std::to_string(slices);
    return kSliceSetMixedRuns;
  }
  if (const SliceSetStatus status = ReadSlices(infPath.parent_path(), slices, columns, rows, record, read, reason);
      status != kSliceSetRead)
    return status;
  if (reason = ReadListedCells(lines, axes, kInfEmptyCellsHeading, "empty", &SliceGrid::empty, read); !reason.empty()) return kSliceSetNotInf;
  if (reason = ReadListedCells(lines, axes, kInfFilledCellsHeading, "filled", &SliceGrid::filled, read); !reason.empty()) return kSliceSetNotInf;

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

const char* SliceSet::AxisName() const { return kAxisNames[std::clamp(direction, 0, 2)]; }
const char* SliceSet::AcrossName() const { return direction == 0 ? "Y" : "X"; }
const char* SliceSet::AlongName() const { return direction == 2 ? "Y" : "Z"; }

bool ReadSliceGrid(const std::string& name, SliceGrid& grid, bool firstVariesFastest) {
  const SliceTextRead read =
      ReadSliceTextFile(ResolvePath(name), firstVariesFastest, std::numeric_limits<size_t>::max() - 1, grid);
  return read.full;
}

SliceSetStatus ReadSliceSet(const std::string& infName, SliceSet& set, std::string* reason) {
  std::string said;
  const SliceSetStatus status = ReadSliceSetOrSay(infName, set, said);
  if (reason != nullptr) *reason = said;
  return status;
}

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
