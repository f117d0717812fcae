/*
 * Checks SetDztHeaderField, which sets one field of a 1024-byte DZT header, chosen by a code, and
 * then stores a new checksum. Bytes below 128 are fixed fields; the gain block, the comment and
 * the processing history follow one another from 128 to 1023. A block that changes size therefore
 * moves the blocks behind it and their offsets, and many tests follow these moves. Most start from
 * SampleHeader and use SameButChecksum to show that a refused call altered nothing else. Towards
 * the end, a header made wholly by the setter is passed to ReadOneDztHeader.
 */
#include "core/formats/dzt/dzt_header_field_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/formats/dzt/dzt_header_reader.h"
#include "formats/case_name.h"
#include "support/gpr_writers.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

// A header with two gain points, a comment of 9 characters (size 10) and a
// processing history, as a DZT file carries it.
DztHeader SampleHeader() {
  // The layout that the offsets in the tests rest on: the gain block at 128 has a 2-byte count and
  // two floats, 10 bytes; the comment at 138 has 10 bytes; the history starts at 148.
  test::DztFixture fixture;
  fixture.comment = "123456789";
  fixture.proc_hist = "HISTORY-TEXT";
  const test::Bytes bytes = test::DztHeaderBytes(fixture, 0);
  DztHeader header;
  std::copy(bytes.begin(), bytes.end(), header.bytes.begin());
  // This comes last because the checksum is computed from the bytes already in the header.
  header.SetU16(dzt::kChecksum, DztChecksum(header));
  return header;
}

// Whether two headers agree everywhere but in the checksum field.
bool SameButChecksum(const DztHeader& a, const DztHeader& b) {
  // Working on copies keeps the caller's headers intact. The checksum has to be left out because
  // tests plant raw values without updating it, while the setter stores a fresh one even when it
  // refuses a value.
  DztHeader x = a, y = b;
  x.SetU16(dzt::kChecksum, 0);
  y.SetU16(dzt::kChecksum, 0);
  return x.bytes == y.bytes;
}

// One call with a 16-bit value. A refused row needs no offset because the whole header is compared
// instead.
struct U16Case {
  const char* name;
  unsigned code;
  uint16_t value;
  size_t offset;      // field expected to change (ignored when refused)
  uint16_t expected;  // its new value
  bool accepted;
};

// Values that take working out: channel 2 goes into the high byte of the ID, above 0xFF; 8 bits
// put the zero level at half of 256; 3 channels set the low three mask bits, (1 << 3) - 1 = 7. The
// gain rows count as refused because the sample's gain offset is 128 already, so setting it again
// changes nothing.
const U16Case kU16Cases[] = {
    {"ID of channel 2", DZT_RH_ID, 2, dzt::kId, 0x02FF, true},
    {"ID above channel 3 is refused", DZT_RH_ID, 4, 0, 0, false},
    {"nsamp 1024", DZT_RH_NSAMP, 1024, dzt::kNsamp, 1024, true},
    {"nsamp 256", DZT_RH_NSAMP, 256, dzt::kNsamp, 256, true},
    {"nsamp 2048 is refused", DZT_RH_NSAMP, 2048, 0, 0, false},
    {"nsamp 500 is refused", DZT_RH_NSAMP, 500, 0, 0, false},
    {"bits 8 also sets the zero level", DZT_RH_BITS, 8, dzt::kZeroLevel, 128, true},
    {"bits 32 is refused", DZT_RH_BITS, 32, 0, 0, false},
    {"npasses 3", DZT_RH_NPASSES, 3, dzt::kNpasses, 3, true},
    {"npasses 0 is refused", DZT_RH_NPASSES, 0, 0, 0, false},
    {"nchan 3 also sets the channel mask", DZT_RH_NCHAN, 3, dzt::kChanMask, 0x5307, true},
    {"nchan 0 is refused", DZT_RH_NCHAN, 0, 0, 0, false},
    {"nchan 5 is refused", DZT_RH_NCHAN, 5, 0, 0, false},
    {"gain points 1 only sets the gain offset", DZT_GAIN_POINTS, 1, 0, 0, false},
    {"gain points 9 only sets the gain offset", DZT_GAIN_POINTS, 9, 0, 0, false},
};

class SetU16FieldTest : public testing::TestWithParam<U16Case> {};

