/*
 * Takes the text of an INF file apart into lines and picks values out of them. Most readers find
 * their line by its opening words and scan it with the format string it was printed with, so a
 * change to a format changes writing and reading together. ReadInfAxes has to succeed before
 * ReadInfListedCells is used, because its counts bound the listed cells. Readers that check the
 * data return a message, empty on success, and may leave partly filled outputs behind when they
 * fail.
 */
#include "core/formats/sliceset/inf_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <span>
#include <sstream>
#include <type_traits>

#include "core/formats/sliceset/inf_lines.h"
#include "core/formats/text/printed_line.h"
#include "core/formats/text/string_printf.h"

namespace karvel {
namespace {

constexpr const char* kAxisNames[3] = {"X", "Y", "Z"};

// A figure read as a whole number, held to the range of an int.
int WholeNumber(double value) {
  // The comparisons are negated so that a NaN, which fails every comparison, also ends here
  // instead of reaching the cast, where it would be undefined. The result is then far below 1 and
  // fails the callers' range checks.
  if (!(value > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (!(value < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

// Reads the three figures of the line the INF wrote by `format`.
template <typename T>
bool ReadTriple(const std::vector<std::string>& lines, const char* format, T (&values)[3]) {
  const int at = FindInfLine(lines, PrintedLineHead(format));
  double read[3] = {};
  // The figures go to a local array first, so values stays untouched when the line is missing or
  // does not scan.
  if (at < 0 || !ScanPrintedLine(lines[static_cast<size_t>(at)], format, read)) return false;
  for (int a = 0; a < 3; ++a) {
    if constexpr (std::is_integral_v<T>)
      values[a] = WholeNumber(read[a]);
    else
      values[a] = read[a];
  }
  return true;
}

}  // namespace

std::vector<std::string> InfFileLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    // getline splits at LF only, so the CR of a CR LF end is still on the line and would otherwise
    // become part of names read from it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

int FindInfLine(const std::vector<std::string>& lines, const std::string& head) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t start = lines[i].find_first_not_of(' ');
    // A line of blanks only is passed over. compare stops at the end of the line, so a line
    // shorter than head simply does not match.
    if (start != std::string::npos && lines[i].compare(start, head.size(), head) == 0) return static_cast<int>(i);
  }
  return -1;
}

bool NearPrinted(double value, double expected, double cell) {
  // For a cell of 0.05 the tolerance is 0.0002 + 0.0005 = 0.0007. The fixed part alone covers the
  // rounding to four decimals when the cell size is zero.
  return std::fabs(value - expected) <= 2e-4 + 0.01 * std::fabs(cell);
}

bool ReadInfWindowRow(const std::vector<std::string>& lines, size_t row, const char* format, int& number, double& from,
                      double& to) {
  double read[3] = {};
  // A row past the end is an ordinary failure, so callers may step on without checking the length.
  // The outputs are set only on success.
  if (row >= lines.size() || !ScanPrintedLine(lines[row], format, read)) return false;
  number = WholeNumber(read[0]);
  from = read[1];
  to = read[2];
  return true;
}

std::string ReadInfAxes(const std::vector<std::string>& lines, InfAxes& axes) {
  if (!ReadTriple(lines, kInfFirstLine, axes.first) || !ReadTriple(lines, kInfLastLine, axes.last) ||
      !ReadTriple(lines, kInfCountsLine, axes.count) || !ReadTriple(lines, kInfCellSizeLine, axes.cell)) {
    return "the INF file lacks the transforming parameters (first, last, "
           "counts and cell sizes)";
  }
  for (int a = 0; a < 3; ++a) {
    // Must come before the cell sizes are derived, as the layer count is a divisor there.
    if (axes.count[a] < 1) return "the INF file gives a volume axis with no cells";
    if (!std::isfinite(axes.first[a]) || !std::isfinite(axes.last[a]))
      return std::string("the INF file gives ") + kAxisNames[a] + " an extent that is not a finite number";
    // A single cell (allowed along the slice axis only) has no cell size;
    // every other axis, and Z always, runs from first to a greater last.
    if ((axes.count[a] > 1 || a == 2) &&
        !(axes.last[a] > axes.first[a] && std::isfinite(axes.cell[a]) && axes.cell[a] > 0))
      return std::string("the INF file gives ") + kAxisNames[a] + " an extent or cell size that does not rise";
  }
  // The cell sizes are derived again from the entered extent, which the INF
  // keeps with the same four decimals, so rounding does not add up along
  // the axis: X and Y centres run from first to last, Z divides its window.
  for (int a = 0; a < 2; ++a) {
    // Centres from 0 to 10 in 21 columns lie 10 / 20 = 0.5 apart. An axis with one cell keeps its
    // printed size, since the divisor would be zero.
    if (axes.count[a] > 1) axes.cell[a] = (axes.last[a] - axes.first[a]) / (axes.count[a] - 1);
  }
  // Kept aside because the next line overwrites it and the check below compares the two.
  const double printed = axes.cell[2];
  // Z runs from edge to edge, so it is divided by the count itself: a window of 0 to 10 in 20
  // layers gives 0.5.
  axes.cell[2] = (axes.last[2] - axes.first[2]) / axes.count[2];
  if (!NearPrinted(printed, axes.cell[2], axes.cell[2]))
    return "the INF file's Z cell size does not divide its window into its layers";
  return "";
}

int ReadInfSliceDirection(const std::vector<std::string>& lines) {
  const int at = FindInfLine(lines, "Slices are ");
  if (at < 0) return -1;
  for (int axis = 0; axis < 3; ++axis) {
    if (lines[at].find(std::string("perpendicular to the ") + kAxisNames[axis] + " axis") != std::string::npos)
      return axis;
  }
  return -1;
}

std::string ReadInfTextTemplate(const std::vector<std::string>& lines) {
  const int at = FindInfLine(lines, "txt_outfilename template = ");
  if (at < 0) return "";
  // Only the template's last component is used, so a name in the INF file
  // cannot lead reads to another folder.
  const std::string& line = lines[at];
  // The line was found by a head containing " = ", so the search cannot fail, and a later " = "
  // inside the template stays part of it.
  const std::string templ = line.substr(line.find(" = ") + 3);
  const size_t separator = templ.find_last_of("\\/");
  std::string name = separator == std::string::npos ? templ : templ.substr(separator + 1);
  // The lambda takes an unsigned char because toupper is undefined for negative values, which a
  // plain char may hold.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name == "." || name == ".." ? "" : name;
}

std::string ReadInfWindows(const std::vector<std::string>& lines, const char* axisName, int slices,
                           std::vector<double>& from, std::vector<double>& to) {
  const std::string heading = StringPrintf(kInfWindowHeading, axisName);
  // Cut after the colon, so the search is for "Z Slice:" and does not depend on the column titles.
  const std::string head = heading.substr(0, heading.find(':') + 1);
  const int at = FindInfLine(lines, head);
  if (at < 0) return "the INF file has no \"" + head + "\" list";
  for (int j = 1; j <= slices; ++j) {
    const size_t line = static_cast<size_t>(at + j);
    int number = 0;
    double low = 0, high = 0;
    // The rows must follow the heading directly and be numbered from 1 without gaps, so a missing
    // or swapped row is noticed here.
    if (!ReadInfWindowRow(lines, line, kInfWindowRow, number, low, high) || number != j) {
      return "the INF file lists fewer slice windows than its " + std::to_string(slices) + " slices";
    }
    if (!std::isfinite(low) || !std::isfinite(high) || low > high)
      return "the INF file's slice window " + std::to_string(j) + " does not run from a number to a greater one";
    // Windows are appended to whatever the vectors already hold, and those read before a bad row
    // stay in them.
    from.push_back(low);
    to.push_back(high);
  }
  return "";
}

std::string ReadInfAmplitudeMethod(const std::vector<std::string>& lines) {
  const int method = FindInfLine(lines, "Method for converting stacked trace");
  // The method stands on the line after this heading, so a heading on the last line gives no
  // method.
  if (method < 0 || static_cast<size_t>(method) + 1 >= lines.size()) return "";
  const std::string& line = lines[static_cast<size_t>(method) + 1];
  const size_t start = line.find_first_not_of(' ');
  // The next line is the method's own only when it is indented.
  return start != std::string::npos && start > 0 ? line.substr(start) : "";
}

bool ReadInfExpanded(const std::vector<std::string>& lines) {
  return FindInfLine(lines, "NOTE: amplitude values above were expanded") >= 0;
}

std::string ReadInfListedCells(const std::vector<std::string>& lines, const InfAxes& axes, const char* heading,
                               const char* what, const std::function<void(int column, int row, int layer)>& cell) {
  int count = 0;
  int at = -1;
  for (size_t i = 0; i < lines.size() && at < 0; ++i) {
    double listed = 0;
    // The heading begins with its count, so there is no fixed opening text to search for; each
    // line is scanned until one fits.
    if (ScanPrintedLine(lines[i], heading, std::span(&listed, 1))) {
      count = WholeNumber(listed);
      at = static_cast<int>(i);
    }
  }
  // A file without the list is valid and means that no cells were listed.
  if (at < 0) return "";
  for (int n = 0; n < count; ++n) {
    // Two lines on from the heading, past the column names: a heading at index 10 puts the first
    // cell at 12.
    const size_t line = static_cast<size_t>(at + 2 + n);
    double read[3] = {};
    if (line >= lines.size() || !ScanPrintedLine(lines[line], kInfCellRow, read)) {
      return "the INF file lists fewer " + std::string(what) + " cells than the " + std::to_string(count) +
             " it announces";
    }
    int listed[3] = {};
    for (int a = 0; a < 3; ++a) {
      listed[a] = WholeNumber(read[a]);
      // Checked before the callback runs, so cell only gets indices inside the volume. Cells
      // handed over before a bad row are not taken back.
      if (listed[a] < 1 || listed[a] > axes.count[a]) {
        return "the INF file lists " + std::string(what == std::string("empty") ? "an " : "a ") + what +
               " cell outside the volume";
      }
    }
    // The file counts from 1 and the callback from 0, so 1, 1, 1 is handed over as 0, 0, 0.
    cell(listed[0] - 1, listed[1] - 1, listed[2] - 1);
  }
  return "";
}

}  // namespace karvel
