/*
 * Turns the text of a position file into a Track of fixes tied to trace numbers counted from 0.
 * ReadTrack loads the file, hands its text to the parser for the format and refuses a result with
 * too few fixes. The DZG and GPS parsers share one loop and differ only in how they recognise a
 * line that names a trace; the table parser instead splits rows into fields. Input that gives no
 * usable position is counted in `skipped` rather than ending the parse.
 */
#include "core/positions/track_readers.h"

#include <cstdio>
#include <vector>

#include "core/positions/cor_track.h"
#include "core/positions/nmea.h"
#include "core/formats/text/text_fields.h"
#include "platform/files.h"

namespace karvel {
namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Folds only the letters A to Z, so the comparison does not depend on the locale.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The NMEA formats: a line naming a trace, then the GGA fix taken there.
// `traceOf` gives the trace a line names, or nothing for other lines.
template <typename TraceOf>
Track ParseNmeaTrack(std::string_view text, TraceOf&& traceOf) {
  Track track;
  track.geographic = true;
  // The trace waiting for its fix. A negative number from `traceOf` still marks a trace line, so
  // it clears an earlier trace; nothing from `traceOf` means some other line, which leaves the
  // waiting trace alone.
  std::optional<int64_t> pending;
  int number = 0;
  for (std::string_view line : TextLines(text)) {
    ++number;
    if (const std::optional<int64_t> trace = traceOf(line)) {
      pending = *trace >= 0 ? trace : std::nullopt;
      continue;
    }
    if (!IsGgaSentence(line)) continue;
    const std::optional<GeoFix> fix = ParseGga(line);
    // A fix that reads but has no waiting trace is skipped too, such as a second GGA line after
    // one trace line.
    if (!fix || !pending) {
      ++track.skipped;
    } else {
      track.fixes.push_back({*pending, fix->longitude, fix->latitude, fix->altitude});
      track.lines.push_back(number);
    }
    // Each fix belongs to the trace line just before it only.
    pending.reset();
  }
  return track;
}

}  // namespace

// For a semicolon row the returned views point into `buffer`, so they hold only until the buffer
// changes or goes away; otherwise they point into `line`.
std::vector<std::string_view> TableRowFields(std::string_view line, std::string& buffer) {
  // The semicolon is tried first, so that "7;2,5;3,5" gives 7, 2.5 and 3.5 instead of being split
  // at its decimal commas.
  for (char separator : {';', ','}) {
    if (line.find(separator) == std::string_view::npos) continue;
    if (separator == ';') {
      // Semicolon tables often come with decimal commas.
      buffer.assign(line);
      for (char& c : buffer) c = c == ',' ? '.' : c;
      line = buffer;
    }
    return SplitFields(line, separator);
  }
  std::vector<std::string_view> fields;
  size_t at = 0;
  while (at < line.size()) {
    const size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    const size_t end = line.find_first_of(" \t", start);
    fields.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    at = end == std::string_view::npos ? line.size() : end;
  }
  return fields;
}

std::optional<TrackFormat> ParseTrackFormat(std::string_view name) {
  if (SameLetters(name, "dzg")) return TrackFormat::kDzg;
  if (SameLetters(name, "gps")) return TrackFormat::kGps;
  if (SameLetters(name, "csv")) return TrackFormat::kCsv;
  if (SameLetters(name, "cor")) return TrackFormat::kCor;
  return std::nullopt;
}

const char* TrackExtension(TrackFormat format) {
  switch (format) {
    case TrackFormat::kDzg: return ".DZG";
    case TrackFormat::kGps: return ".GPS";
    case TrackFormat::kCsv: return ".CSV";
    case TrackFormat::kCor: return ".COR";
  }
  return "";
}

Track ParseDzgTrack(std::string_view text) {
  return ParseNmeaTrack(text, [](std::string_view line) -> std::optional<int64_t> {
    constexpr std::string_view kScanLine = "$GSSIS,";
    // On a line shorter than the prefix, substr gives what there is, which compares unequal.
    if (line.substr(0, kScanLine.size()) != kScanLine) return std::nullopt;
    // The checksum after '*' is cut off first, so it cannot end up in the scan field.
    const std::vector<std::string_view> fields = SplitFields(line.substr(0, line.find('*')), ',');
    // A scan line that does not read ties the next fix to no scan.
    return FieldInteger(fields[1]).value_or(-1);
  });
}

Track ParseGpsTrack(std::string_view text) {
  return ParseNmeaTrack(text, [](std::string_view line) -> std::optional<int64_t> {
    constexpr std::string_view kTraceLine = "Trace #";
    if (line.substr(0, kTraceLine.size()) != kTraceLine) return std::nullopt;
    line.remove_prefix(kTraceLine.size());
    // The number ends at the first blank, or at the end of the line: "Trace #12 at position 5"
    // gives 12, stored as trace 11. "Trace #0" gives -1, which leaves the next fix without a
    // trace.
    const std::optional<long long> number = FieldInteger(line.substr(0, line.find(' ')));
    // These files count traces from 1; the mark files from 0.
    return number && *number >= 1 ? *number - 1 : -1;
  });
}

Track ParseCsvTrack(std::string_view text) {
  Track track;
  bool firstRow = true;
  std::string buffer;
  for (std::string_view line : TextLines(text)) {
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> fields = TableRowFields(line, buffer);
    const std::optional<long long> trace = FieldInteger(fields[0]);
    // Only the first row that is neither empty nor a '#' line can be a header, and only when its
    // first field is not a number. A first row starting with 1.5 is therefore data, and is counted
    // as skipped because its trace is not an integer.
    const bool header = firstRow && !FieldDouble(fields[0]);
    firstRow = false;
    if (header) continue;
    // Z starts at 0 so that a three-field row passes the check below; a fourth field that does not
    // read clears it and the row is skipped.
    std::optional<double> x, y, z = 0.0;
    if (fields.size() >= 3) x = FieldDouble(fields[1]), y = FieldDouble(fields[2]);
    if (fields.size() >= 4) z = FieldDouble(fields[3]);
    if (!trace || *trace < 0 || !x || !y || !z || fields.size() > 4) {
      ++track.skipped;
      continue;
    }
    track.fixes.push_back({*trace, *x, *y, *z});
  }
  return track;
}

std::string ReadTrack(TrackFormat format, const std::string& name, Track& track) {
  std::string text;
  if (ReadWholeFile(name, text) != WholeFileRead::kRead) return "Unable to read the position file " + name + ".";
  switch (format) {
    case TrackFormat::kDzg: track = ParseDzgTrack(text); break;
    case TrackFormat::kGps: track = ParseGpsTrack(text); break;
    case TrackFormat::kCsv: track = ParseCsvTrack(text); break;
    case TrackFormat::kCor: track = ParseCorTrack(text); break;
  }
  // `track` has already been replaced here, so after this message it holds the few fixes found;
  // after a failed read it is left as it was.
  if (track.fixes.size() < kMinTrackFixes) {
    return "The position file " + name + " holds " + std::to_string(track.fixes.size()) +
           " usable position fix(es), fewer than two (" + std::to_string(track.skipped) +
           " without a usable position).";
  }
  return "";
}

}  // namespace karvel