TEST_P(SetU16FieldTest, ChangesOnlyAcceptedValuesAndKeepsTheChecksum) {
  const U16Case& c = GetParam();
  const DztHeader before = SampleHeader();
  DztHeader header = before;
  // The value goes in as a bare pointer, and the code decides whether it is read as a 16-bit
  // number, four bytes or text. Pointer and code must therefore match, as the compiler cannot
  // check it.
  SetDztHeaderField(c.code, &c.value, &header);
  EXPECT_TRUE(DztChecksumValid(header));
  if (c.accepted) {
    EXPECT_EQ(header.U16(c.offset), c.expected);
  } else {
    EXPECT_TRUE(SameButChecksum(before, header));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SetU16FieldTest, testing::ValuesIn(kU16Cases), test::RowName());

TEST(SetDztHeaderField, ScansPerSecondAcceptsOnlyTheRangeFromATenthTo128) {
  for (float rate : {0.05f, 128.5f}) {
    DztHeader header = SampleHeader();
    SetDztHeaderField(DZT_RHF_SCANS_PER_SEC, &rate, &header);
    EXPECT_TRUE(SameButChecksum(SampleHeader(), header)) << rate;
  }
  // Both limits belong to the range. 0.1f is slightly more than the decimal 0.1, so it would pass
  // even against a limit held as a double.
  for (float rate : {0.1f, 32.0f, 128.0f}) {
    DztHeader header = SampleHeader();
    SetDztHeaderField(DZT_RHF_SCANS_PER_SEC, &rate, &header);
    EXPECT_EQ(header.rhf_scans_per_sec(), rate);
    EXPECT_TRUE(DztChecksumValid(header));
  }
}

TEST(SetDztHeaderField, CopiedFieldsTakeTheFourBytesAsGiven) {
  const struct {
    unsigned code;
    size_t offset;
  } kCopied[] = {{DZT_RHF_SCANS_PER_M, dzt::kScansPerM}, {DZT_RHF_M_PER_MARK, dzt::kMPerMark},
                 {DZT_RHF_POSITION_NS, dzt::kPositionNs}, {DZT_RHF_RANGE_NS, dzt::kRangeNs},
                 {DZT_RHF_DIELECTRIC, dzt::kDielectric}, {DZT_RHF_TOP_M, dzt::kTopM},
                 {DZT_RHF_DEPTH_M, dzt::kDepthM}};
  for (const auto& field : kCopied) {
    DztHeader header = SampleHeader();
    // -12.625 is exact in binary, so plain equality is enough, and its sign shows that these codes
    // do not refuse negative values.
    const float value = -12.625f;
    SetDztHeaderField(field.code, &value, &header);
    EXPECT_EQ(header.F32(field.offset), value) << field.code;
    EXPECT_TRUE(DztChecksumValid(header));
  }
  DztHeader header = SampleHeader();
  const PackedDateTime when = PackedDateTime::FromParts(2010, 7, 15, 13, 45, 31);
  // This call passes the struct and the next one its value member. Both work because value lies at
  // the start of PackedDateTime.
  SetDztHeaderField(DZT_RHB_CREATED, &when, &header);
  SetDztHeaderField(DZT_RHB_MODIFIED, &when.value, &header);
  EXPECT_EQ(header.rhb_created().value, when.value);
  EXPECT_EQ(header.rhb_modified().value, when.value);
  EXPECT_EQ(header.rhb_modified().year(), 2010);
  // Seconds are kept in units of two, so 31 is stored as 15 and read as 30.
  EXPECT_EQ(header.rhb_modified().second(), 30);
}

TEST(SetDztHeaderField, CodesWithoutValueRestoreDerivedFields) {
  DztHeader header = SampleHeader();
  for (size_t offset : {dzt::kDataOffset, dzt::kZeroLevel, dzt::kGainOffset, dzt::kTextOffset,
                        dzt::kProcOffset, dzt::kChanMask})
    header.SetU16(offset, 0);
  // The gain offset is put back first because the others build on it: the text offset is 128 + 10
  // = 138, and the history offset 138 + 10 = 148. The two sizes were not cleared and supply the
  // tens.
  header.SetU16(dzt::kGainOffset, 128);
  // The text offset stands before the history offset in this list, since the second is worked out
  // from the first.
  for (unsigned code : {DZT_RH_DATA_OFFSET, DZT_RH_ZERO_LEVEL, DZT_RH_TEXT_OFFSET,
                        DZT_RH_PROC_OFFSET, DZT_RH_CHAN_MASK})
    SetDztHeaderField(code, nullptr, &header);
  EXPECT_EQ(header.rh_data_offset(), 1024);
  // Half of 65536, the middle of the 16-bit sample range.
  EXPECT_EQ(header.rh_zero_level(), 32768);
  EXPECT_EQ(header.rh_text_offset(), 138);
  EXPECT_EQ(header.rh_proc_offset(), 148);
  EXPECT_EQ(header.rh_chan_mask(), 0x5301);
  header.SetU16(dzt::kGainOffset, 7);
  SetDztHeaderField(DZT_RH_GAIN_OFFSET, nullptr, &header);
  EXPECT_EQ(header.rh_gain_offset(), 128);
  EXPECT_TRUE(DztChecksumValid(header));
}

TEST(SetDztHeaderField, CodesThatChangeNothingStillStoreTheChecksum) {
  for (unsigned code : {DZT_RH_GAIN_SIZE, DZT_RH_TEXT_SIZE, DZT_RH_PROC_SIZE, DZT_RESERVED,
                        DZT_RH_CHECKSUM, 32u, 1000u}) {
    DztHeader header = SampleHeader();
    // A wrong checksum is planted so that a correct one afterwards must come from the call itself.
    // The checksum's own code is in the list too: the 5 passed with it is not stored.
    header.SetU16(dzt::kChecksum, 0x1234);
    const uint16_t value = 5;
    SetDztHeaderField(code, &value, &header);
    EXPECT_TRUE(SameButChecksum(SampleHeader(), header)) << code;
    EXPECT_TRUE(DztChecksumValid(header)) << code;
  }
}

TEST(SetDztHeaderField, NullValueLeavesFieldsThatNeedOneUnchanged) {
  // These codes need a value, unlike those for derived fields, where null is the normal argument.
  for (unsigned code : {DZT_RH_ID, DZT_RH_NSAMP, DZT_RHF_RANGE_NS, DZT_RH_ANTENNA, DZT_GAIN_POINTS,
                        DZT_GAIN_VALUES, DZT_COMMENT_TEXT, DZT_PROC_HIST}) {
    DztHeader header = SampleHeader();
    SetDztHeaderField(code, nullptr, &header);
    EXPECT_TRUE(SameButChecksum(SampleHeader(), header)) << code;
  }
  SetDztHeaderField(DZT_RH_ID, nullptr, nullptr);  // no header: nothing happens
}

TEST(SetDztHeaderField, AntennaTakes13CharactersAndClosesAParenthesis) {
  // Takes all 14 bytes by explicit length, because zeros inside the field are part of what is
  // checked.
  const auto antenna_bytes = [](const DztHeader& header) {
    return std::string(reinterpret_cast<const char*>(&header.bytes[98]), 14);
  };
  DztHeader header = SampleHeader();
  SetDztHeaderField(DZT_RH_ANTENNA, "ABCDEFGH(IJKLMNOP", &header);
  EXPECT_EQ(antenna_bytes(header), "ABCDEFGH(IJKL)") << "ninth character is (";
  // The parenthesis in the last byte depends on the ninth character, not on the length: this name
  // has 12 characters, then its zero, and the last byte is still set.
  SetDztHeaderField(DZT_RH_ANTENNA, "Model 31(AB)", &header);
  EXPECT_EQ(antenna_bytes(header), std::string("Model 31(AB)\0)", 14));
  SetDztHeaderField(DZT_RH_ANTENNA, "400MHz", &header);
  // A name without that opening parenthesis leaves zeros to the end of the field, which also
  // removes the closing one from the call before.
  EXPECT_EQ(antenna_bytes(header), std::string(6, 0).replace(0, 6, "400MHz") + std::string(8, 0));
  EXPECT_TRUE(DztChecksumValid(header));
}

TEST(SetDztHeaderField, FileNameTakesEightCharactersAndLeavesTheRest) {
  DztHeader header = SampleHeader();
  std::memcpy(&header.bytes[114], "ABCDEFGHIJKL", 12);
  SetDztHeaderField(DZT_RH_FILE_NAME, "FILE12", &header);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&header.bytes[114]), 12),
            std::string("FILE12\0\0IJKL", 12));
  // Eight characters fill the field and leave no room for a zero, so a reader has to limit the
  // length itself.
  SetDztHeaderField(DZT_RH_FILE_NAME, "LONGNAME1234", &header);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&header.bytes[114]), 12), "LONGNAMEIJKL");
}

