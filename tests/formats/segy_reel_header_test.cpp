/*
 * Checks both directions of SEG-Y reel header handling: ReadSegyReelHdr loads the 3600-byte header
 * of a file, and BuildSegyReelHdr fills such a header from survey values. The reading tests share
 * a fixture that writes a generated file to a temporary drive C, calls the reader and keeps the
 * file's bytes, so that a result can be compared with its source. The building tests change a
 * BuildArgs, pass it through Build, and look at the result as 80-column text cards below offset
 * 3200 and as little-endian fields above it. Several error codes are checked together with their
 * message texts.
 */
#include "core/formats/segy/segy_reel_header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <filesystem>
#include <string>

#include "core/formats/byte_order.h"
#include "support/gpr_writers.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

using test::Bytes;

// The outputs start at -1, which is neither a swap flag nor a trace count, so an output the reader
// did not store shows up in a test. The members outlive a call: a second Read in the same test
// overwrites LINE.SGY and file_, and begins with the outputs of the first.
class ReadSegyReelHdrTest : public testing::Test {
 protected:
  // Writes the fixture into the directory that stands for drive C, reads it back by its DOS-style
  // path and returns the reader's code. The bytes stay in file_ because later comparisons need the
  // header exactly as it lay on disk.
  int Read(const test::SegyFixture& fixture) {
    file_ = test::SegyFileBytes(fixture);
    test::WriteBytes(drives_.Drive('c') / "LINE.SGY", file_);
    return ReadSegyReelHdr("c:\\LINE.SGY", &swap_, &traces_, &reel_);
  }

  test::TempDrives drives_;
  Bytes file_;
  int swap_ = -1, traces_ = -1;
  SegyReelHeader reel_{};
};

TEST_F(ReadSegyReelHdrTest, LittleEndianHeaderComesBackUnchanged) {
  test::SegyFixture fixture;
  fixture.traces = 10;
  ASSERT_EQ(Read(fixture), 0);
  EXPECT_EQ(swap_, 0);
  // The count follows from the file size: 3600 + 10 x 1264 = 16240 bytes, and (16240 - 3600) /
  // 1264 = 10.
  EXPECT_EQ(traces_, 10) << "3600 + 10 x (240 + 1024) bytes";
  EXPECT_TRUE(std::equal(reel_.begin(), reel_.end(), file_.begin()));
}

TEST_F(ReadSegyReelHdrTest, BigEndianHeaderIsTurnedIntoLittleEndian) {
  test::SegyFixture fixture;
  fixture.big_endian = true;
  fixture.format = 1;
  fixture.samples = 256;
  fixture.interval = 400;
  fixture.traces = 4;
  // Four different bytes make a missing swap, or a swap of 16-bit halves, give another number. The
  // value is stored big-endian like the rest of this fixture.
  fixture.edit_reel = [](Bytes& reel) { test::PutU32BE(reel, 3204, 0x01020304); };
  ASSERT_EQ(Read(fixture), 0);
  EXPECT_EQ(swap_, 1);
  // The little-endian helpers fit a big-endian file here because the reader has already swapped
  // the fields in reel_; file_ still holds the order on disk.
  EXPECT_EQ(LoadI16LE(reel_, segy::kFormat), 1);
  EXPECT_EQ(LoadI16LE(reel_, segy::kSamples), 256);
  EXPECT_EQ(LoadI16LE(reel_, segy::kInterval), 400);
  EXPECT_EQ(LoadU32LE(reel_, segy::kLineNumber), 0x01020304u);
  // Format 1 uses four bytes a sample, so a trace is 240 + 256 x 4 = 1264 bytes and four of them
  // follow the header.
  EXPECT_EQ(traces_, 4);
  EXPECT_EQ(std::memcmp(reel_.data(), file_.data(), 3200), 0) << "text header untouched";
}

