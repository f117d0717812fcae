#include "core/formats/nav/nav_file_readers.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

#include "core/formats/file_stream.h"
#include "core/formats/text/trim_str.h"
#include "core/formats/text/leading_number.h"
#include "core/formats/text/line_reader.h"
#include "platform/files.h"

namespace karvel {
namespace {

const char* const kMrkMessages[] = {
    "GetMrkData() No Errors.",
    "GetMrkData() Error: Unable to open MRK file.",
    "GetMrkData() Error: Problem getting data from MRK file.",
    "GetMrkData() Error: Unable to allocate storage for MRK values.",
    "GetMrkData() Error: EOF reached or error before all ticks retreived.",
    "GetMrkData() Error: Less than two ticks in file.",
};

const char* const kXyzMessages[] = {
    "GetXyzData() No Errors.",
    "GetXyzData() Error: Unable to open XYZ file.",
    "GetXyzData() Error: Problem getting data from XYZ file.",
    "GetXyzData() Error: Unable to allocate storage for XYZ values.",
    "GetXyzData() Error: EOF reached or error before all values retreived.",
    "GetXyzData() Error: Less than two ticks in file.",
};
static_assert(std::size(kMrkMessages) == kNavFileCountBelowTwo + 1, "one message per outcome");
static_assert(std::size(kXyzMessages) == kNavFileCountBelowTwo + 1, "one message per outcome");

// Takes one XYZ record line apart; false when a field is missing, which ends
// the reading. `line` is changed in place.
bool ParseXyzRecord(char* line, TickXyz& record) {
  record.x = ParseLeadingReal(line);
  char* rest = std::strchr(line, ' ');
  if (!rest) return false;
  rest = TrimStr(rest);
  record.y = ParseLeadingReal(rest);
  rest = std::strchr(rest, ' ');
  if (!rest) return false;
  rest = TrimStr(rest);
  record.z = ParseLeadingReal(rest);
  return true;
}

// Room to reserve for `expected` values: every value takes at least one byte
// of the file, so a count beyond the file size cannot be met and is not
// allocated up front.
std::size_t ReserveFor(const std::string& name, int expected) {
  const long long size = FileSize(name);
  return static_cast<std::size_t>(size >= 0 && size < expected ? size : expected);
}

// What one value line gives a navigation-file reader.
enum class LineOutcome { kValue, kSkip, kStop };

// Reads a count line and then value lines until `count` values are stored:
// `parse(line, value)` turns one line into a value, skips it, or ends the
// reading. Statuses as GetMrkData and GetXyzData share them.
template <typename T, typename Parse>
NavFileStatus ReadNavFile(const std::string& name, int32_t& count, std::vector<T>& out, Parse parse) {
  count = 0;
  out.clear();
  UniqueFile file = OpenUniqueFile(name, "r");
  if (!file) return kNavFileNotOpened;
  LineReader lines(file.get(), kNavLinePiece);
  std::string line;
  if (!lines.Next(line)) return kNavFileNoCount;
  const int expected = ParseLeadingInt(line.c_str());
  if (expected < 2) return kNavFileCountBelowTwo;
  std::vector<T> values;
  try {
    values.reserve(ReserveFor(name, expected));
  } catch (const std::bad_alloc&) {
    return kNavFileNoStorage;
  } catch (const std::length_error&) {
    return kNavFileNoStorage;
  }
  while (static_cast<int>(values.size()) < expected && lines.Next(line)) {
    T value{};
    const LineOutcome outcome = parse(line, value);
    if (outcome == LineOutcome::kStop) break;
    if (outcome == LineOutcome::kValue) values.push_back(value);
  }
  if (static_cast<int>(values.size()) < expected) return kNavFileTooFewValues;
  out = std::move(values);
  count = expected;
  return kNavFileRead;
}

}  // namespace

NavFileStatus GetMrkData(const std::string& name, int32_t& count, std::vector<int32_t>& traceNumbers) {
  return ReadNavFile(name, count, traceNumbers, [](std::string& line, int32_t& value) {
    value = ParseLeadingInt(line.c_str());  // a blank line reads as trace 0
    return LineOutcome::kValue;
  });
}

NavFileStatus GetXyzData(const std::string& name, int32_t& count, std::vector<TickXyz>& records) {
  return ReadNavFile(name, count, records, [](std::string& line, TickXyz& record) {
    char* text = TrimStr(line.data());
    if (*text == '\0') return LineOutcome::kSkip;  // blank lines are no records
    return ParseXyzRecord(text, record) ? LineOutcome::kValue : LineOutcome::kStop;
  });
}

const char* GetMrkDataMessage(int status) {
  if (status < 0 || status >= static_cast<int>(std::size(kMrkMessages))) return "";
  return kMrkMessages[status];
}

const char* GetXyzDataMessage(int status) {
  if (status < 0 || status >= static_cast<int>(std::size(kXyzMessages))) return "";
  return kXyzMessages[status];
}

}  // namespace karvel
