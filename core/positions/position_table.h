// Position tables as crews bring them from a total station or an RTK rover:
// one row per fix, the columns named by a header line in any order and any
// case (trace / tr / n; x / e / east / easting; y / n / north / northing;
// z / elev / elevation / h; or lat / latitude and lon / long / longitude),
// separated by commas, semicolons, tabs or blanks. "n" is the trace when the
// table names its north otherwise, and the north when it does not (an
// "N,E,Z" table). Columns of other names are left alone.
//
// Without a header the columns are taken by their count: trace, x, y, z for
// four or more; trace, x, y for three whose first column holds rising whole
// numbers, otherwise x, y, z; x, y for two.
//
// A table without a trace column holds one row per trace, in order. Trace
// numbers count from 0, as in the mark files; a table whose numbers run from
// 1 up to the trace count counts from 1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/positions/track.h"

namespace karvel {

struct PositionTable {
  Track track;
  bool namesTraces = false;  // the table has a trace column
  std::vector<int> lines;    // the file line of every fix, from 1
};

// Reads the table `text` of the file `name` for a profile of `traces`
// traces. Returns "" or why the table is refused, naming the file and, where
// one row is at fault, its line: columns that cannot be named, a row that
// does not read, rows that do not match the traces (without a trace column,
// a row count other than `traces`; with one, a trace beyond the last,
// numbers that repeat, skip a trace in a table of every trace, run backwards
// or restart, or a whole table listed from the last trace to the first).
std::string ParsePositionTable(std::string_view text, const std::string& name, long long traces,
                               PositionTable& table);

}  // namespace karvel