TEST_F(ReadSegyReelHdrTest, HeadersThatAreNotStandardSegyAreRefused) {
  for (bool big_endian : {false, true}) {
    test::SegyFixture fixture;
    fixture.format = 5;
    fixture.big_endian = big_endian;
    EXPECT_EQ(Read(fixture), 7);
    // The swap flag is stored even when the header is refused, so the caller learns the byte order
    // in both cases. Trying both orders also rules out a refusal caused by reading 5 as 0x0500.
    EXPECT_EQ(swap_, big_endian ? 1 : 0);
  }
  test::SegyFixture no_samples;
  no_samples.samples = 0;
  EXPECT_EQ(Read(no_samples), 7);
  test::SegyFixture negative;
  negative.traces = 0;
  // At two bytes a sample, -120 samples take -240 bytes, which cancels the 240-byte trace header
  // exactly. The cast keeps the bit pattern 0xFF88, which a signed 16-bit field reads as -120.
  negative.edit_reel = [](Bytes& reel) { test::PutU16LE(reel, 3220, static_cast<uint16_t>(-120)); };
  EXPECT_EQ(Read(negative), 7) << "a trace size of 0 would divide by zero";
  EXPECT_STREQ(ReadSegyReelHdrMessage(7), "ReadSegyReelHdr() ERROR: Header format is not standard SEG-Y.");
}

TEST_F(ReadSegyReelHdrTest, ShortMissingAndNullAreErrors) {
  // One byte less than a full header of 3600, to pin the boundary.
  test::WriteBytes(drives_.Drive('c') / "SHORT.SGY", Bytes(3599, ' '));
  EXPECT_EQ(ReadSegyReelHdr("c:\\SHORT.SGY", &swap_, &traces_, &reel_), 5);
  EXPECT_EQ(ReadSegyReelHdr("c:\\NONE.SGY", &swap_, &traces_, &reel_), 2);
  EXPECT_EQ(ReadSegyReelHdr(nullptr, &swap_, &traces_, &reel_), 1);
  // The test creates no file called x, so code 1 instead of 2 shows that null outputs are found
  // before the file is opened.
  EXPECT_EQ(ReadSegyReelHdr("x", nullptr, &traces_, &reel_), 1);
  EXPECT_EQ(ReadSegyReelHdr("x", &swap_, nullptr, &reel_), 1);
  EXPECT_EQ(ReadSegyReelHdr("x", &swap_, &traces_, nullptr), 1);
  EXPECT_STREQ(ReadSegyReelHdrMessage(2), "ReadSegyReelHdr() ERROR: Opening file.  File or path name not found.");
  EXPECT_STREQ(ReadSegyReelHdrMessage(0), "ReadSegyReelHdr(): No errors.");
}

TEST_F(ReadSegyReelHdrTest, FileOf2GbOrMoreHasNoTraceCount) {
  ASSERT_EQ(Read(test::SegyFixture{}), 0);
  // 0x80000000 is 2147483648, one more than a signed 32-bit file position can hold. Growing the
  // existing file keeps its valid header at the front, so the size alone causes the result.
  std::filesystem::resize_file(drives_.Drive('c') / "LINE.SGY", 0x80000000ULL);
  EXPECT_EQ(ReadSegyReelHdr("c:\\LINE.SGY", &swap_, &traces_, &reel_), 6);
  // The first read stored a real count, so this -1 comes from the second call and tells the caller
  // that the count is unknown.
  EXPECT_EQ(traces_, -1);
  EXPECT_STREQ(ReadSegyReelHdrMessage(6), "ReadSegyReelHdr() WARNING: ftell() returned error.");
}

// ------------------------------------------------------------ building ----

std::string Card(const SegyReelHeader& reel, int number) {
  // Cards are numbered from 1: card 1 starts at offset 0 and card 40 at 3120, ending where the
  // binary header begins. The explicit length matters because a card has no terminating zero.
  return std::string(reinterpret_cast<const char*>(reel.data()) + (number - 1) * 80, 80);
}

// Gives text the form it has in the header, filled with spaces to column 80. The same resize would
// cut anything longer.
std::string Padded(const std::string& text) {
  std::string card = text;
  card.resize(80, ' ');
  return card;
}

// Reads to the first zero byte, so the text must be terminated in the header; otherwise
// neighbouring bytes would join the string and the comparison would not hold.
std::string ExtText(const SegyReelHeader& reel, size_t offset) {
  return std::string(reinterpret_cast<const char*>(reel.data()) + offset);
}

