/*
 * Splits and matches keyword lines and lays out gain values in lines of text. The HD reader splits
 * a line first and looks its key up afterwards, since the exact match allows no blanks around the
 * key.
 */
#include "core/formats/dt1/hd_text.h"

#include "core/formats/text/string_printf.h"
#include "core/formats/text/trim_str.h"

namespace karvel {

std::optional<KeywordLine> SplitKeywordLine(std::string_view line) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return KeywordLine{TrimStr(std::string(line.substr(0, equals))),
                     TrimStr(std::string(line.substr(equals + 1)))};
}

int MatchHdKeyword(std::string_view key) {
  for (int i = 0; i < kHdFileKeywordCount; ++i) {
    if (key == kHdKeywords[i]) return i;
  }
  return -1;
}

int FindHdKeywordInside(std::string_view key) {
  for (int i = 0; i < kSegyKeywordCount; ++i) {
    if (key.find(kHdKeywords[i]) != std::string_view::npos) return i;
  }
  return -1;
}

std::vector<std::string> GainLines(int count, const double* values, size_t flush_at) {
  std::vector<std::string> lines;
  std::string line = "GAIN POINTS (db) =";
  for (int i = 0; i < count; ++i) {
    if (line.size() >= flush_at) {
      lines.push_back(line);
      line = "GAIN POINTS (db) = ";
    }
    line += StringPrintf(" %7.3f", values[i]);
  }
  // The start alone is 18 characters, so a count of 0 gives no lines, while one value already
  // makes 26.
  if (line.size() >= 20) lines.push_back(line);
  return lines;
}

}  // namespace karvel
