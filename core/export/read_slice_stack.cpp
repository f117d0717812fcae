#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/export/slice_stack.h"
#include "platform/path.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;

// More cells than this in one slice set are taken for a damaged INF file
// rather than read.
constexpr double kMaxCells = 1e9;

std::vector<std::string> ReadLines(const std::string& path, bool& ok) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

// The INF's figures for the three volume axes, in X, Y, Z order.
struct InfAxes {
  double first[3] = {};
  double last[3] = {};
  int count[3] = {};
  double cell[3] = {};
};

// Index of the first line that starts (after blanks) with `head`, or -1.
int FindLine(const std::vector<std::string>& lines, const std::string& head) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t start = lines[i].find_first_not_of(' ');
    if (start != std::string::npos && lines[i].compare(start, head.size(), head) == 0) return static_cast<int>(i);
  }
  return -1;
}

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
    return "the INF file lacks the transforming parameters (first, last, counts and cell sizes)";
  }
  for (int a = 0; a < 3; ++a) {
    if (axes.count[a] < 1) return "the INF file gives a volume axis with no cells";
  }
  // The cell sizes are derived again from the entered extent, which the INF
  // keeps with the same four decimals, so rounding does not add up along
  // the axis: X and Y centres run from first to last, Z divides its window.
  for (int a = 0; a < 2; ++a) {
    if (axes.count[a] > 1) axes.cell[a] = (axes.last[a] - axes.first[a]) / (axes.count[a] - 1);
  }
  axes.cell[2] = (axes.last[2] - axes.first[2]) / axes.count[2];
  return "";
}

int ReadSliceDirection(const std::vector<std::string>& lines) {
  const int at = FindLine(lines, "Slices are ");
  if (at < 0) return -1;
  const std::string& line = lines[at];
  if (line.find("perpendicular to the X axis") != std::string::npos) return 0;
  if (line.find("perpendicular to the Y axis") != std::string::npos) return 1;
  if (line.find("perpendicular to the Z axis") != std::string::npos) return 2;
  return -1;
}

std::string ReadWindows(const std::vector<std::string>& lines, int sliceDir, int slices, SliceStack& set) {
  const std::string head = std::string(1, "XYZ"[sliceDir]) + " Slice:";
  const int at = FindLine(lines, head);
  if (at < 0) return "the INF file has no \"" + head + "\" list";
  for (int j = 1; j <= slices; ++j) {
    const std::size_t line = static_cast<std::size_t>(at + j);
    int number = 0;
    SliceWindow window;
    if (line >= lines.size() ||
        std::sscanf(lines[line].c_str(), " %d %lf %lf", &number, &window.from, &window.to) != 3 || number != j) {
      return "the INF file lists fewer slice windows than its " + std::to_string(slices) + " slices";
    }
    set.windows.push_back(window);
  }
  return "";
}

// The empty cells (column, row, layer, from 1) of the INF's closing list,
// flagged in the plane of their slice.
std::string ReadEmptyCells(const std::vector<std::string>& lines, const InfAxes& axes, SliceStack& set) {
  set.empty.assign(set.values.size(), 0);
  int count = 0;
  int at = -1;
  for (std::size_t i = 0; i < lines.size() && at < 0; ++i) {
    char tail[32] = {};
    if (std::sscanf(lines[i].c_str(), "%d volume cells were empty%31s", &count, tail) == 2) at = static_cast<int>(i);
  }
  if (at < 0) return "";
  for (int n = 0; n < count; ++n) {
    const std::size_t line = static_cast<std::size_t>(at + 2 + n);
    int cell[3] = {};
    if (line >= lines.size() || std::sscanf(lines[line].c_str(), " %d %d %d", &cell[0], &cell[1], &cell[2]) != 3) {
      return "the INF file lists fewer empty cells than the " + std::to_string(count) + " it announces";
    }
    for (int a = 0; a < 3; ++a) {
      if (cell[a] < 1 || cell[a] > axes.count[a]) return "the INF file lists an empty cell outside the volume";
    }
    const int c = cell[0] - 1, r = cell[1] - 1, k = cell[2] - 1;
    switch (set.slice_dir) {
      case 0:
        set.empty[set.Index(c, r, k)] = 1;
        break;
      case 1:
        set.empty[set.Index(r, c, k)] = 1;
        break;
      default:
        set.empty[set.Index(k, c, r)] = 1;
        break;
    }
  }
  return "";
}

