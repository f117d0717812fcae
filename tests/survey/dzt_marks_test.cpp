/*
 * Tests the search for marked scans in DZT files, where a mark is a flag in sample 1 of a scan's
 * first channel. Each test writes a file, whole or deliberately damaged, searches it by its
 * drive-letter name, and checks the status together with the scan numbers found. Damaged headers
 * and truncated data matter as much as good files here: the search must tell a file without marks
 * from one it could not read, and must not trust sizes the header declares.
 */
#include "core/survey/dzt_marks.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/dzt_mark_fixtures.h"
#include "support/full_disk.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

using test::Bytes;
using test::DztFileBytes;
using test::DztFixture;
using test::MarkedDzt;
using test::TempDrives;
using test::WriteBytes;
using test::WriteDztFixture;

class FindDztMarksTest : public ::testing::Test {
 protected:
  std::filesystem::path Path() const { return drives.Drive() / "data" / "FILE1.DZT"; }
  // Names the same file as Path(), in the drive-letter form the program takes; TempDrives maps
  // drive c into the temporary folder.
  static constexpr const char* kName = "C:\\data\\FILE1.DZT";

  FindDztMarksStatus Find(int expected = 2) { return FindDztMarks(kName, expected, marks); }

  TempDrives drives;
  // Starts with a value no search can find, so a test expecting an empty list fails if
  // FindDztMarks leaves the vector untouched.
  std::vector<int32_t> marks{-1};
};

TEST_F(FindDztMarksTest, FlaggedScansAreFoundForEverySampleWidth) {
  for (int bits : {8, 16, 32}) {
    WriteDztFixture(Path(), MarkedDzt(bits, 60, {10, 55}));
    EXPECT_EQ(Find(), FindDztMarksStatus::kSearched) << bits;
    EXPECT_EQ(marks, (std::vector<int32_t>{10, 55})) << bits;
  }
}

TEST_F(FindDztMarksTest, OnlyTheFlagBitsOfSampleOneDecide) {
  struct Case {
    int bits;
    uint32_t value;
    bool mark;
  };
  // For 8 and 16 bits, the low four bits of the sample's top byte must be exactly 8: 0x88 is a
  // mark, 0x09 is not, and in 16 bits 0x0008 has its 8 in the wrong byte. For 32 bits the rule is
  // stricter, since 0xE8000000 counts but changing its lowest bit or its top digit to F does not.
  const Case cases[] = {
      {8, 0x08, true},         {8, 0xF8, true},         {8, 0x88, true},
      {8, 0x80, false},        {8, 0x09, false},        {16, 0x0800, true},
      {16, 0xF8FF, true},      {16, 0x8000, false},     {16, 0x0900, false},
      {16, 0x0008, false},     {32, 0xE8000000u, true}, {32, 0xE8000001u, false},
      {32, 0xF8000000u, false}};
  for (const Case& c : cases) {
    DztFixture fixture = MarkedDzt(c.bits, 3, {});
    fixture.sample = [c](int scan, int, int sample) {
      // Only scan 1 carries the value under test, so a mark found must be reported as scan 1 and
      // nothing else.
      return scan == 1 && sample == 1 ? c.value : test::ZeroLevel(c.bits);
    };
    WriteDztFixture(Path(), fixture);
    ASSERT_EQ(Find(), FindDztMarksStatus::kSearched);
    EXPECT_EQ(marks, c.mark ? std::vector<int32_t>{1} : std::vector<int32_t>{})
        << c.bits << " bits, value " << std::hex << c.value;
  }
}

TEST_F(FindDztMarksTest, SamplesOtherThanSampleOneOfChannelZeroCarryNoMark) {
  DztFixture fixture = MarkedDzt(16, 4, {});
  fixture.channels = 2;
  fixture.sample = [](int scan, int channel, int sample) -> uint32_t {
    if (scan == 1 && channel == 1 && sample == 1) return 0x0800;  // second channel
    if (scan == 2 && channel == 0 && sample == 0) return 0x0800;  // first sample
    if (scan == 3 && channel == 0 && sample == 1) return 0x0800;
    return 0x8000;
  };
  WriteDztFixture(Path(), fixture);
  ASSERT_EQ(Find(), FindDztMarksStatus::kSearched);
  // One record per position holds the scans of both channels.
  EXPECT_EQ(marks, std::vector<int32_t>{3});
}

TEST_F(FindDztMarksTest, AFlaggedFirstScanIsScanZero) {
  WriteDztFixture(Path(), MarkedDzt(16, 5, {0, 4}));
  ASSERT_EQ(Find(), FindDztMarksStatus::kSearched);
  EXPECT_EQ(marks, (std::vector<int32_t>{0, 4}));
}

TEST_F(FindDztMarksTest, MoreMarksThanRoomForTwiceTheExpectedAreAllKept) {
  WriteDztFixture(Path(), MarkedDzt(8, 30, {1, 3, 5, 7, 9, 11, 13}));
  // The expected count is only a hint. Seven marks come back complete and in order when 1 is
  // expected, and also when 0 is, where doubling the hint would leave no room at all.
  ASSERT_EQ(FindDztMarks(kName, 1, marks), FindDztMarksStatus::kSearched);
  EXPECT_EQ(marks, (std::vector<int32_t>{1, 3, 5, 7, 9, 11, 13}));
  ASSERT_EQ(FindDztMarks(kName, 0, marks), FindDztMarksStatus::kSearched);
  EXPECT_EQ(marks.size(), 7u);
}

