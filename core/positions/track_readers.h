// Readers of the position files recorded beside radar profiles:
// - DZG (GSSI units): NMEA sentences, each fix tied to the scan named by the
//   "$GSSIS,scan,..." line before it (scans count from 0);
// - GPS (Sensors & Software units): "Trace #n at position p" lines, each
//   followed by its NMEA fix (traces count from 1 in these files);
// - CSV or text tables (total station, RTK): one row per fix, trace number
//   (from 0), X, Y and optionally Z in metres, separated by commas,
//   semicolons, tabs or blanks, with an optional header line;
// - COR (MALA units): see cor_track.h.
// Fixes without a usable position (NMEA quality 0, empty fields, a bad
// checksum, a fix tied to no trace, a row that does not read) are skipped
// and counted. The NMEA readers record the line of each fix.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/positions/track.h"

namespace karvel {

enum class TrackFormat { kDzg, kGps, kCsv, kCor };

// "dzg", "gps", "csv" or "cor" (any case).
std::optional<TrackFormat> ParseTrackFormat(std::string_view name);

// The extension of a profile's track file: ".DZG", ".GPS", ".CSV" or ".COR".
const char* TrackExtension(TrackFormat format);

// Parsers of a whole file's text.
Track ParseDzgTrack(std::string_view text);
Track ParseGpsTrack(std::string_view text);
Track ParseCsvTrack(std::string_view text);

// The fields of one table row: comma and semicolon rows split at each
// separator (a semicolon row's decimal commas read as points, through
// `buffer`); otherwise runs of blanks and tabs separate.
std::vector<std::string_view> TableRowFields(std::string_view line, std::string& buffer);

// Fewest usable fixes a track must hold to place a profile.
inline constexpr size_t kMinTrackFixes = 2;

// Reads the track file `name` (a program file name). Returns "" or a message
// naming the file: it cannot be read, or holds fewer than two usable fixes.
std::string ReadTrack(TrackFormat format, const std::string& name, Track& track);

}  // namespace karvel
