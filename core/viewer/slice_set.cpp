#include "core/viewer/slice_set.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>

#include "core/depth/depth_inf_format.h"
#include "core/formats/sliceset/slice_file_name.h"
#include "core/formats/text/string_printf.h"
#include "core/formats/sliceset/slice_set_record.h"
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

// Reads the three figures of the line starting with `head` by `format`.
template <typename T>
bool ReadTriple(const std::vector<std::string>& lines, const std::string& head, const char* format, T (&values)[3]) {
  const int at = FindLine(lines, head);
  return at >= 0 && std::sscanf(lines[at].c_str(), format, &values[0], &values[1], &values[2]) == 3;
}

std::string ReadAxes(const std::vector<std::string>& lines, InfAxes& axes) {
  if (!ReadTriple(lines, "X_first =", " X_first = %lf Y_first = %lf Z_first = %lf", axes.first) ||
      !ReadTriple(lines, "X_last =", " X_last = %lf Y_last = %lf Z_last = %lf", axes.last) ||
      !ReadTriple(lines, "X_columns =", " X_columns = %d Y_rows = %d Z_layers = %d", axes.count) ||
      !ReadTriple(lines, "cell_Xsize =", " cell_Xsize = %lf cell_Ysize = %lf cell_Zsize = %lf", axes.cell)) {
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
    if (row >= lines.size() || std::sscanf(lines[row].c_str(), " %d %lf %lf", &number, &from, &to) != 3 ||
        number != j || !std::isfinite(from) || !std::isfinite(to) || from > to) {
      return "the INF file's depth windows do not cover its " + std::to_string(slices) + " slices";
    }
    set.depthFrom.push_back(from);
    set.depthTo.push_back(to);
  }
  return "";
}

std::string ReadWindows(const std::vector<std::string>& lines, int slices, SliceSet& set) {
  const std::string head = std::string(set.AxisName()) + " Slice:";
  const int at = FindLine(lines, head);
  if (at < 0) return "the INF file has no \"" + head + "\" list";
  for (int j = 1; j <= slices; ++j) {
    const size_t line = static_cast<size_t>(at + j);
    int number = 0;
    double from = 0, to = 0;
    if (line >= lines.size() || std::sscanf(lines[line].c_str(), " %d %lf %lf", &number, &from, &to) != 3 ||
        number != j) {
      return "the INF file lists fewer slice windows than its " + std::to_string(slices) + " slices";
    }
    if (!std::isfinite(from) || !std::isfinite(to) || from > to)
      return "the INF file's slice window " + std::to_string(j) + " does not run from a number to a greater one";
    set.from.push_back(from);
    set.to.push_back(to);
  }
  return "";
}