TEST(SetDztHeaderField, LongerCommentMovesTheHistoryUpAndShorterMovesItBack) {
  DztHeader header = SampleHeader();
  ASSERT_EQ(header.rh_text_size(), 10);
  const uint16_t text_offset = header.rh_text_offset();
  const std::string thirty(30, 'c');
  // 30 characters and a zero need 31 bytes instead of 10, so the history moves from 148 to 169. It
  // has to move before the comment is written, or the new text would run over it.
  SetDztHeaderField(DZT_COMMENT_TEXT, thirty.c_str(), &header);
  EXPECT_EQ(header.rh_text_size(), 31);
  EXPECT_EQ(header.rh_proc_offset(), text_offset + 31);
  EXPECT_EQ(header.CommentText(), thirty);
  EXPECT_EQ(header.Text(text_offset + 31, 100), "HISTORY-TEXT") << "moved up by 21 bytes";
  EXPECT_EQ(header.ProcessingHistory(), "HISTORY-TEXT");
  EXPECT_TRUE(DztChecksumValid(header));

  // Now 6 bytes replace 31, and the history goes from 169 to 144.
  SetDztHeaderField(DZT_COMMENT_TEXT, "short", &header);
  EXPECT_EQ(header.rh_text_size(), 6);
  EXPECT_EQ(header.rh_proc_offset(), text_offset + 6);
  EXPECT_EQ(header.CommentText(), "short");
  EXPECT_EQ(header.ProcessingHistory(), "HISTORY-TEXT") << "moved back down by 25 bytes";
  EXPECT_TRUE(DztChecksumValid(header));
}