TEST_F(FindDztMarksTest, APartialRecordAtTheEndIsIgnored) {
  Bytes bytes = DztFileBytes(MarkedDzt(16, 4, {1}));
  // Half a scan whose sample 1 is flagged.
  for (uint8_t b : {0x00, 0x80, 0x00, 0x08, 0x00, 0x80}) bytes.push_back(b);
  WriteBytes(Path(), bytes);
  ASSERT_EQ(Find(), FindDztMarksStatus::kSearched);
  EXPECT_EQ(marks, std::vector<int32_t>{1});
}

TEST_F(FindDztMarksTest, HeadersThatDescribeNoUsableScanFindNoMarks) {
  struct Case {
    const char* what;
    size_t offset;
    uint16_t value;
  };
  // The offsets are those of the header fields for bits per sample (6), samples per scan (4) and
  // channels (52). The data still hold three marked scans, so an empty result can come only from
  // the header. With one sample per scan there is no sample 1 to look at.
  const Case cases[] = {{"12-bit samples", 6, 12},
                        {"one sample per scan", 4, 1},
                        {"no samples", 4, 0},
                        {"no channels", 52, 0}};
  for (const Case& c : cases) {
    DztFixture fixture = MarkedDzt(16, 6, {1, 2, 3});
    fixture.edit_header = [c](int, Bytes& header) { test::PutU16LE(header, c.offset, c.value); };
    WriteDztFixture(Path(), fixture);
    EXPECT_EQ(Find(), FindDztMarksStatus::kSearched) << c.what;
    EXPECT_TRUE(marks.empty()) << c.what;
  }
}

// The record size comes from the header; a header may declare records far
// larger than the file (1 channel of 65535 32-bit samples is 256 KB, 65535
// such channels 16 GB). No buffer is sized from such a declaration: the
// file holds no whole record, so no scan, and memory stays small.
TEST_F(FindDztMarksTest, RecordsDeclaredLargerThanTheFileFindNoScanAndAllocateNothingLarge) {
  struct Case {
    const char* what;
    uint16_t channels, samples, bits;
  };
  const Case cases[] = {{"256 KB records in an 8 KB file", 1, 65535, 32},
                        {"16 GB records, headers beyond the file", 65535, 65535, 32},
                        {"8 GB records from 16-bit samples", 65535, 65535, 16}};
  // Created before the loop, so the limit checked at the end covers the growth over all the cases
  // together.
  const test::PeakMemory memory;
  for (const Case& c : cases) {
    DztFixture fixture = MarkedDzt(16, 8, {1, 2});  // 8 scans of 16 bytes behind one header
    fixture.edit_header = [c](int, Bytes& header) {
      test::PutU16LE(header, 4, c.samples);
      test::PutU16LE(header, 6, c.bits);
      // With 65535 channels, the headers of 1024 bytes each would take about 64 MB on their own,
      // already above the limit of 50. The record sizes of the two larger cases do not fit in 32
      // bits either.
      test::PutU16LE(header, 52, c.channels);
    };
    Bytes bytes = DztFileBytes(fixture);
    bytes.resize(8 * 1024, 0);
    WriteBytes(Path(), bytes);
    EXPECT_EQ(Find(), FindDztMarksStatus::kSearched) << c.what;
    EXPECT_TRUE(marks.empty()) << c.what;
  }
  EXPECT_LT(memory.PeakGrowthMb(), 50);
}

TEST_F(FindDztMarksTest, AMissingFileCannotBeOpened) {
  EXPECT_EQ(Find(), FindDztMarksStatus::kCannotOpen);
  // The list is emptied on failure too, so a caller never sees marks from an earlier search.
  EXPECT_TRUE(marks.empty());
  EXPECT_EQ(Message(FindDztMarksStatus::kCannotOpen, kName),
            "\nERROR: Unable to open DZT file. See ERROR OUTPUT box.");
}

TEST_F(FindDztMarksTest, AFileShorterThanItsHeaderIsAShortRead) {
  // One byte less than the 1024-byte header, the longest file that still counts as a short read.
  WriteBytes(Path(), Bytes(1023, 0));
  EXPECT_EQ(Find(), FindDztMarksStatus::kShortRead);
  EXPECT_EQ(Message(FindDztMarksStatus::kShortRead, kName),
            "short count from fread() of file.See ERROR OUTPUT box.");
  // Only the wording is checked here; no allocation is made to fail.
  EXPECT_EQ(Message(FindDztMarksStatus::kNoStorage, kName),
            "ERROR: Unable to allocate temporary storage. May need to create more space.");
}

TEST_F(FindDztMarksTest, AHeaderAloneHoldsNoMarks) {
  WriteDztFixture(Path(), MarkedDzt(16, 0, {}));
  // A complete header with no scans is a successful search, unlike the file one byte shorter
  // above.
  EXPECT_EQ(Find(), FindDztMarksStatus::kSearched);
  EXPECT_TRUE(marks.empty());
}

}  // namespace
}  // namespace karvel
