/*
 * Reads MALA position rows into a geographic track, and checks separately that its traces exist on
 * the line. Each row is split, its coordinates get their signs from the hemisphere letters, and a
 * row that fails a test is counted without stopping the rest. ParseCorTrack does not know the
 * line's length, so CheckCorTraces is a second step for when it is known.
 */
#include "core/positions/cor_track.h"

#include <cmath>
#include <optional>
#include <vector>

#include "core/formats/text/text_fields.h"

namespace karvel {
namespace {

constexpr size_t kCorFields = 10;

// Tab-separated fields, or runs of blanks when the row holds no tab.
std::vector<std::string_view> CorFields(std::string_view line) {
  // One tab makes tabs the separator for the whole row, so blanks inside a field do not split it.
  if (line.find('\t') != std::string_view::npos) return SplitFields(line, '\t');
  std::vector<std::string_view> fields;
  size_t at = 0;
  while ((at = line.find_first_not_of(' ', at)) != std::string_view::npos) {
    const size_t end = line.find(' ', at);
    fields.push_back(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    at = end == std::string_view::npos ? line.size() : end;
  }
  return fields;
}

// Degrees signed by their hemisphere letter; nothing for a bad one.
std::optional<double> SignedDegrees(std::string_view number, std::string_view hemisphere, char positive,
                                    char negative, double limit) {
  const std::optional<double> degrees = FieldDouble(number);
  const std::string_view letter = TrimmedText(hemisphere);
  // The letter carries the sign, so a negative number is refused: 12.5 with S gives -12.5, but
  // -12.5 with S gives nothing.
  if (!degrees || *degrees < 0 || *degrees > limit || letter.size() != 1) return std::nullopt;
  if (letter[0] == positive) return *degrees;
  if (letter[0] == negative) return -*degrees;
  return std::nullopt;
}

}  // namespace

Track ParseCorTrack(std::string_view text) {
  Track track;
  track.geographic = true;
  for (std::string_view line : TextLines(text)) {
    if (line.empty()) continue;
    const std::vector<std::string_view> fields = CorFields(line);
    // Fields past the tenth are ignored.
    if (fields.size() < kCorFields) {
      ++track.skipped;
      continue;
    }
    const std::optional<long long> trace = FieldInteger(fields[0]);
    const std::optional<double> latitude = SignedDegrees(fields[3], fields[4], 'N', 'S', 90);
    const std::optional<double> longitude = SignedDegrees(fields[5], fields[6], 'E', 'W', 180);
    const std::optional<double> elevation = FieldDouble(fields[7]);
    const std::optional<long long> quality = FieldInteger(fields[9]);
    if (!trace || *trace < 1 || !latitude || !longitude || !elevation || !quality || *quality == 0) {
      ++track.skipped;
      continue;
    }
    // Trace 1 in the file is held as 0, and longitude goes before latitude, the reverse of the
    // file.
    track.fixes.push_back({*trace - 1, *longitude, *latitude, *elevation});
  }
  return track;
}

std::string CheckCorTraces(const Track& track, long long traces, const std::string& name) {
  for (const PositionFix& fix : track.fixes) {
    // Traces count from 0, so on a line of 500 the first one beyond is 500, reported as 501 in the
    // file's counting.
    if (fix.trace < traces) continue;
    return name + ": a position is given for trace " + std::to_string(fix.trace + 1) + ", but the line holds " +
           std::to_string(traces) + " traces.";
  }
  return "";
}

}  // namespace karvel
