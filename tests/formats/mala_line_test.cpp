// MALA lines: the .rad header's keys and the trace count checked against
// the bytes of the RD3/RD7 file.
#include "core/formats/mala/mala_line.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/case_name.h"
#include "support/mala_writers.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

TEST(RadHeader, ReadsTheKeysOfAUnitsHeader) {
  test::MalaFixture f;
  f.samples = 256;
  f.traces = 40;
  f.time_window_ns = 101.5;
  RadHeader rad;
  ASSERT_EQ(ParseRadHeader(test::RadText(f), rad).status, RadStatus::kRead);
  EXPECT_EQ(rad.samples, 256);
  // The test leaves the frequency alone, so 2000 is the fixture's own value. The window test
  // further down divides by the same figure.
  EXPECT_DOUBLE_EQ(rad.frequency_mhz, 2000);
  EXPECT_DOUBLE_EQ(rad.time_window_ns, 101.5);
  EXPECT_EQ(rad.last_trace, 40);
  EXPECT_DOUBLE_EQ(rad.distance_interval, 0.05);
  EXPECT_DOUBLE_EQ(rad.antenna_separation, 0.18);
  EXPECT_EQ(rad.stacks, 16);
  EXPECT_EQ(rad.antennas, "500 MHz shielded");
}

TEST(RadHeader, KeysInAnyCaseWithBlanksAndEmptyValuesAsNotGiven) {
  RadHeader rad;
  // Besides the mixed case and the blanks, this text has a value with a second colon in it and a
  // line with no colon at all. Neither may make the parse fail.
  ASSERT_EQ(ParseRadHeader(" samples : 128 \nLast Trace:\nCOMMENT: a: b\nno colon here\n", rad).status,
            RadStatus::kRead);
  EXPECT_EQ(rad.samples, 128);
  // A key with nothing after its colon leaves -1, the mark for a count that was not given. It must
  // stay distinct from 0, which a header can declare and which OpenMalaLine refuses.
  EXPECT_EQ(rad.last_trace, -1);
}

struct BadRad {
  const char* name;
  const char* text;
  RadStatus status;
  // A fragment that must occur somewhere in the parser's message, so a row can check the line
  // number, the key or the range without repeating the whole sentence.
  const char* message;
};

const BadRad kBadRads[] = {
    {"no SAMPLES", "FREQUENCY:1000\nLAST TRACE:10\n", RadStatus::kNoSamples, "no SAMPLES line"},
    {"SAMPLES not a number", "FREQUENCY:1000\nSAMPLES:abc\n", RadStatus::kBadNumber, "line 2: SAMPLES is \"abc\""},
    {"SAMPLES zero", "SAMPLES:0\n", RadStatus::kBadNumber, "SAMPLES is \"0\", not a whole number from 1 to 65535"},
    {"SAMPLES beyond 16 bits", "SAMPLES:70000\n", RadStatus::kBadNumber, "SAMPLES is \"70000\""},
    {"SAMPLES not whole", "SAMPLES:12.5\n", RadStatus::kBadNumber, "SAMPLES is \"12.5\""},
    {"negative LAST TRACE", "SAMPLES:64\nLAST TRACE:-3\n", RadStatus::kBadNumber, "LAST TRACE is \"-3\""},
    {"TIMEWINDOW with text", "SAMPLES:64\nTIMEWINDOW:50 ns\n", RadStatus::kBadNumber, "TIMEWINDOW is \"50 ns\""},
};

class RadHeaderBad : public testing::TestWithParam<BadRad> {};

TEST_P(RadHeaderBad, IsRefusedWithTheLineAndKey) {
  RadHeader rad;
  const RadParse parsed = ParseRadHeader(GetParam().text, rad);
  EXPECT_EQ(parsed.status, GetParam().status);
  EXPECT_NE(parsed.message.find(GetParam().message), std::string::npos) << parsed.message;
}

INSTANTIATE_TEST_SUITE_P(Texts, RadHeaderBad, testing::ValuesIn(kBadRads), test::RowName());