TEST(SetDztHeaderField, EmptyCommentOnlyFillsInAMissingTextOffset) {
  DztHeader header = SampleHeader();
  header.SetU16(dzt::kTextOffset, 0);
  // An empty text does not delete the comment: once the offset is filled in, the header equals a
  // fresh sample, comment and size included.
  SetDztHeaderField(DZT_COMMENT_TEXT, "", &header);
  EXPECT_EQ(header.rh_text_offset(), 138) << "gain offset plus gain size";
  DztHeader expected = SampleHeader();
  EXPECT_TRUE(SameButChecksum(expected, header));

  header.SetU16(dzt::kGainOffset, 0);
  header.SetU16(dzt::kGainSize, 0);
  header.SetU16(dzt::kTextOffset, 0);
  SetDztHeaderField(DZT_COMMENT_TEXT, "", &header);
  EXPECT_EQ(header.rh_text_offset(), 128) << "no gain block: the variable area's start";
}

TEST(SetDztHeaderField, HistoryIsReplacedInPlace) {
  DztHeader header = SampleHeader();
  // The history is the last block, so it can grow without moving another; 36 characters and a zero
  // give the size of 37.
  SetDztHeaderField(DZT_PROC_HIST, "NEW HISTORY, LONGER THAN THE OLD ONE", &header);
  EXPECT_EQ(header.ProcessingHistory(), "NEW HISTORY, LONGER THAN THE OLD ONE");
  EXPECT_EQ(header.rh_proc_size(), 37);
  EXPECT_EQ(header.CommentText(), "123456789");
  EXPECT_TRUE(DztChecksumValid(header));
}

