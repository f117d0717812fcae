#include "core/formats/sliceset/slice_text_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/formats/text/string_printf.h"
#include "platform/files.h"

namespace karvel {

namespace {

constexpr const char* kLineEnd = "\r\n";

// The number at `at` as strtod reads it. Plain decimals, which is what the
// writer prints, go through from_chars (the same correctly rounded value,
// several times faster over millions of cells); whatever else strtod takes
// (a "+", hexadecimal, "inf", a value beyond range) is left to strtod.
double ReadCellNumber(const char* at, const char* end, const char** after) {
  const char* start = at;
  while (start < end && (*start == ' ' || *start == '\t')) ++start;
  if (start < end && (std::isdigit(static_cast<unsigned char>(*start)) || *start == '-' || *start == '.')) {
    double value = 0;
    const auto [stop, ec] = std::from_chars(start, end, value);
    if (ec == std::errc() && (stop == end || (*stop != 'x' && *stop != 'X'))) {
      *after = stop;
      return value;
    }
  }
  char* stop = nullptr;
  const double value = std::strtod(at, &stop);
  *after = stop;
  return value;
}

}  // namespace

SliceTextWriter::SliceTextWriter(const SliceTextVolume& volume) : volume_(volume), values_(65536) {
  for (int a = 0; a < 3; ++a) {
    double value = volume.first[a];
    for (int i = 0; i < volume.counts[a]; ++i) {
      coordinates_[a].push_back(StringPrintf(kSliceTextCoordinate, value));
      value += volume.cell[a];
    }
  }
}

int SliceTextWriter::SliceCount() const {
  return volume_.direction >= 0 && volume_.direction <= 2 ? volume_.counts[volume_.direction] : 0;
}

const std::string& SliceTextWriter::ValueText(std::uint16_t value) {
  std::string& text = values_[value];
  if (text.empty()) {
    text = volume_.direction == 1 ? StringPrintf(kSliceTextWholeValue, value / 8)
                                  : StringPrintf(kSliceTextRealValue, value / 8.0);
    text += kLineEnd;
  }
  return text;
}

bool SliceTextWriter::Write(std::FILE* file, int slice, SliceFileRecord& record) {
  std::string buffer = kLineEnd;
  constexpr std::size_t kFlushBytes = 1 << 16;
  auto flush = [&] {
    record.crc = Crc32(record.crc, buffer.data(), buffer.size());
    record.bytes += buffer.size();
    const bool written = std::fwrite(buffer.data(), 1, buffer.size(), file) == buffer.size();
    buffer.clear();
    return written;
  };
  const auto rows = static_cast<std::size_t>(volume_.counts[1]);
  const auto layers = static_cast<std::size_t>(volume_.counts[2]);
  if (slice < 0 || slice >= SliceCount() ||
      volume_.values.size() != static_cast<std::size_t>(volume_.counts[0]) * rows * layers)
    return false;
  auto at = [&](std::size_t c, std::size_t r, std::size_t k) { return volume_.values[(c * rows + r) * layers + k]; };
  const auto s = static_cast<std::size_t>(slice);
  // The outer and inner loops' axes, whether the inner coordinate is printed
  // first, and the cell at outer o and inner i.
  auto print = [&](int outerAxis, int innerAxis, bool innerFirst, auto cellAt) {
    const std::vector<std::string>& outer = coordinates_[outerAxis];
    const std::vector<std::string>& inner = coordinates_[innerAxis];
    for (std::size_t o = 0; o < outer.size(); ++o) {
      for (std::size_t i = 0; i < inner.size(); ++i) {
        buffer += innerFirst ? inner[i] : outer[o];
        buffer += innerFirst ? outer[o] : inner[i];
        buffer += ValueText(cellAt(o, i));
        if (buffer.size() >= kFlushBytes && !flush()) return false;
      }
    }
    return true;
  };
  bool printed = false;
  switch (volume_.direction) {
    case 0:  // layers, then rows, of column s: z, y, value
      printed = print(2, 1, false, [&](std::size_t k, std::size_t r) { return at(s, r, k); });
      break;
    case 1:  // layers, then columns, of row s: z, x, value
      printed = print(2, 0, false, [&](std::size_t k, std::size_t c) { return at(c, s, k); });
      break;
    default:  // rows, then columns, of layer s: x, y, value
      printed = print(1, 0, true, [&](std::size_t r, std::size_t c) { return at(c, r, s); });
      break;
  }
  return printed && flush();
}

// The cells are read over the whole file in memory: slice sets run to
// millions of lines, read each time a set is opened.
SliceTextRead ReadSliceTextFile(const std::string& path, bool firstVariesFastest, size_t maxCells, SliceGrid& grid) {
  SliceTextRead result;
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
      const char* after = nullptr;
      number = ReadCellNumber(cursor, lineEnd, &after);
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

}  // namespace karvel