// A line of 12 traces of 64 samples, the .rad declaring `last_trace`, and
// `extra` bytes after the last whole trace.
struct CountCase {
  const char* name;
  // The count to put in the header. The value -2 is a signal to the test itself to take the LAST
  // TRACE line out of the header.
  long long last_trace;
  int extra_bytes;
  int sample_bytes;
  MalaStatus status;
  long long traces;
  const char* message;  // in the note when opened, in the message otherwise; "" for none
};

// With 2-byte samples a trace is 64 * 2 = 128 bytes, so 12 traces fill 1536 bytes. A declared
// count one above the whole traces present is capped at 12 with a note, whether or not part of the
// 13th trace is there; two above is refused. Without a declared count the file size decides, and
// 100 spare bytes are less than a trace and are not counted.
const CountCase kCounts[] = {
    {"the count declared is the count present", 12, 0, 2, MalaStatus::kOpened, 12, ""},
    {"fewer declared than present: those declared", 10, 0, 2, MalaStatus::kOpened, 10, ""},
    {"no LAST TRACE: the whole traces present", -2, 100, 2, MalaStatus::kOpened, 12, ""},
    {"one more declared, the last trace cut short: capped and said", 13, 60, 2, MalaStatus::kOpened, 12,
     "the .rad declares 13 traces; the file holds 12, which are read"},
    {"one more declared, none of it there: capped", 13, 0, 4, MalaStatus::kOpened, 12, "declares 13 traces"},
    {"two more declared: refused", 14, 0, 2, MalaStatus::kTooShort, 0,
     "its .rad declares 14 traces of 64 samples of 2 bytes, but the 1536 bytes hold 12."},
    {"a huge count: refused", 1000000000000LL, 0, 4, MalaStatus::kTooShort, 0, "declares 1000000000000 traces"},
    {"LAST TRACE 0", 0, 0, 2, MalaStatus::kNoTraces, 0, "LAST TRACE 0"},
};

class MalaLineCount : public testing::TestWithParam<CountCase> {
 protected:
  test::TempDrives drives_;
};

TEST_P(MalaLineCount, TheTraceCountFitsTheBytesPresent) {
  const CountCase& c = GetParam();
  test::MalaFixture f;
  f.sample_bytes = c.sample_bytes;
  f.last_trace = c.last_trace;
  const std::filesystem::path data = test::WriteMalaLine(drives_.Drive('c') / "LINE01", f);
  // The erased length runs through the newline, so no blank line stays behind. If the key were
  // missing from the fixture's text, erase would throw out_of_range, and the case could not pass
  // by accident.
  if (c.last_trace == -2) {
    std::string rad = test::RadText(f);
    rad.erase(rad.find("LAST TRACE"), rad.find("\n", rad.find("LAST TRACE")) + 1 - rad.find("LAST TRACE"));
    test::WriteFileText(drives_.Drive('c') / "LINE01.rad", rad);
  }
  // Replaces the data file with the same traces followed by the spare bytes. The header written
  // earlier keeps its declared count, which is how the two come to disagree.
  test::Bytes bytes = test::MalaTraceBytes(f);
  bytes.resize(bytes.size() + static_cast<size_t>(c.extra_bytes), 0);
  test::WriteBytes(data, bytes);

  // The extension has to match the sample size, because the reader takes 2 bytes from .rd3 and 4
  // bytes from .rd7.
  const std::string name = std::string("c:\\LINE01") + (c.sample_bytes == 2 ? ".rd3" : ".rd7");
  MalaLine line;
  const MalaOpen opened = OpenMalaLine(name, line);
  EXPECT_EQ(opened.status, c.status) << opened.message;
  // A capped count is still a successful open, so its explanation is in the line's note; a refusal
  // explains itself in the returned message. Rows with an empty text demand that nothing was said.
  const std::string& said = opened.ok() ? line.note : opened.message;
  if (*c.message) EXPECT_NE(said.find(c.message), std::string::npos) << said;
  else EXPECT_EQ(said, "");
  if (!opened.ok()) {
    EXPECT_EQ(opened.message.find(name), 0u) << "names the file: " << opened.message;
    return;
  }
  EXPECT_EQ(line.traces, c.traces);
  EXPECT_EQ(line.sample_bytes, c.sample_bytes);
  EXPECT_EQ(line.TraceBytes(), 64 * c.sample_bytes);
}