TEST(SetDztHeaderField, MoreGainPointsMoveCommentAndHistoryUp) {
  DztHeader header = SampleHeader();
  const uint16_t four = 4;
  // Four points take 2 + 4 x 4 = 18 bytes, 8 more than before, so the comment and the history both
  // move up by 8.
  SetDztHeaderField(DZT_GAIN_POINTS, &four, &header);
  EXPECT_EQ(header.U16(128), 4);
  EXPECT_EQ(header.rh_gain_size(), 18);
  EXPECT_EQ(header.rh_text_offset(), 146);
  EXPECT_EQ(header.rh_proc_offset(), 156);
  EXPECT_EQ(header.CommentText(), "123456789");
  EXPECT_EQ(header.ProcessingHistory(), "HISTORY-TEXT");
  const float values[4] = {1.5f, -2.0f, 30.25f, 40.0f};
  // The values begin behind the 2-byte count, at 130, and four of them end at 145, right before
  // the comment. The count has to be set first, since it makes this room.
  SetDztHeaderField(DZT_GAIN_VALUES, values, &header);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(header.F32(130 + 4 * static_cast<size_t>(i)), values[i]);
  EXPECT_EQ(header.CommentText(), "123456789");
  EXPECT_TRUE(DztChecksumValid(header));

  const uint16_t two = 2;
  // Fewer points shrink the block to 2 + 2 x 4 = 10 bytes, and the later blocks return to their
  // first places.
  SetDztHeaderField(DZT_GAIN_POINTS, &two, &header);
  EXPECT_EQ(header.rh_text_offset(), 138);
  EXPECT_EQ(header.CommentText(), "123456789");
  EXPECT_EQ(header.ProcessingHistory(), "HISTORY-TEXT");
}

TEST(SetDztHeaderField, GainPointsOutOfRangeOnlySetTheGainOffset) {
  for (uint16_t count : {1, 9}) {
    DztHeader header = SampleHeader();
    // Cleared so that the one effect of a refused count becomes visible; with the sample's own 128
    // it could not be seen.
    header.SetU16(dzt::kGainOffset, 0);
    SetDztHeaderField(DZT_GAIN_POINTS, &count, &header);
    EXPECT_EQ(header.rh_gain_offset(), 128);
    EXPECT_TRUE(SameButChecksum(SampleHeader(), header)) << count;
  }
}

// Limits of the variable area: nothing is written outside bytes 128-1023.
TEST(SetDztHeaderField, OverlongCommentIsCutToTheHeaderEnd) {
  DztHeader header = SampleHeader();
  // From 138 there are 886 bytes to the end, room for 885 characters and a zero in byte 1023.
  const std::string huge(2000, 'x');
  SetDztHeaderField(DZT_COMMENT_TEXT, huge.c_str(), &header);
  EXPECT_EQ(header.rh_text_offset() + header.rh_text_size(), 1024);
  EXPECT_EQ(header.bytes[1023], 0);
  EXPECT_EQ(header.CommentText(), std::string(1024 - 138 - 1, 'x'));
  EXPECT_EQ(header.rh_antenna(), "3000") << "fixed fields untouched";
  EXPECT_TRUE(DztChecksumValid(header));
}

TEST(SetDztHeaderField, BlocksOutsideTheVariableAreaAreNotWritten) {
  DztHeader header = SampleHeader();
  header.SetU16(dzt::kProcOffset, 100);  // points into the fixed fields
  const DztHeader before = header;
  // With an offset below 128 the write is dropped, not redirected to a valid place, and the stored
  // offset stays at 100.
  SetDztHeaderField(DZT_PROC_HIST, "would overwrite the fixed fields", &header);
  EXPECT_TRUE(SameButChecksum(before, header));

  header.SetU16(dzt::kTextOffset, 1023);  // no room for a character and its zero
  const DztHeader before_text = header;
  SetDztHeaderField(DZT_COMMENT_TEXT, "x", &header);
  EXPECT_TRUE(SameButChecksum(before_text, header));
}

