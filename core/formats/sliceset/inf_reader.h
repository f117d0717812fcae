// Reads a slice set's INF file back, line by line, by the formats its
// writer prints (inf_lines.h). Each reader returns "" or what the file
// lacks or garbles, in words for the user.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace karvel {

// The INF file's lines, their CR LF or LF ends taken off.
std::vector<std::string> InfFileLines(const std::string& text);

// Index of the first line that starts (after blanks) with `head`, or -1.
int FindInfLine(const std::vector<std::string>& lines, const std::string& head);

// Whether a coordinate printed with four decimals, by the INF file or a TXT
// file, is `expected` within rounding and a small part of the cell size.
bool NearPrinted(double value, double expected, double cell);

// Number, from and to of the window row `row` printed by `format`.
bool ReadInfWindowRow(const std::vector<std::string>& lines, size_t row, const char* format, int& number, double& from,
                      double& to);

// The INF's figures for the three volume axes, in X, Y, Z order; the cell
// sizes derived again from the extents.
struct InfAxes {
  double first[3] = {};
  double last[3] = {};
  int count[3] = {};
  double cell[3] = {};
};
std::string ReadInfAxes(const std::vector<std::string>& lines, InfAxes& axes);

// The slice axis (0 X, 1 Y, 2 Z), or -1 when the file does not say.
int ReadInfSliceDirection(const std::vector<std::string>& lines);

// The last component of the TXT template, upper-cased; "" when there is
// none or it names no file.
std::string ReadInfTextTemplate(const std::vector<std::string>& lines);

// From and to of the `slices` windows along the axis named `axisName`.
std::string ReadInfWindows(const std::vector<std::string>& lines, const char* axisName, int slices,
                           std::vector<double>& from, std::vector<double>& to);

// The amplitude method as worded ("SQUARE"); "" when the file does not say.
std::string ReadInfAmplitudeMethod(const std::vector<std::string>& lines);

// Whether the values were stretched to 0..65535.
bool ReadInfExpanded(const std::vector<std::string>& lines);

// The cells (column, row, layer, from 0) listed under `heading`
// (kInfEmptyCellsHeading or kInfFilledCellsHeading), each handed to `cell`;
// `what` ("empty", "filled") names them in the message. None when the file
// has no such list.
std::string ReadInfListedCells(const std::vector<std::string>& lines, const InfAxes& axes, const char* heading,
                               const char* what, const std::function<void(int column, int row, int layer)>& cell);

}  // namespace karvel
