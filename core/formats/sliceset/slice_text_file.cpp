#include "core/formats/sliceset/slice_text_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/formats/sliceset/slice_set_record.h"
#include "platform/files.h"

namespace karvel {

// The cells are read with strtod over the whole file in memory: slice sets
// run to millions of lines, read each time a set is opened.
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

}  // namespace karvel