// A default survey that agrees with itself: 120 traces at steps of 0.5 end at 119 x 0.5 = 59.5.
// Optional items are null or 0 and get no card, which puts a first history line on card 18. The
// text pointers are borrowed, so a string given to them must live until Build returns.
struct BuildArgs {
  int d1 = 15, d2 = 7, d3 = 10;
  long traces = 120, samples = 512, time_zero = 20;
  int window = 50;
  double start = 0, final = 59.5, step = 0.5;
  const char* units = "meters";
  // The fraction of the voltage tells its two destinations apart: the card keeps 400.700000, the
  // 16-bit field holds 400.
  double freq = 100, sep = 1, voltage = 400.7;
  int stacks = 16;
  const char* mode = "Reflection";
  const char* history = nullptr;
  const char* extra = nullptr;
  const char* job = "JOB7";
  const char* title1 = "First title";
  const char* title2 = "Second title";
  const char* source = nullptr;
  double traces_per_sec = 0, meters_per_mark = 0;
  int gain_count = 0;
  const double* gains = nullptr;
};

// Presets the whole header to 0xEE so that a byte the builder leaves alone cannot pass for a zero.
SegyReelHeader Build(const BuildArgs& a) {
  SegyReelHeader reel;
  reel.fill(0xEE);
  // Designated initialisers have to follow the declaration order of SurveyHeaderValues, so a new
  // member belongs at its matching place in this list.
  BuildSegyReelHdr(SurveyHeaderValues{.date1 = a.d1,
                                      .date2 = a.d2,
                                      .date3 = a.d3,
                                      .num_traces = a.traces,
                                      .num_samples = a.samples,
                                      .time_zero_sample = a.time_zero,
                                      .total_time_ns = a.window,
                                      .start_pos = a.start,
                                      .final_pos = a.final,
                                      .step_size = a.step,
                                      .pos_units = a.units,
                                      .ant_freq = a.freq,
                                      .ant_sep = a.sep,
                                      .pulser_voltage = a.voltage,
                                      .num_stacks = a.stacks,
                                      .survey_mode = a.mode,
                                      .proc_hist = a.history,
                                      .source_file = a.source,
                                      .job_number = a.job,
                                      .title1 = a.title1,
                                      .title2 = a.title2,
                                      .traces_per_sec = a.traces_per_sec,
                                      .meters_per_mark = a.meters_per_mark,
                                      .num_gain_pts = a.gain_count,
                                      .gain_values = a.gains},
                   a.extra, &reel);
  return reel;
}

TEST(BuildSegyReelHdr, WritesOneCardPerValueInOrder) {
  BuildArgs args;
  // Each optional value set here adds cards: the source is card 18, the two rates are 19 and 20,
  // and the gains take 21 and 22. That moves the history from card 18 to card 23.
  args.source = "c:\\IN.SGY";
  args.traces_per_sec = 32;
  args.meters_per_mark = 2;
  // A carriage return with its line feed counts as one line end, so no blank card appears between
  // the history lines.
  args.history = "line one\r\nline two\r\nline three";
  const double gains[3] = {1.5, -3, 6.25};
  args.gain_count = 3;
  args.gains = gains;
  const SegyReelHeader reel = Build(args);
  const std::string expected[] = {
      "C01 JOB7",
      "C02 First title",
      "C03 Second title",
      "C04 15/07/10  (DD/MM/YY)",
      "C05 NUMBER OF TRACES     = 120",
      "C06 NUMBER OF PTS/TRC    = 512",
      "C07 TIMEZERO AT POINT    = 20",
      "C08 TOTAL TIME WINDOW    = 50  ns",
      "C09 STARTING POSITION    = 0.000000",
      "C10 FINAL POSITION       = 59.500000",
      "C11 STEP SIZE USED       = 0.500000",
      "C12 POSITION UNITS       = meters",
      "C13 NOMINAL FREQUENCY    = 100.000000  MHz",
      "C14 ANTENNA SEPARATION   = 1.000000",
      "C15 PULSER VOLTAGE (V)   = 400.700000",
      "C16 NUMBER OF STACKS     = 16",
      "C17 SURVEY MODE          = Reflection",
      "C18 SOURCE DATA FILE     = c:\\IN.SGY",
      "C19 TRACES PER SECOND    = 32.000000",
      "C20 METERS PER MARK      = 2.000000",
      "C21 NUMBER OF GAIN PTS   = 3",
      "C22 GAIN POINTS (db) =   1.500  -3.000   6.250",
      "C23 line one",
      "C24 line two",
      "C25 line three",
      "C26",
  };
  // Comparing whole padded cards also checks the spaces behind the text. Card 26 has a prefix but
  // no text, like card 40 below: unused cards keep their numbers.
  for (int card = 1; card <= 26; ++card) EXPECT_EQ(Card(reel, card), Padded(expected[card - 1])) << card;
  EXPECT_EQ(Card(reel, 40), Padded("C40"));
}

