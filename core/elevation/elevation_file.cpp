/*
 * Turns elevation marks into text lines and back, and builds the name of the file that holds them.
 * Reading loads the whole file under a size cap, then parses it line by line and gives up at the
 * first bad one. Failures come back as a status, which Message turns into a phrase.
 */
#include "core/elevation/elevation_file.h"

#include <iterator>
#include <optional>

#include "core/formats/text/text_fields.h"
#include "platform/files.h"

namespace karvel {

bool WriteElevationLines(std::FILE* out, const std::vector<ElevationMark>& marks) {
  for (const ElevationMark& mark : marks) {
    if (std::fprintf(out, "%lld %.3f\n", static_cast<long long>(mark.trace), mark.z) < 0) return false;
  }
  return true;
}

ElevationFileRead ReadElevationFile(const std::string& name) {
  ElevationFileRead result;
  std::vector<ElevationMark>& marks = result.marks;
  // A written line takes well under 40 bytes.
  std::string text;
  const WholeFileRead read = ReadWholeFile(name, text, kMaxElevationMarks * 40);
  if (read == WholeFileRead::kTooLarge) return {ElevationFileStatus::kTooLarge};
  if (read != WholeFileRead::kRead) return {ElevationFileStatus::kNotOpened};
  int number = 0;
  for (const std::string_view line : TextLines(text)) {
    // Blank lines are counted before they are skipped, so badLine keeps to the file's own
    // numbering.
    ++number;
    if (line.empty()) continue;
    const std::size_t gap = line.find_first_of(" \t");
    const std::optional<long long> trace = FieldInteger(line.substr(0, gap));
    const std::optional<double> z =
        gap == std::string_view::npos ? std::nullopt : FieldDouble(line.substr(gap + 1));
    if (!trace || *trace < 0 || !z) {
      // A fresh record, so marks read before the bad line are dropped.
      return {ElevationFileStatus::kBadLine, {}, number};
    }
    marks.push_back({*trace, *z});
  }
  if (marks.empty()) result.outcome = ElevationFileStatus::kEmpty;
  return result;
}

const char* Message(ElevationFileStatus status) {
  // Indexed by status, so the order must follow the enum; the assertion checks only the count.
  static const char* const kMessages[] = {
      "read",
      "cannot be opened",
      "has a line that is not a trace number and an elevation in metres",
      "holds no marks",
      "is too large for an elevation file",
  };
  static_assert(std::size(kMessages) == static_cast<size_t>(ElevationFileStatus::kCount), "one message per outcome");
  return kMessages[static_cast<size_t>(status)];
}

std::string ElevationFileName(const std::string& name) {
  const std::size_t dot = name.find_last_of('.');
  const std::size_t folder = name.find_last_of("\\/");
  // A dot in a folder name is no extension: "run.1/FILE3" gives "run.1/FILE3.ELV", while
  // "FILE3.DAT" gives "FILE3.ELV".
  const bool hasExtension = dot != std::string::npos && (folder == std::string::npos || dot > folder);
  return (hasExtension ? name.substr(0, dot) : name) + ".ELV";
}

}  // namespace karvel
