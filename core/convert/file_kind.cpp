/*
 * Names a file by running a chain of tests from the most specific to the loosest, the first match
 * deciding. Extensions of other vendors' radar data are compared before the file is opened; the
 * remaining tests look at one buffer from the start of the file, first for signatures, then for
 * XML, then for lines with known keywords, and last for columns of numbers. Whatever fits none of
 * them, or cannot be opened, comes back as the default guess with an empty name.
 */
#include "core/convert/file_kind.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <string_view>
#include <vector>

#include "core/formats/file_stream.h"
#include "core/formats/text/text_fields.h"

namespace karvel {
namespace {

constexpr size_t kSniffBytes = 8192;

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }
bool Holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }
// Whether a line of `text` starts with `start` (blanks before it allowed).
bool HasLineStarting(std::string_view text, std::string_view start) {
  for (std::string_view line : TextLines(text))
    if (StartsWith(line, start)) return true;
  return false;
}

std::string LowerExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  // A dot with a slash after it belongs to a folder, so "run.2/line" has no extension. "LINE.RD5"
  // gives ".rd5", with its dot, as kOtherRadar spells them.
  if (dot == std::string::npos || path.find_first_of("\\/", dot) != std::string::npos) return "";
  std::string extension = path.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// Radar data of other vendors, known by extension only.
struct OtherRadar {
  const char* extension;
  const char* name;
};
constexpr OtherRadar kOtherRadar[] = {
    {".dt", "IDS radar data (.dt)"},
    {".iprb", "MALA GroundVision radar data (.iprb)"},
    {".iprh", "a MALA GroundVision header (.iprh)"},
    {".rd5", "MALA radar data (.rd5)"},
};

// Any lines that do not parse are skipped until the first row of numbers; after it, one such line
// rejects the text. So "x,y" followed by "1.5;2" is a table, but "1,2" followed by "end" is not. A
// line of separators alone is rejected wherever it stands, since it leaves `any` false.
bool IsTableOfNumbers(std::string_view text) {
  int rows = 0;
  for (std::string_view line : TextLines(text)) {
    if (line.empty() || line.front() == '#') continue;
    bool numbers = true, any = false;
    size_t at = 0;
    while (at < line.size() && numbers) {
      const size_t start = line.find_first_not_of(" \t,;", at);
      if (start == std::string_view::npos) break;
      // The last field has no separator after it; std::min turns that npos into the line's length.
      const size_t end = std::min(line.find_first_of(" \t,;", start), line.size());
      numbers = FieldDouble(line.substr(start, end - start)).has_value();
      any = true;
      at = end;
    }
    // A header line naming the columns is allowed before the numbers.
    if (!numbers && rows == 0) continue;
    if (!numbers || !any) return false;
    ++rows;
  }
  return rows >= 1;
}

// Judges by the first line alone. The count of fields is tested first, which keeps the indexes 3
// and 5 within the vector.
bool IsMalaCor(std::string_view text) {
  const std::vector<std::string_view> lines = TextLines(text);
  if (lines.empty()) return false;
  const std::vector<std::string_view> fields = SplitFields(lines.front(), '\t');
  return fields.size() >= 10 && FieldInteger(fields[0]) && FieldDouble(fields[3]) && FieldDouble(fields[5]);
}

FileKindGuess Guess(FileKind kind, std::string name) { return {kind, std::move(name)}; }

}  // namespace

FileKindGuess GuessFileKind(const std::string& path) {
  const std::string extension = LowerExtension(path);
  for (const OtherRadar& radar : kOtherRadar) {
    if (extension == radar.extension)
      return Guess(FileKind::kUnsupportedRadar, std::string(radar.name) + ", which is not supported");
  }
  UniqueFile file = OpenUniqueFile(path, "rb");
  if (!file) return {};
  std::string head(kSniffBytes, '\0');
  // Cut to what was really read: the padding zero bytes of a short file would otherwise make the
  // table test below reject it as binary.
  head.resize(std::fread(head.data(), 1, head.size(), file.get()));
  // A line cut by the end of what was read is left out.
  if (head.size() == kSniffBytes && head.rfind('\n') != std::string::npos) head.resize(head.rfind('\n'));
  const std::string_view text = head;

  if (StartsWith(text, "\x89PNG") || StartsWith(text, "\xFF\xD8\xFF") || StartsWith(text, "II*") ||
      StartsWith(text, "MM\0*") || StartsWith(text, "BM"))
    return Guess(FileKind::kPicture, "a picture");
  // Text that opens like XML is settled here: without a DZX sign it is unknown, and no later test
  // sees it.
  if (StartsWith(TrimmedText(text), "<?xml") || StartsWith(TrimmedText(text), "<")) {
    if (Holds(text, "DZX") || Holds(text, "WayPt") || Holds(text, "GSSI") || extension == ".dzx")
      return Guess(FileKind::kGssiDzx, "a GSSI DZX mark file, XML");
    return {};
  }
  if (HasLineStarting(text, "$GSSIS,")) return Guess(FileKind::kGssiDzg, "a GSSI DZG position file, NMEA");
  if (HasLineStarting(text, "Trace #") && HasLineStarting(text, "$GP")) return Guess(FileKind::kSsGps, "an S&S GPS position file");
  if (HasLineStarting(text, "NUMBER OF TRACES") && HasLineStarting(text, "NUMBER OF PTS/TRC"))
    return Guess(FileKind::kSsHd, "an S&S HD info file");
  if (HasLineStarting(text, "SAMPLES:") && (HasLineStarting(text, "TIMEWINDOW:") || HasLineStarting(text, "FREQUENCY:")))
    return Guess(FileKind::kMalaRad, "a MALA .rad header");
  if (IsMalaCor(text)) return Guess(FileKind::kMalaCor, "a MALA .cor position file");
  // Comes last because almost any column of figures passes; a zero byte marks the content as
  // binary.
  if (text.find('\0') == std::string_view::npos && IsTableOfNumbers(text))
    return Guess(FileKind::kTable, "a table of numbers");
  return {};
}

}  // namespace karvel