TEST(BuildSegyReelHdr, WritesTheBinaryHeaderAndItsExtension) {
  BuildArgs args;
  const SegyReelHeader reel = Build(args);
  EXPECT_EQ(LoadU32LE(reel, segy::kJobId), 0u);
  EXPECT_EQ(LoadI16LE(reel, segy::kTracesPerRecord), 1);
  // 50 ns is 50000 ps, spread over the 511 gaps between 512 samples: about 97.8, stored as 97.
  EXPECT_EQ(LoadI16LE(reel, segy::kInterval), 97) << "50000 / 511 truncated";
  EXPECT_EQ(LoadI16LE(reel, segy::kFieldInterval), 97);
  EXPECT_EQ(LoadI16LE(reel, segy::kSamples), 512);
  EXPECT_EQ(LoadI16LE(reel, segy::kFieldSamples), 512);
  EXPECT_EQ(LoadI16LE(reel, segy::kFormat), 3);
  EXPECT_EQ(LoadI16LE(reel, segy::kSortingCode), 3);
  // This flag and the next hold 2 and 1 while there are no gain points; with gain points they
  // become 1 and 4.
  EXPECT_EQ(LoadI16LE(reel, segy::kGainRecovery), 2);
  EXPECT_EQ(LoadI16LE(reel, segy::kAmplitudeRecovery), 1);
  EXPECT_EQ(LoadI16LE(reel, segy::kMeasurementSystem), 1);
  EXPECT_EQ(LoadI16LE(reel, segy::kExtNumTraces), 120);
  EXPECT_EQ(ExtText(reel, segy::kExtJobNumber), "JOB7");
  EXPECT_EQ(ExtText(reel, segy::kExtTitle1), "First title");
  EXPECT_EQ(ExtText(reel, segy::kExtTitle2), "Second title");
  EXPECT_EQ(ExtText(reel, segy::kExtDate), "15/07/10 (D/M/Y)");
  EXPECT_EQ(LoadI16LE(reel, segy::kExtStacks), 16);
  EXPECT_EQ(LoadI16LE(reel, segy::kExtPulserVoltage), 400);
  EXPECT_EQ(ExtText(reel, segy::kExtSurveyMode), "Reflection");
  EXPECT_EQ(LoadF32LE(reel, segy::kExtFrequency), 100.0f);
  SegyReelHeader rest = reel;
  // Pairs of offset and size; a new binary field needs an entry here. The 8 bytes at 3216 are four
  // 16-bit fields, the intervals and sample counts. The spans are blanked in a copy, after which a
  // nonzero byte from 3200 on is a leftover such as 0xEE.
  const std::pair<size_t, size_t> written[] = {
      {3212, 2}, {3216, 8}, {3224, 2}, {3228, 2}, {3250, 6}, {3260, 2}, {3400, 194}, {3594, 4}};
  for (const auto& [offset, size] : written) std::fill_n(rest.begin() + static_cast<long>(offset), size, 0);
  EXPECT_TRUE(std::all_of(rest.begin() + 3200, rest.end(), [](uint8_t b) { return b == 0; }))
      << "every byte outside the written fields is zero";
}

TEST(BuildSegyReelHdr, GainPointsSetTheRecoveryFlags) {
  const double gains[2] = {0, 6};
  BuildArgs args;
  args.gain_count = 2;
  args.gains = gains;
  const SegyReelHeader reel = Build(args);
  EXPECT_EQ(LoadI16LE(reel, segy::kGainRecovery), 1);
  EXPECT_EQ(LoadI16LE(reel, segy::kAmplitudeRecovery), 4);
}

// The units are matched with case: feet gives 2, but Feet gives 0, the same as null or empty
// units.
TEST(BuildSegyReelHdr, MeasurementSystemFollowsTheUnitsText) {
  const struct {
    const char* units;
    int16_t system;
  } cases[] = {{"meters", 1}, {"metres", 1}, {"Feet", 0}, {"feet", 2}, {"inches", 2}, {nullptr, 0}, {"", 0}};
  for (const auto& c : cases) {
    BuildArgs args;
    args.units = c.units;
    EXPECT_EQ(LoadI16LE(Build(args), segy::kMeasurementSystem), c.system) << (c.units ? c.units : "null");
  }
}