// Reads one TXT slice: an empty first line, then "a b value" per cell.
std::string ReadSliceFile(const std::string& path, const std::string& shownName, std::size_t cells,
                          std::vector<float>& values) {
  bool ok = false;
  const std::vector<std::string> lines = ReadLines(path, ok);
  if (!ok) return shownName + " is missing";
  std::size_t read = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].find_first_not_of(" \t") == std::string::npos) continue;
    double a = 0, b = 0, value = 0;
    char extra = 0;
    if (std::sscanf(lines[i].c_str(), "%lf %lf %lf %c", &a, &b, &value, &extra) != 3) {
      return shownName + " line " + std::to_string(i + 1) + " is not \"coordinate coordinate value\"";
    }
    if (++read > cells) break;
    values.push_back(static_cast<float>(value));
  }
  if (read != cells) {
    return shownName + " holds " + (read > cells ? "more" : std::to_string(read)) + " cells where the INF file gives " +
           std::to_string(cells);
  }
  return "";
}

}  // namespace

std::string ReadSliceStack(const std::string& infName, SliceStack& set) {
  set = SliceStack{};
  const fs::path infPath = ResolvePath(infName);
  bool ok = false;
  const std::vector<std::string> lines = ReadLines(infPath.string(), ok);
  if (!ok) return "cannot read the INF file " + infPath.string();

  InfAxes axes;
  if (std::string failure = ReadAxes(lines, axes); !failure.empty()) return failure;
  set.slice_dir = ReadSliceDirection(lines);
  if (set.slice_dir < 0) return "the INF file does not say which way the slices run";
  // The plane's axes and the slice axis, by direction.
  static constexpr int kPlaneAxes[3][3] = {{1, 2, 0}, {0, 2, 1}, {0, 1, 2}};
  const int* axis = kPlaneAxes[set.slice_dir];
  set.nx = axes.count[axis[0]];
  set.ny = axes.count[axis[1]];
  set.origin_x = axes.first[axis[0]];
  set.origin_y = axes.first[axis[1]];
  set.cell_x = axes.cell[axis[0]];
  set.cell_y = axes.cell[axis[1]];
  const int slices = axes.count[axis[2]];
  if (static_cast<double>(set.nx) * set.ny * slices > kMaxCells)
    return "the INF file gives an implausibly large volume";

  const int templateLine = FindLine(lines, "txt_outfilename template = ");
  if (templateLine < 0) return "the INF file names no TXT slice files";
  // Only the template's last component is used: the slices are looked for
  // beside the INF file, wherever the run wrote them.
  const std::string& line = lines[templateLine];
  const std::string templ = line.substr(line.find(" = ") + 3);
  const std::size_t separator = templ.find_last_of("\\/");
  set.name = separator == std::string::npos ? templ : templ.substr(separator + 1);
  if (set.name.empty() || set.name == "." || set.name == "..") return "the INF file names no TXT slice files";

  if (std::string failure = ReadWindows(lines, set.slice_dir, slices, set); !failure.empty()) return failure;

  for (int j = 1; j <= slices; ++j) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d", j);
    const std::string fileName = set.name + number + ".TXT";
    const std::string path = ResolvePath((infPath.parent_path() / fileName).string());
    if (std::string failure = ReadSliceFile(path, fileName, set.CellsPerSlice(), set.values); !failure.empty()) {
      return failure;
    }
  }
  return ReadEmptyCells(lines, axes, set);
}

}  // namespace karvel
