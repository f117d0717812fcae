/*
 * Holds the printed form of a slice set record and its line reader to each other. One test prints
 * a record, cuts the text at its newlines and reads the lines back; the other puts single file
 * lines behind a fixed run line and checks the outcome, the values and the error text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formats/sliceset/slice_set_record.h"

namespace karvel {
namespace {

TEST(SliceSetRecordLines, ReadBackWhatTheRecordPrints) {
  SliceSetRecord written;
  // The second entry holds the largest 64-bit size and 32-bit checksum, so a reader that parses
  // through a narrower or signed type fails.
  written.files = {{"GRID01.TXT", 1234, 0x0a1b2c3d}, {"GRID02.TXT", 18446744073709551615u, 0xffffffff}};
  written.run = RunIdentifierOf(written.files);
  std::vector<std::string> lines;
  const std::string text = SliceSetRecordText(written);
  // Only text in front of a newline becomes a line; an unterminated tail would be dropped.
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));

  SliceSetRecord read;
  std::string reason;
  ASSERT_TRUE(ReadSliceSetRecord(lines, read, reason)) << reason;
  EXPECT_EQ(read.run, written.run);
  ASSERT_EQ(read.files.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(read.files[i].name, written.files[i].name);
    EXPECT_EQ(read.files[i].bytes, written.files[i].bytes);
    EXPECT_EQ(read.files[i].crc, written.files[i].crc);
  }
}

TEST(SliceSetRecordLines, AFileLineIsSizeChecksumAndNameOrGarbled) {
  struct Case {
    const char* line;
    bool read;
  } const cases[] = {
      {"Slice file =      1234 0a1b2c3d GRID01.TXT", true},
      {"Slice file = 1234\t0A1B2C3D  GRID 01.TXT", true},  // a name may hold blanks
      {"Slice file = 1234 0a1b2c3d", false},
      {"Slice file = 1234 0a1b2c3d   ", false},
      {"Slice file = -1234 0a1b2c3d GRID01.TXT", false},
      {"Slice file = 12.5 0a1b2c3d GRID01.TXT", false},
      {"Slice file = 1234 100000000 GRID01.TXT", false},  // beyond 32 bits
      {"Slice file = 1234 0x0a1b2c GRID01.TXT", false},
      {"Slice file = 1234 0a1b2c3g GRID01.TXT", false},
      {"Slice file = ", false},
  };
  for (const Case& c : cases) {
    SliceSetRecord read;
    std::string reason;
    EXPECT_EQ(ReadSliceSetRecord({"Run identifier = 9f3c01aa", c.line}, read, reason), c.read) << c.line;
    if (c.read) {
      ASSERT_EQ(read.files.size(), 1u);
      EXPECT_EQ(read.files[0].bytes, 1234u);
      EXPECT_EQ(read.files[0].crc, 0x0a1b2c3du);
    } else {
      // The message quotes the line unchanged, trailing blanks included.
      EXPECT_EQ(reason, std::string("the INF file has a garbled line \"") + c.line + "\"");
    }
  }
}

}  // namespace
}  // namespace karvel