INSTANTIATE_TEST_SUITE_P(Counts, MalaLineCount, testing::ValuesIn(kCounts), test::RowName());

TEST(MalaLine, FindsItsHeaderAndPositionsInAnyCase) {
  test::TempDrives drives;
  test::MalaFixture f;
  f.time_window_ns = 0;  // the window then comes from the sampling frequency
  test::WriteMalaLine(drives.Drive('c') / "DATA" / "Line7", f);
  // Data, header and position files now differ in the case of their names, so on a case-sensitive
  // file system each companion is found only by a search that ignores case.
  std::filesystem::rename(drives.Drive('c') / "DATA" / "Line7.rad", drives.Drive('c') / "DATA" / "LINE7.RAD");
  test::WriteFileText(drives.Drive('c') / "DATA" / "line7.COR", test::CorText({{1, 59.5, 18.0, 3.0}}));
  MalaLine line;
  ASSERT_TRUE(OpenMalaLine("c:\\DATA\\Line7.rd3", line).ok());
  EXPECT_NE(line.rad_path, "");
  EXPECT_NE(line.cor_path, "");
  // 64 samples at 2000 MHz are 0.5 ns apart, which makes a window of 32 ns.
  EXPECT_DOUBLE_EQ(line.TimeWindowNs(), 64 * 1000.0 / 2000);
  EXPECT_EQ(MalaSampleBytes("c:\\X.RD7"), 4);
  EXPECT_EQ(MalaSampleBytes("c:\\X.rd3"), 2);
  // An extension on a folder does not count; the size must come from the file's own name, and 0
  // means that it gives none.
  EXPECT_EQ(MalaSampleBytes("c:\\RD3.DIR\\X"), 0);
}

TEST(MalaLine, WithoutItsRadOrAWholeTraceIsRefused) {
  test::TempDrives drives;
  test::WriteBytes(drives.Drive('c') / "ALONE.RD3", test::Bytes(1000, 0));
  MalaLine line;
  MalaOpen opened = OpenMalaLine("c:\\ALONE.RD3", line);
  EXPECT_EQ(opened.status, MalaStatus::kNoRad);
  EXPECT_EQ(opened.message, "c:\\ALONE.RD3: a MALA data file needs its .rad header beside it (c:\\ALONE.rad), and "
                            "there is none.");

  test::MalaFixture f;
  test::WriteMalaLine(drives.Drive('c') / "SHORT", f);
  // One byte less than a 128-byte trace, the largest file that still holds no whole trace.
  test::WriteBytes(drives.Drive('c') / "SHORT.rd3", test::Bytes(127, 0));
  opened = OpenMalaLine("c:\\SHORT.rd3", line);
  EXPECT_EQ(opened.status, MalaStatus::kNoTraces);
  EXPECT_NE(opened.message.find("holds 127 bytes, not one whole trace of 64 samples of 2 bytes"), std::string::npos);

  EXPECT_EQ(OpenMalaLine("c:\\SHORT.dzt", line).status, MalaStatus::kCannotRead) << "no sample size to divide by";

  // The data file is still too short here, yet the status becomes kBadRad: the header is judged
  // before the traces are counted.
  test::WriteFileText(drives.Drive('c') / "SHORT.rad", "FREQUENCY:1000\r\n");
  opened = OpenMalaLine("c:\\SHORT.rd3", line);
  EXPECT_EQ(opened.status, MalaStatus::kBadRad);
  EXPECT_NE(opened.message.find("SHORT.rad: no SAMPLES line"), std::string::npos) << opened.message;
}

}  // namespace
}  // namespace karvel
