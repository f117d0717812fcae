// Header-named position tables: columns in any order, every separator, with
// and without a trace column, and the tables that cannot be right.
#include <gtest/gtest.h>

#include <string>

#include "core/positions/position_table.h"

namespace karvel {
namespace {

// Every readable variant holds the same three fixes of a 3-trace profile:
// trace k at x = 10 + k, y = 20 + 2k, z = 100 + k (z 0 where it has none).
TEST(PositionTable, ReadsColumnsInAnyOrderAndEverySeparator) {
  // namesTraces says whether the trace numbers come from a column of the table, and hasZ whether
  // the table holds elevations.
  struct Case {
    const char* name;
    const char* text;
    bool namesTraces;
    bool hasZ;
  } cases[] = {
      {"N,E,Z: north first, no trace column", "N,E,Z\n20,10,100\n22,11,101\n24,12,102\n", false, true},
      {"trace, x, y, z in order", "trace,x,y,z\n0,10,20,100\n1,11,22,101\n2,12,24,102\n", true, true},
      {"elevation first, tab, mixed case", "Elev\tNorthing\tEasting\tTR\n100\t20\t10\t0\n101\t22\t11\t1\n102\t24\t12\t2\n",
       true, true},
      {"semicolons with decimal commas, n is the trace", "y;x;n\n20,0;10,0;0\n22,0;11,0;1\n24,0;12,0;2\n", true, false},
      {"blanks, quoted names, a comment", "# total station\n\"East\"  \"North\"  \"H\"\n10 20 100\n11  22 101\n12 24   102\n",
       false, true},
      {"other columns left alone", "time,quality,e,n,z\n1.5,4,10,20,100\n2.5,4,11,22,101\n3.5,4,12,24,102\n", false,
       true},
      {"traces counted from 1", "trace,x,y\n1,10,20\n2,11,22\n3,12,24\n", true, false},
      {"no header: trace, x, y, z", "0 10 20 100\n1 11 22 101\n2 12 24 102\n", true, true},
      {"no header: trace, x, y", "0,10,20\n1,11,22\n2,12,24\n", true, false},
      {"no header: x, y, z", "10.0,20,100\n11.0,22,101\n12.0,24,102\n", false, true},
      {"no header: x, y", "10 20\n11 22\n12 24\n", false, false},
  };
  // The same letter can mean different things: n is the northing in the first table but the trace
  // where x and y are named beside it. Without a header the first column decides, so 0, 1, 2 are
  // read as traces while 10.0, 11.0, 12.0 are read as x.
  for (const Case& c : cases) {
    PositionTable table;
    // The 3 is the profile's trace count. A table without a trace column is tied to it row by row,
    // the first row being trace 0.
    ASSERT_EQ(ParsePositionTable(c.text, "T.csv", 3, table), "") << c.name;
    EXPECT_EQ(table.namesTraces, c.namesTraces) << c.name;
    EXPECT_FALSE(table.track.geographic) << c.name;
    ASSERT_EQ(table.track.fixes.size(), 3u) << c.name;
    for (int k = 0; k < 3; ++k) {
      const PositionFix& fix = table.track.fixes[static_cast<size_t>(k)];
      // Holds for the table counted from 1 as well: its traces 1 to 3 are shifted to 0 to 2.
      EXPECT_EQ(fix.trace, k) << c.name;
      EXPECT_DOUBLE_EQ(fix.x, 10 + k) << c.name;
      EXPECT_DOUBLE_EQ(fix.y, 20 + 2 * k) << c.name;
      EXPECT_DOUBLE_EQ(fix.z, c.hasZ ? 100 + k : 0) << c.name;
    }
  }
}

TEST(PositionTable, LatitudeAndLongitudeMakeAGeographicTrack) {
  PositionTable table;
  ASSERT_EQ(ParsePositionTable("Lat,Lon\n48.1,-121.5\n48.2,-121.4\n", "T.csv", 2, table), "");
  EXPECT_TRUE(table.track.geographic);
  // x is the longitude and y the latitude, although the latitude column comes first in the text.
  EXPECT_DOUBLE_EQ(table.track.fixes[1].x, -121.4);
  EXPECT_DOUBLE_EQ(table.track.fixes[1].y, 48.2);
}

TEST(PositionTable, SparseTracesAtARegularStepAreKept) {
  PositionTable table;
  // The traces rise by 10, 10 and 15. Such gaps are accepted, unlike in the table 0, 1, 2, 4, 5
  // refused below, where steps of one show that every trace was meant to be listed.
  ASSERT_EQ(ParsePositionTable("trace,x,y\n0,0,0\n10,1,0\n20,2,0\n35,3.5,0\n", "T.csv", 40, table), "");
  EXPECT_EQ(table.track.fixes.back().trace, 35);
  EXPECT_EQ(table.lines, (std::vector<int>{2, 3, 4, 5}));
}

TEST(PositionTable, RefusesTablesThatDoNotMatchTheTraces) {
  struct Case {
    const char* name;
    const char* text;
    // The profile's trace count, which bounds the valid numbers: with 15 traces the last one is 14
    // and trace 20 is refused.
    long long traces;
    const char* message;
  } cases[] = {
      {"one row short", "N,E,Z\n20,10,100\n22,11,101\n", 3,
       "T.csv: 2 rows of positions, but the profile has 3 traces; a table without a trace column needs one row per "
       "trace."},
      {"columns that cannot be named", "a,b,c\n1,2,3\n4,5,6\n", 2, "T.csv: the header names no x and y columns"},
      {"one column", "7\n8\n", 2, "T.csv: its rows hold fewer than two columns"},
      {"a row that does not read", "trace,x,y\n0,10,20\n1,eleven,22\n", 2,
       "T.csv line 3: expected numbers in the columns trace, x, y."},
      {"a repeated trace", "trace,x,y\n0,10,20\n1,11,22\n1,11,22\n2,12,24\n", 3, "T.csv line 4: trace 1 is given again"},
      {"a skipped trace", "trace,x,y\n0,10,20\n1,11,22\n2,12,24\n4,13,26\n5,14,28\n", 6,
       "T.csv line 5: trace 4 follows trace 2: the table lists every trace but skips 1 here."},
      {"two recordings in one file", "trace,x,y\n0,10,20\n10,11,22\n20,12,24\n0,10,20\n10,11,22\n", 30,
       "T.csv line 5: trace 0 follows trace 20: the trace numbers restart or run backwards"},
      {"listed from the last trace", "trace,x,y\n20,12,24\n10,11,22\n0,10,20\n", 30,
       "T.csv: its rows run from trace 20 down to trace 0, reversed against the profile's trace order"},
      {"a trace beyond the last", "trace,x,y\n0,10,20\n10,11,22\n20,12,24\n", 15,
       "T.csv line 4: trace 20 is not one of the profile's traces (0 to 14)."},
  };
  // Falling trace numbers have two messages: 0, 10, 20, 0, 10 rises and then drops, so it is taken
  // as a restart, while 20, 10, 0 falls throughout and is reported as reversed.
  for (const Case& c : cases) {
    PositionTable table;
    const std::string refused = ParsePositionTable(c.text, "T.csv", c.traces, table);
    // Searching backwards from position 0 can match only at the very start, so a case may give
    // just the opening words of its message. A table wrongly accepted returns an empty string and
    // fails here too.
    EXPECT_EQ(refused.rfind(c.message, 0), 0u) << c.name << ": " << refused;
  }
}

}  // namespace
}  // namespace karvel
