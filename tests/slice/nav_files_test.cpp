/*
 * Writes short mark and coordinate files to a temporary drive and checks the status, count and
 * values the two readers give for them. Both formats begin with a line holding the number of
 * entries, followed by the entries, and both readers return 0 on success. On failure the tables
 * expect an empty vector and a count of 0, whatever the caller's variables held before. The
 * readers differ on blank lines: a mark file takes one as the value 0, a coordinate file skips it.
 */
#include "core/formats/nav/nav_file_readers.h"

#include <gtest/gtest.h>

#include "support/temp_drives.h"

namespace karvel {
namespace {

// A failing case lists no values, and the expected count is taken from the size of the list, so it
// is 0 there.
struct MrkCase {
  const char* name;
  const char* text;
  int status;
  std::vector<int32_t> values;
};

TEST(GetMrkData, ReadsCountAndTraceNumbers) {
  // Status 2 is an empty file, 4 a file with fewer values than announced, and 5 a first line that
  // gives one mark or no number. Text after a number on its line is ignored, as in "5 mark".
  const MrkCase cases[] = {
      {"plain", "3\n10\n20\n30\n", 0, {10, 20, 30}},
      {"CR LF line ends and blanks", " 2\r\n  5 mark\r\n-7\r\n", 0, {5, -7}},
      {"lines after the count are ignored", "2\n1\n2\n3\n", 0, {1, 2}},
      {"a blank line is trace 0", "3\n10\n\n30\n", 0, {10, 0, 30}},
      {"empty file", "", 2, {}},
      {"one mark", "1\n10\n", 5, {}},
      {"count not a number", "marks\n10\n20\n", 5, {}},
      {"one value short", "5\n1\n2\n3\n4\n", 4, {}},
  };
  for (const MrkCase& c : cases) {
    test::TempDrives drives;
    test::WriteFileText(drives.Drive() / "FILE1.MRK", c.text);
    // Both outputs start with leftover contents, so a reader that returned early without clearing
    // them would be caught.
    int32_t count = 99;
    std::vector<int32_t> values{1};
    EXPECT_EQ(GetMrkData("c:\\FILE1.MRK", count, values), c.status) << c.name;
    EXPECT_EQ(values, c.values) << c.name;
    EXPECT_EQ(count, static_cast<int32_t>(c.values.size())) << c.name;
  }
}

TEST(GetMrkData, AMissingFileIsCode1) {
  test::TempDrives drives;
  int32_t count = 0;
  std::vector<int32_t> values;
  EXPECT_EQ(GetMrkData("c:\\NONE.MRK", count, values), 1);
  EXPECT_STREQ(GetMrkDataMessage(1), "GetMrkData() Error: Unable to open MRK file.");
}

TEST(GetMrkData, LinesOver161CharactersAreReadInPiecesThatCountAsLines) {
  struct Case {
    const char* name;
    std::string line;
    std::vector<int32_t> values;
  };
  // Both long lines take 163 bytes in the file, yet only the second is split, so CR LF counts as
  // one character. There the first piece holds all 162 characters and gives 123; the line end left
  // over reads as an empty line, value 0. That uses up the count of 2, and the 7 is not reached.
  const Case cases[] = {
      {"161 characters and CR LF: one line", std::string(158, ' ') + "123\r\n", {123, 7}},
      {"162 characters: a piece and an empty rest", std::string(159, ' ') + "123\n", {123, 0}},
  };
  for (const Case& c : cases) {
    test::TempDrives drives;
    test::WriteFileText(drives.Drive() / "F.MRK", "2\n" + c.line + "7\n");
    int32_t count = 0;
    std::vector<int32_t> values;
    ASSERT_EQ(GetMrkData("c:\\F.MRK", count, values), 0) << c.name;
    EXPECT_EQ(values, c.values) << c.name;
  }
}

struct XyzCase {
  const char* name;
  const char* text;
  int status;
  std::vector<double> flat;  // x, y, z of each record
};

TEST(GetXyzData, TakesRecordLinesApartAtBlanks) {
  // A blank must stand between two fields; a tab may stand beside it but does not separate by
  // itself, so "12.5\t3.0\t0" is one field and the file fails with 4.
  const XyzCase cases[] = {
      {"blanks after each value", "2\n12.500   3.000   0   \n1 2 3\n", 0, {12.5, 3, 0, 1, 2, 3}},
      {"blank lines do not count", "2\n\n1 2 3\n   \n4 5 6\n", 0, {1, 2, 3, 4, 5, 6}},
      {"a fourth number is ignored", "2\n1 2 3 4\n5 6 7 8\n", 0, {1, 2, 3, 5, 6, 7}},
      {"tabs around blanks", "2\n1\t 2 \t3\n-1e1 +2.5 .5\r\n", 0, {1, 2, 3, -10, 2.5, 0.5}},
      {"tabs alone do not separate", "2\n12.5\t3.0\t0\n1 2 3\n", 4, {}},
      {"two fields only", "2\n1 2\n3 4 5\n", 4, {}},
      {"one record", "1\n1 2 3\n", 5, {}},
      {"empty", "", 2, {}},
      {"records missing", "3\n1 2 3\n", 4, {}},
  };
  for (const XyzCase& c : cases) {
    test::TempDrives drives;
    test::WriteFileText(drives.Drive() / "FILE1.XYZ", c.text);
    int32_t count = 99;
    std::vector<TickXyz> records;
    EXPECT_EQ(GetXyzData("c:\\FILE1.XYZ", count, records), c.status) << c.name;
    std::vector<double> flat;
    // Records are flattened to plain numbers so that one vector comparison covers them. Exact
    // equality is fine, as values such as 12.5 and 0.5 have exact binary forms.
    for (const TickXyz& r : records) flat.insert(flat.end(), {r.x, r.y, r.z});
    EXPECT_EQ(flat, c.flat) << c.name;
    EXPECT_EQ(count, static_cast<int32_t>(records.size())) << c.name;
  }
}

TEST(GetXyzData, NonDecimalSpellingsReadAsZero) {
  test::TempDrives drives;
  // The C library's strtod would accept these three as infinity, not-a-number and 16; the reader
  // must give 0 for each.
  test::WriteFileText(drives.Drive() / "F.XYZ", "2\ninf nan 0x10\n1 2 3\n");
  int32_t count = 0;
  std::vector<TickXyz> records;
  ASSERT_EQ(GetXyzData("c:\\F.XYZ", count, records), 0);
  EXPECT_EQ(records[0].x, 0);
  EXPECT_EQ(records[0].y, 0);
  EXPECT_EQ(records[0].z, 0);
}

TEST(GetXyzData, AnnouncedCountBeyondTheFileIsNotAllocatedAndReadsAsShort) {
  test::TempDrives drives;
  // The count fits an int32_t, whose limit is 2147483647, so it is a valid number and the file
  // fails for its missing records, with the same status 4 as a count of 3 over one record.
  test::WriteFileText(drives.Drive() / "F.XYZ", "2000000000\n1 2 3\n");
  int32_t count = 0;
  std::vector<TickXyz> records;
  EXPECT_EQ(GetXyzData("c:\\F.XYZ", count, records), 4);
  EXPECT_STREQ(GetXyzDataMessage(4), "GetXyzData() Error: EOF reached or error before all values retreived.");
}

}  // namespace
}  // namespace karvel