// The cells (column, row, layer, from 1) the INF lists under "N volume cells
// were WHAT:", flagged in `flags` of their slice's plane.
std::string ReadListedCells(const std::vector<std::string>& lines, const InfAxes& axes, const char* what,
                            std::vector<uint8_t> SliceGrid::*flags, SliceSet& set) {
  int count = 0;
  int at = -1;
  const std::string format = std::string("%d volume cells were ") + what + "%31s";
  for (size_t i = 0; i < lines.size() && at < 0; ++i) {
    char tail[32] = {};
    if (std::sscanf(lines[i].c_str(), format.c_str(), &count, tail) == 2) at = static_cast<int>(i);
  }
  if (at < 0) return "";
  for (int n = 0; n < count; ++n) {
    const size_t line = static_cast<size_t>(at + 2 + n);
    int cell[3] = {};
    if (line >= lines.size() || std::sscanf(lines[line].c_str(), " %d %d %d", &cell[0], &cell[1], &cell[2]) != 3) {
      return "the INF file lists fewer " + std::string(what) + " cells than the " + std::to_string(count) +
             " it announces";
    }
    for (int a = 0; a < 3; ++a) {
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

// What reading a TXT slice file found.
struct SliceFileRead {
  bool opened = false;
  size_t bytes = 0;  // the file's size and CRC-32
  uint32_t crc = 0;
  size_t badLine = 0;  // first line (from 1) that is not "a b value"; 0 if none
  size_t cells = 0;    // cell lines read, at most one more than asked for
  bool full = false;   // the cells make a full grid, now in `grid`
};

// Reads the cells of the TXT slice file `path`, one "a b value" line each
// (blank lines skipped), stopping after `maxCells` + 1, and arranges them
// into `grid` when they make a full grid.
SliceFileRead ReadSliceFile(const std::string& path, bool firstVariesFastest, size_t maxCells, SliceGrid& grid) {
  SliceFileRead result;
  std::string text;
  if (ReadWholeNativeFile(path, text) != WholeFileRead::kRead) return result;
  result.opened = true;
  result.bytes = text.size();
  result.crc = Crc32(0, text.data(), text.size());
  SliceGrid read;
  const char* at = text.c_str();
  const char* const end = at + text.size();
  for (size_t lineNumber = 1; at < end; ++lineNumber) {
    const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
    if (lineEnd == nullptr) lineEnd = end;
    const char* const next = lineEnd == end ? end : lineEnd + 1;
    if (std::strspn(at, " \t\r") >= static_cast<size_t>(lineEnd - at)) {
      at = next;
      continue;
    }
    double numbers[3] = {};
    const char* cursor = at;
    bool ok = true;
    for (double& number : numbers) {
      char* after = nullptr;
      number = std::strtod(cursor, &after);
      ok = ok && after != cursor && after <= lineEnd && std::isfinite(number);
      if (!ok) break;
      cursor = after;
    }
    if (!ok || std::strspn(cursor, " \t\r") < static_cast<size_t>(lineEnd - cursor)) {
      result.badLine = lineNumber;
      return result;
    }
    if (++result.cells > maxCells) return result;
    const double fast = firstVariesFastest ? numbers[0] : numbers[1];
    const double slow = firstVariesFastest ? numbers[1] : numbers[0];
    if (read.values.empty() || slow != read.along.back()) {
      if (read.along.size() == 1) read.columns = static_cast<int>(read.across.size());
      read.along.push_back(slow);
    }
    if (read.along.size() == 1) read.across.push_back(fast);
    read.values.push_back(numbers[2]);
    at = next;
  }
  if (read.along.size() == 1) read.columns = static_cast<int>(read.across.size());
  if (read.values.empty() || read.values.size() != static_cast<size_t>(read.columns) * read.along.size()) return result;
  read.rows = static_cast<int>(read.along.size());
  read.empty.assign(read.values.size(), 0);
  read.filled.assign(read.values.size(), 0);
  const auto [low, high] = std::minmax_element(read.values.begin(), read.values.end());
  read.low = *low;
  read.high = *high;
  grid = std::move(read);
  result.full = true;
  return result;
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
  std::vector<SliceFileRead> reads(count);
  ParallelFor(count, 1, [&](size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k) {
      // Horizontal slices list x fastest; vertical ones list z first and
      // vary their second coordinate fastest.
      const std::string fileName = SliceFileName(set.name, static_cast<int>(k) + 1, ".TXT");
      reads[k] = ReadSliceFile(ResolvePath((folder / fileName).string()), set.direction == 2, cells, grids[k]);
    }
  });
  for (int number = 1; number <= slices; ++number) {
    const std::string fileName = SliceFileName(set.name, number, ".TXT");
    SliceGrid& grid = grids[static_cast<size_t>(number - 1)];
    const SliceFileRead& read = reads[static_cast<size_t>(number - 1)];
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
  if (reason = ReadListedCells(lines, axes, "empty", &SliceGrid::empty, read); !reason.empty()) return kSliceSetNotInf;
  if (reason = ReadListedCells(lines, axes, "filled", &SliceGrid::filled, read); !reason.empty()) return kSliceSetNotInf;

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
  const SliceFileRead read =
      ReadSliceFile(ResolvePath(name), firstVariesFastest, std::numeric_limits<size_t>::max() - 1, grid);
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