// The job keeps card 1 even when it is missing, while an absent title gives up its card and the
// date moves to the next free one. A title may be missing as null or as an empty string.
TEST(BuildSegyReelHdr, MissingJobAndTitlesMoveTheDateUp) {
  BuildArgs args;
  args.job = nullptr;
  args.title2 = "";
  SegyReelHeader reel = Build(args);
  EXPECT_EQ(Card(reel, 1), Padded("C01"));
  EXPECT_EQ(Card(reel, 2), Padded("C02 First title"));
  EXPECT_EQ(Card(reel, 3), Padded("C03 15/07/10  (DD/MM/YY)"));
  EXPECT_EQ(ExtText(reel, segy::kExtTitle2), "");

  // The job is still null and title2 still empty from above, so both titles are missing now and
  // the first two lines of extra take their cards. The first line also reaches the title field of
  // the binary extension.
  args.title1 = nullptr;
  args.extra = "extra one\nextra two\nextra three";
  reel = Build(args);
  EXPECT_EQ(Card(reel, 2), Padded("C02 extra one"));
  EXPECT_EQ(Card(reel, 3), Padded("C03 extra two"));
  EXPECT_EQ(Card(reel, 4), Padded("C04 15/07/10  (DD/MM/YY)"));
  EXPECT_EQ(ExtText(reel, segy::kExtTitle1), "extra one");
  EXPECT_STREQ(args.extra, "extra one\nextra two\nextra three") << "the caller's text is kept";

  args.extra = nullptr;
  reel = Build(args);
  EXPECT_EQ(Card(reel, 2), Padded("C02 15/07/10  (DD/MM/YY)"));
}

TEST(BuildSegyReelHdr, LongTextsAreCutAtTheCardsLastColumnButOne) {
  BuildArgs args;
  // Prefix and label take 27 columns, leaving at most 52 for the path before the blank column 80,
  // so these 103 characters must be cut. The string is a named variable because args.source merely
  // points into it.
  const std::string long_name = "c:\\" + std::string(100, 'N');
  args.source = long_name.c_str();
  // Tab, 0x01 and 0xC8 each become one space. The space after each hex escape is needed, since the
  // c and b that follow are hex digits and would extend the escape.
  args.title1 = "title\twith\x01 control\xC8 bytes";
  const SegyReelHeader reel = Build(args);
  EXPECT_EQ(Card(reel, 2), Padded("C02 title with  control  bytes"));
  const std::string source_card = Card(reel, 18);
  EXPECT_EQ(source_card.substr(0, 30), "C18 SOURCE DATA FILE     = c:\\");
  EXPECT_EQ(source_card.substr(79), " ");
  EXPECT_EQ(Card(reel, 19).substr(0, 4), "C19 ") << "the next card's prefix stays";
}

TEST(BuildSegyReelHdr, HistoryStopsAtTheFortiethCard) {
  std::string history;
  // Sixty lines are more than fit: cards 18 to 40 hold 23 of them, numbers 0 to 22.
  for (int i = 0; i < 60; ++i) history += "history line " + std::to_string(i) + "\n";
  BuildArgs args;
  args.history = history.c_str();
  const SegyReelHeader reel = Build(args);
  EXPECT_EQ(Card(reel, 18), Padded("C18 history line 0"));
  EXPECT_EQ(Card(reel, 40), Padded("C40 history line 22"));
  // One more history card would start at offset 3200 and run over this field, which lies at 3212.
  EXPECT_EQ(LoadI16LE(reel, segy::kTracesPerRecord), 1) << "nothing runs past the text header";
}

TEST(BuildSegyReelHdr, OutOfRangeBinaryValuesAreClamped) {
  BuildArgs args;
  // One sample leaves 1 - 1 = 0 gaps, so the interval must not be worked out by division.
  args.samples = 1;
  args.traces = 100000;
  args.voltage = 1e9;
  EXPECT_EQ(LoadI16LE(Build(args), segy::kInterval), 0) << "one sample has no interval";
  EXPECT_EQ(LoadI16LE(Build(args), segy::kExtNumTraces), 32767);
  EXPECT_EQ(LoadI16LE(Build(args), segy::kExtPulserVoltage), 32767);
  // 2000 ns over 20 gaps is 100000 ps, above the limit of a signed 16-bit field.
  args.samples = 21;
  args.window = 2000;
  EXPECT_EQ(LoadI16LE(Build(args), segy::kInterval), 32767) << "2000000 / 20 does not fit";
}

}  // namespace
}  // namespace karvel
