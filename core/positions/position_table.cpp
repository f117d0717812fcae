/*
 * Turns the text of a position table into a track with one fix per row. ParsePositionTable
 * collects the rows, settles which field holds which value, from a header or else from the number
 * of fields, converts the rows, and last compares them with the profile's traces. The first fault
 * ends the work with a message. The rows are views, not copies, so the text and the rewritten
 * buffers must outlive them.
 */
#include "core/positions/position_table.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "core/formats/text/text_fields.h"
#include "core/positions/track_readers.h"

namespace karvel {
namespace {

// The values index a Columns array directly, and kColumnCount gives its size, so it has to stay
// last.
enum Column { kTrace, kX, kY, kZ, kLatitude, kLongitude, kColumnCount };
constexpr int kNone = -1;

// Quotes are dropped so that a header field written "Easting" in quotes still matches; only the
// letters A to Z are changed.
std::string Lower(std::string_view text) {
  std::string lower(TrimmedText(text));
  std::erase(lower, '"');
  for (char& c : lower) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return lower;
}

using Columns = std::array<int, kColumnCount>;  // field index of each column, or kNone

// The columns a header line names; "n" is settled once the others are known.
Columns NamedColumns(const std::vector<std::string_view>& fields) {
  static const std::map<std::string, Column, std::less<>> kNames = {
      {"trace", kTrace},     {"tr", kTrace},         {"x", kX},
      {"e", kX},             {"east", kX},           {"easting", kX},
      {"y", kY},             {"north", kY},          {"northing", kY},
      {"z", kZ},             {"elev", kZ},           {"elevation", kZ},
      {"h", kZ},             {"lat", kLatitude},     {"latitude", kLatitude},
      {"lon", kLongitude},   {"long", kLongitude},   {"longitude", kLongitude}};
  Columns columns;
  columns.fill(kNone);
  int n = kNone;
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string name = Lower(fields[i]);
    if (name == "n") {
      if (n == kNone) n = static_cast<int>(i);
      continue;
    }
    const auto found = kNames.find(name);
    // The first column with a given meaning wins: in a table headed x, easting, y the second
    // column is ignored.
    if (found != kNames.end() && columns[found->second] == kNone) columns[found->second] = static_cast<int>(i);
  }
  // Decided after the loop because it depends on columns that may stand further right. A header n,
  // e, z makes n the north; n, x, y or n, lat, lon makes it the trace; with both trace and y named
  // elsewhere, n is ignored.
  if (n != kNone) {
    if (columns[kY] == kNone && columns[kLatitude] == kNone) columns[kY] = n;
    else if (columns[kTrace] == kNone) columns[kTrace] = n;
  }
  return columns;
}

// The columns of a table without a header, from its first row.
Columns CountedColumns(const std::vector<std::vector<std::string_view>>& rows) {
  Columns columns;
  columns.fill(kNone);
  const size_t count = rows.empty() ? 0 : rows.front().size();
  // Stays true only while each first field is a whole number above the one before it, so a
  // repeated number is enough to rule out a trace column.
  bool risingWholeNumbers = true;
  std::optional<long long> previous;
  for (const auto& row : rows) {
    const std::optional<long long> value = row.empty() ? std::nullopt : FieldInteger(row[0]);
    if (!value || (previous && *value <= *previous)) {
      risingWholeNumbers = false;
      break;
    }
    previous = value;
  }
  // The field count is that of the first row. Rows 0 10.5 20.1 and 5 11.0 20.3 read as trace, x,
  // y, whereas 10.5 20.1 3.2 reads as x, y, z. From four fields on, the first is taken as the
  // trace without the rising test.
  if (count >= 4 || (count == 3 && risingWholeNumbers)) {
    columns[kTrace] = 0, columns[kX] = 1, columns[kY] = 2;
    if (count >= 4) columns[kZ] = 3;
  } else if (count >= 2) {
    columns[kX] = 0, columns[kY] = 1;
    if (count == 3) columns[kZ] = 2;
  }
  return columns;
}

std::string Line(int number) { return "line " + std::to_string(number); }

// The trace checks of a table that names its traces.
std::string CheckTraceNumbers(const std::string& name, const std::vector<int>& lines, long long traces,
                              std::vector<PositionFix>& fixes) {
  // `lines` holds the file line of every fix.
  if (fixes.empty()) return "";
  const auto [low, high] = std::minmax_element(fixes.begin(), fixes.end(),
                                               [](const PositionFix& a, const PositionFix& b) { return a.trace < b.trace; });
  // Only a highest number equal to the trace count proves counting from 1: for 500 traces, 1 to
  // 500 becomes 0 to 499, but 1 to 499 is left alone, as those are all valid numbers from 0. This
  // must come before the range check, which would refuse 500.
  if (low->trace >= 1 && high->trace == traces) {
    for (PositionFix& fix : fixes) --fix.trace;
  }
  // Looks for a neighbouring pair that does not fall; finding none means the whole table is
  // reversed. A single row would pass trivially, hence the size test below. Done ahead of the row
  // checks, which would otherwise blame the second row alone.
  const bool falling = std::adjacent_find(fixes.begin(), fixes.end(), [](const PositionFix& a, const PositionFix& b) {
                         return b.trace >= a.trace;
                       }) == fixes.end();
  if (fixes.size() >= 2 && falling) {
    return name + ": its rows run from trace " + std::to_string(fixes.front().trace) + " down to trace " +
           std::to_string(fixes.back().trace) +
           ", reversed against the profile's trace order; list the rows from the first trace.";
  }
  // Counts how often each step between neighbours occurs, and the commonest tells a full table
  // from a sparse one. Traces 0, 1, 2, 5, 6 have a usual step of 1, so trace 5 is refused with 2
  // skipped; 0, 10, 20, 35 have a usual step of 10 and may have gaps. On a tie the smaller step
  // wins, as the map is ordered by step.
  std::map<long long, int> steps;
  for (size_t k = 1; k < fixes.size(); ++k) ++steps[fixes[k].trace - fixes[k - 1].trace];
  const long long usualStep =
      steps.empty() ? 1 : std::max_element(steps.begin(), steps.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  for (size_t k = 0; k < fixes.size(); ++k) {
    const long long trace = fixes[k].trace;
    const std::string at = name + " " + Line(lines[k]) + ": trace " + std::to_string(trace);
    if (trace < 0 || trace >= traces) {
      return at + " is not one of the profile's traces (0 to " + std::to_string(traces - 1) + ").";
    }
    if (k == 0) continue;
    const long long before = fixes[k - 1].trace;
    if (trace == before) return at + " is given again; every row must name a trace of its own.";
    if (trace < before) {
      return at + " follows trace " + std::to_string(before) +
             ": the trace numbers restart or run backwards (two recordings in one file?); keep one recording per "
             "table.";
    }
    if (usualStep == 1 && trace - before > 1) {
      return at + " follows trace " + std::to_string(before) + ": the table lists every trace but skips " +
             std::to_string(trace - before - 1) + " here.";
    }
  }
  return "";
}

}  // namespace

std::string ParsePositionTable(std::string_view text, const std::string& name, long long traces,
                               PositionTable& table) {
  std::vector<std::vector<std::string_view>> rows;
  std::vector<int> lines;
  std::vector<std::string> buffers;  // the rewritten text of semicolon rows, kept while their fields are read
  std::optional<Columns> header;
  int number = 0;
  const std::vector<std::string_view> textLines = TextLines(text);
  // Sized once, before any field is read: growing the vector later could move its strings and
  // leave the views in `rows` dangling.
  buffers.resize(textLines.size());
  for (const std::string_view line : textLines) {
    // Blank and comment lines are counted too, so that messages give the line as an editor shows
    // it.
    ++number;
    const std::string_view content = TrimmedText(line);
    if (content.empty() || content.front() == '#') continue;
    std::vector<std::string_view> fields = TableRowFields(content, buffers[static_cast<size_t>(number - 1)]);
    // Only the first row with content can be a header, and a single field that is not a number
    // makes it one. Such a field in a later row is refused during conversion, if its column is
    // used.
    if (rows.empty() && !header && std::any_of(fields.begin(), fields.end(), [](std::string_view field) {
          return !FieldDouble(field);
        })) {
      header = NamedColumns(fields);
      continue;
    }
    rows.push_back(std::move(fields));
    lines.push_back(number);
  }
  const Columns columns = header ? *header : CountedColumns(rows);
  // Latitude and longitude take precedence over x and y when a header names both pairs. Longitude
  // goes into x and latitude into y.
  const bool geographic = columns[kLatitude] != kNone && columns[kLongitude] != kNone;
  const int xColumn = geographic ? columns[kLongitude] : columns[kX];
  const int yColumn = geographic ? columns[kLatitude] : columns[kY];
  if (xColumn == kNone || yColumn == kNone) {
    return name + ": " +
           (header ? "the header names no x and y columns (expected trace/tr/n, x/e/east/easting, "
                     "y/n/north/northing, z/elev/elevation/h, or lat and lon)."
                   : "its rows hold fewer than two columns; expected x and y, with a trace column first or z last.");
  }

  // The caller's table is untouched when the columns cannot be named, but a later refusal leaves
  // it partly or wholly filled.
  table = PositionTable();
  table.namesTraces = columns[kTrace] != kNone;
  table.track.geographic = geographic;
  for (size_t k = 0; k < rows.size(); ++k) {
    const std::vector<std::string_view>& row = rows[k];
    // A row shorter than the others yields nothing here and is refused by its line number, instead
    // of being read past its end.
    const auto value = [&](int column) -> std::optional<double> {
      return column >= 0 && static_cast<size_t>(column) < row.size() ? FieldDouble(row[static_cast<size_t>(column)])
                                                                     : std::nullopt;
    };
    const std::optional<double> x = value(xColumn), y = value(yColumn);
    // A table without an elevation column gets 0 throughout; where the column exists, a row that
    // leaves it unreadable is refused.
    const std::optional<double> z = columns[kZ] == kNone ? 0.0 : value(columns[kZ]);
    // Without a trace column the row's index is its trace, which holds only if there are as many
    // rows as traces; the count is checked after the loop.
    std::optional<long long> trace = static_cast<long long>(k);
    if (table.namesTraces) {
      trace = static_cast<size_t>(columns[kTrace]) < row.size() ? FieldInteger(row[static_cast<size_t>(columns[kTrace])])
                                                                : std::nullopt;
    }
    if (!x || !y || !z || !trace) {
      return name + " " + Line(lines[k]) + ": expected numbers in the columns " +
             (table.namesTraces ? "trace, " : "") + "x, y" + (columns[kZ] == kNone ? "" : ", z") + ".";
    }
    table.track.fixes.push_back({*trace, *x, *y, *z});
  }
  table.lines = lines;
  if (!table.namesTraces && static_cast<long long>(rows.size()) != traces) {
    return name + ": " + std::to_string(rows.size()) + " rows of positions, but the profile has " +
           std::to_string(traces) + " traces; a table without a trace column needs one row per trace.";
  }
  if (table.namesTraces) return CheckTraceNumbers(name, lines, traces, table.track.fixes);
  return "";
}

}  // namespace karvel