TEST(SetDztHeaderField, GainValuesNeedAValidCountAndStayInsideTheHeader) {
  DztHeader header = SampleHeader();
  // The number of values comes from the header, not from the caller, so an impossible count has to
  // stop the copy before it reads past the eight floats of the array.
  header.SetU16(128, 200);  // no gain block has that many points
  const float values[8] = {};
  DztHeader before = header;
  SetDztHeaderField(DZT_GAIN_VALUES, values, &header);
  EXPECT_TRUE(SameButChecksum(before, header));

  // The count lies at 1016 and the first value at 1018 to 1021; a second one would end at 1025,
  // past the last byte, 1023.
  header.SetU16(dzt::kGainOffset, 1016);  // room for one value only
  header.SetU16(1016, 8);
  const float ones[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  SetDztHeaderField(DZT_GAIN_VALUES, ones, &header);
  EXPECT_EQ(header.F32(1018), 1.0f);
  EXPECT_EQ(header.U16(1022), 0) << "the second value would not fit";
}

TEST(SetDztHeaderField, GarbageOldGainCountDoesNotReachOutsideTheHeader) {
  DztHeader header = SampleHeader();
  // Taken at its word, this count means an old block of 2 + 60000 x 4 = 240002 bytes, so it cannot
  // be used to find the blocks to move. The new block still gets its regular 2 + 3 x 4 = 14 bytes.
  header.SetU16(128, 60000);
  const uint16_t three = 3;
  SetDztHeaderField(DZT_GAIN_POINTS, &three, &header);
  EXPECT_EQ(header.U16(128), 3);
  EXPECT_EQ(header.rh_gain_size(), 14);
  EXPECT_TRUE(DztChecksumValid(header));
}

TEST(SetDztHeaderField, HeaderWrittenWithTheSetterPassesTheReaderUntilItsCommentChanges) {
  test::TempDrives drives;
  DztHeader header;
  const uint16_t one = 1, nsamp = 512, bits = 16, zero = 0, four = 4;
  const float range = 60.0f, rate = 32.0f;
  SetDztHeaderField(DZT_RH_ID, &zero, &header);
  SetDztHeaderField(DZT_RH_DATA_OFFSET, nullptr, &header);
  SetDztHeaderField(DZT_RH_NSAMP, &nsamp, &header);
  SetDztHeaderField(DZT_RH_BITS, &bits, &header);
  SetDztHeaderField(DZT_RHF_SCANS_PER_SEC, &rate, &header);
  SetDztHeaderField(DZT_RHF_RANGE_NS, &range, &header);
  SetDztHeaderField(DZT_RH_NPASSES, &one, &header);
  SetDztHeaderField(DZT_RH_NCHAN, &one, &header);
  // From here the order matters: gain points, then comment, then history, because each block
  // starts where the one before it ends.
  SetDztHeaderField(DZT_GAIN_POINTS, &four, &header);
  SetDztHeaderField(DZT_COMMENT_TEXT, "written by the setter", &header);
  SetDztHeaderField(DZT_PROC_HIST, "no processing", &header);
  SetDztHeaderField(DZT_RH_ANTENNA, "400MHz", &header);

  test::Bytes file(header.bytes.begin(), header.bytes.end());
  // A scan is 512 samples of 2 bytes, so five scans of 1024 bytes follow the 1024-byte header.
  file.resize(1024 + 5 * 1024, 0x11);
  test::WriteBytes(drives.Drive('c') / "SET.DZT", file);
  int num_hdrs = 0, num_traces = 0;
  DztHeader read;
  EXPECT_EQ(ReadOneDztHeader("c:\\SET.DZT", &num_hdrs, &num_traces, 0, nullptr, &read), 0);
  EXPECT_EQ(num_traces, 5);
  EXPECT_EQ(read.CommentText(), "written by the setter");

  // Changing a byte without the setter leaves the stored checksum out of date, which the reader
  // reports as 10.
  file[header.rh_text_offset() + 3] = 'X';
  test::WriteBytes(drives.Drive('c') / "SET.DZT", file);
  EXPECT_EQ(ReadOneDztHeader("c:\\SET.DZT", &num_hdrs, &num_traces, 0, nullptr, &read), 10);

  // The setter puts 0xFF in the low byte of an ID, as in 0x02FF, while this one has 0x00 there.
  // The altered comment is still in the file, so the ID alone turns the result back to 0.
  test::PutU16LE(file, 0, 0x0700);  // this ID is not checked
  test::WriteBytes(drives.Drive('c') / "SET.DZT", file);
  EXPECT_EQ(ReadOneDztHeader("c:\\SET.DZT", &num_hdrs, &num_traces, 0, nullptr, &read), 0);
}

TEST(PackedDateTime, PacksTheFieldsLeastSignificantFirst) {
  const PackedDateTime when = PackedDateTime::FromParts(1998, 7, 15, 13, 45, 31);
  // Years count from 1980, which makes 1998 an 18. Seconds count in twos, so 31 becomes 15 and the
  // odd second is lost.
  EXPECT_EQ(when.value, (18u << 25) | (7u << 21) | (15u << 16) | (13u << 11) | (45u << 5) | 15u);
  EXPECT_EQ(when.year(), 1998);
  EXPECT_EQ(when.month(), 7);
  EXPECT_EQ(when.day(), 15);
  EXPECT_EQ(when.hour(), 13);
  EXPECT_EQ(when.minute(), 45);
  EXPECT_EQ(when.second(), 30);
}

}  // namespace
}  // namespace karvel
