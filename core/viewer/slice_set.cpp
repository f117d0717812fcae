#include "core/viewer/slice_set.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "platform/path.h"

namespace karvel {
namespace {

constexpr const char* kAxisNames[3] = {"X", "Y", "Z"};

bool ReadWholeFile(const std::string& name, std::string& text) {
  std::ifstream file(ResolvePath(name), std::ios::binary);
  if (!file) return false;
  std::ostringstream contents;
  contents << file.rdbuf();
  if (file.bad()) return false;
  text = contents.str();
  return true;
}

// The text after `key` on a line that starts with it (blanks before the key
// allowed), without its line end; false when no line does.
bool ValueAfter(const std::vector<std::string>& lines, const std::string& key, std::string& value) {
  for (const std::string& line : lines) {
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    value = line.substr(start + key.size());
    return true;
  }
  return false;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The TXT file of slice `number`: the template, the number with at least two
// digits, upper-cased, and ".TXT".
std::string SliceFileName(const std::string& templateName, int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", number);
  std::string name = templateName + digits;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  return name + ".TXT";
}

// The folder part of a program file name, separator included; empty when it
// has none.
std::string FolderOf(const std::string& name) {
  const size_t cut = name.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
}

// The extents listed after the "Slice:     FROM          TO" heading.
void ReadExtents(const std::vector<std::string>& lines, SliceSet& set) {
  auto heading = std::find_if(lines.begin(), lines.end(),
                              [](const std::string& line) { return line.find(" Slice:     FROM") != std::string::npos; });
  if (heading == lines.end()) return;
  for (auto line = heading + 1; line != lines.end(); ++line) {
    int number = 0;
    double from = 0, to = 0;
    if (std::sscanf(line->c_str(), "%d %lf %lf", &number, &from, &to) != 3) break;
    set.from.push_back(from);
    set.to.push_back(to);
  }
}

}  // namespace

const char* SliceSet::AxisName() const { return kAxisNames[std::clamp(direction, 0, 2)]; }
const char* SliceSet::AcrossName() const { return direction == 0 ? "Y" : "X"; }
const char* SliceSet::AlongName() const { return direction == 2 ? "Y" : "Z"; }

bool ReadSliceGrid(const std::string& name, SliceGrid& grid, bool firstVariesFastest) {
  std::string text;
  if (!ReadWholeFile(name, text)) return false;
  SliceGrid read;
  const char* at = text.c_str();
  const char* const end = at + text.size();
  while (at < end) {
    char* next = nullptr;
    const double a = std::strtod(at, &next);
    if (next == at) break;
    at = next;
    const double b = std::strtod(at, &next);
    if (next == at) return false;
    at = next;
    const double fast = firstVariesFastest ? a : b;
    const double slow = firstVariesFastest ? b : a;
    const double value = std::strtod(at, &next);
    if (next == at || !std::isfinite(value)) return false;
    at = next;
    if (read.values.empty() || slow != read.along.back()) {
      if (read.along.size() == 1) read.columns = static_cast<int>(read.across.size());
      read.along.push_back(slow);
    }
    if (read.along.size() == 1) read.across.push_back(fast);
    read.values.push_back(value);
  }
  if (read.along.size() == 1) read.columns = static_cast<int>(read.across.size());
  if (read.values.empty() || read.values.size() != static_cast<size_t>(read.columns) * read.along.size())
    return false;
  // Anything but blanks after the last full line is not part of a grid.
  if (std::strspn(at, " \t\r\n") != static_cast<size_t>(end - at)) return false;
  read.rows = static_cast<int>(read.along.size());
  const auto [low, high] = std::minmax_element(read.values.begin(), read.values.end());
  read.low = *low;
  read.high = *high;
  grid = std::move(read);
  return true;
}

int ReadSliceSet(const std::string& infName, SliceSet& set) {
  std::string text;
  if (!ReadWholeFile(infName, text)) return kSliceSetNoInf;
  const std::vector<std::string> lines = Lines(text);
  std::string templateName, perpendicular, count;
  if (!ValueAfter(lines, "txt_outfilename template = ", templateName) ||
      !ValueAfter(lines, "Slices are ", perpendicular) || !ValueAfter(lines, "Number of slices (", count))
    return kSliceSetNotInf;
  SliceSet read;
  const size_t axis = perpendicular.find(" axis.");
  if (axis == std::string::npos || axis == 0) return kSliceSetNotInf;
  const char letter = perpendicular[axis - 1];
  if (letter < 'X' || letter > 'Z') return kSliceSetNotInf;
  read.direction = letter - 'X';
  const size_t equals = count.find("= ");
  const int slices = equals == std::string::npos ? 0 : std::atoi(count.c_str() + equals + 2);
  if (slices <= 0) return kSliceSetNotInf;

  // A set moved to another folder is found beside its INF file.
  const std::string nearInf = FolderOf(infName) + templateName.substr(FolderOf(templateName).size());
  const bool atTemplate = PathExists(SliceFileName(templateName, 1));
  const std::string stem = atTemplate ? templateName : nearInf;
  for (int number = 1; number <= slices; ++number) {
    SliceGrid grid;
    const std::string name = SliceFileName(stem, number);
    if (!PathExists(name)) return kSliceSetNoSlice;
    // Horizontal slices list x fastest; vertical ones list z first and
    // vary their second coordinate fastest.
    if (!ReadSliceGrid(name, grid, read.direction == 2)) return kSliceSetBadSlice;
    if (!read.slices.empty() && (grid.columns != read.slices[0].columns || grid.rows != read.slices[0].rows))
      return kSliceSetMixedGrids;
    read.slices.push_back(std::move(grid));
  }
  ReadExtents(lines, read);
  read.from.resize(read.slices.size(), 0);
  read.to.resize(read.slices.size(), 0);
  read.low = read.slices[0].low;
  read.high = read.slices[0].high;
  for (const SliceGrid& grid : read.slices) {
    read.low = std::min(read.low, grid.low);
    read.high = std::max(read.high, grid.high);
  }
  set = std::move(read);
  return kSliceSetRead;
}

std::string SliceWindowText(const SliceSet& set, size_t index) {
  if (index >= set.from.size() || index >= set.to.size()) return {};
  char text[96];
  std::snprintf(text, sizeof text, "%s %.4f to %.4f", set.AxisName(), set.from[index], set.to[index]);
  return text;
}

const char* ReadSliceSetMessage(int status) {
  switch (status) {
    case kSliceSetRead: return "The slice set was read.";
    case kSliceSetNoInf: return "The INF file cannot be read.";
    case kSliceSetNotInf: return "The file is not the INF file of a slice run with TXT slices.";
    case kSliceSetNoSlice: return "A TXT slice file of the set cannot be found.";
    case kSliceSetBadSlice: return "A TXT slice file of the set does not hold a full grid of values.";
    default: return "The TXT slice files of the set differ in size.";
  }
}

}  // namespace karvel
