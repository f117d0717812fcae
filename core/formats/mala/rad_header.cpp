/*
 * Turns the text of a .rad header into a RadHeader, line by line, using a small table that gives
 * each numeric key its permitted range. The first bad value ends the parse with a message that
 * names its line, and the header then holds just what came before it. Keys that do not occur keep
 * their defaults; SAMPLES alone is required.
 */
#include "core/formats/mala/rad_header.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "core/formats/text/text_fields.h"

namespace karvel {
namespace {

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// The keys read, with the range each value must lie in.
struct NumberKey {
  const char* key;
  double low, high;
  bool whole;
};
// The lower bound of 1 matters beyond this parser: OpenMalaLine divides the file size by a trace
// size built from this figure.
constexpr NumberKey kSamples{"SAMPLES", 1, 65535, true};
constexpr NumberKey kFrequency{"FREQUENCY", 0, 1e7, false};
constexpr NumberKey kTimeWindow{"TIMEWINDOW", 0, 1e7, false};
constexpr NumberKey kLastTrace{"LAST TRACE", 0, 1e12, true};
constexpr NumberKey kDistanceInterval{"DISTANCE INTERVAL", -1e6, 1e6, false};
constexpr NumberKey kAntennaSeparation{"ANTENNA SEPARATION", -1e6, 1e6, false};
constexpr NumberKey kStacks{"STACKS", 0, 1e9, true};

}  // namespace

RadParse ParseRadHeader(std::string_view text, RadHeader& header) {
  header = RadHeader();
  bool has_samples = false;
  int line_number = 0;
  for (std::string_view line : TextLines(text)) {
    // Counted before the skips below, so lines without a key are included in the number a message
    // gives.
    ++line_number;
    // The first colon separates key and value; later ones stay in the value.
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string key = UpperCase(TrimmedText(line.substr(0, colon)));
    const std::string_view value = TrimmedText(line.substr(colon + 1));
    if (key == "ANTENNAS") {
      header.antennas = std::string(value);
      continue;
    }
    for (const NumberKey* number :
         {&kSamples, &kFrequency, &kTimeWindow, &kLastTrace, &kDistanceInterval, &kAntennaSeparation, &kStacks}) {
      // An empty value is passed over, so "SAMPLES:" with nothing after it ends as kNoSamples, not
      // as kBadNumber.
      if (key != number->key || value.empty()) continue;
      const std::optional<double> read = FieldDouble(value);
      // The range is tested before the casts below. 512.5 is refused for SAMPLES, which must be
      // whole, but accepted for FREQUENCY.
      if (!read || *read < number->low || *read > number->high || (number->whole && std::floor(*read) != *read)) {
        return {RadStatus::kBadNumber, "line " + std::to_string(line_number) + ": " + number->key + " is \"" +
                                           std::string(value) + "\", not a " +
                                           (number->whole ? "whole number" : "number") + " from " +
                                           std::to_string(static_cast<long long>(number->low)) + " to " +
                                           std::to_string(static_cast<long long>(number->high)) + "."};
      }
      // The table entry's address tells which key matched. A key that occurs again overwrites the
      // earlier value.
      if (number == &kSamples) header.samples = static_cast<int>(*read), has_samples = true;
      else if (number == &kFrequency) header.frequency_mhz = *read;
      else if (number == &kTimeWindow) header.time_window_ns = *read;
      else if (number == &kLastTrace) header.last_trace = static_cast<long long>(*read);
      else if (number == &kDistanceInterval) header.distance_interval = *read;
      else if (number == &kAntennaSeparation) header.antenna_separation = *read;
      else header.stacks = static_cast<int>(*read);
    }
  }
  if (!has_samples) return {RadStatus::kNoSamples, "no SAMPLES line gives the samples per trace."};
  return {};
}

}  // namespace karvel
