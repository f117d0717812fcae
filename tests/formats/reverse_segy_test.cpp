// Reversing the trace order of SEG-Y files and rebuilding their reel headers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formats/byte_order.h"
#include "core/formats/gpr_file_type.h"
#include "core/formats/reverse_trace_order.h"
#include "core/formats/segy/segy_reel_header.h"
#include "core/formats/segy/segy_ss_info.h"
#include "formats/case_name.h"
#include "formats/reverse_support.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

using test::Bytes;

// Reverses SEG-Y files built from fixtures and checks the result both byte by byte and through the
// project's own header readers. A test writes its input, passes it to test::RunReversal and looks
// at the exit status before it compares any output. The helpers cut single traces out of a file
// held in memory, so that output trace k can be set against input trace n-1-k. Further tests cover
// the rebuilt text header, a second reversal that undoes the first, and runs that are refused or
// fail while writing.
constexpr size_t kReel = 3600;
constexpr size_t kTraceHeader = 240;

// Size of one trace on disk, header included: 100 samples of 4 bytes give 240 + 400 = 640 bytes.
size_t TraceBytes(const test::SegyFixture& f) {
  return kTraceHeader + static_cast<size_t>(f.samples * test::SegySampleBytes(f.format));
}

// Traces count from 0, so with 640-byte traces number 2 starts at 3600 + 2 * 640 = 4880. Slice
// checks no bounds: the trace must lie wholly inside the file, which is why callers assert the
// file size first.
Bytes Trace(const test::SegyFixture& f, const Bytes& file, int trace) {
  return test::Slice(file, kReel + static_cast<size_t>(trace) * TraceBytes(f), TraceBytes(f));
}

// The trace without its three numbering fields (bytes 0-11).
Bytes TraceBody(const test::SegyFixture& f, const Bytes& file, int trace) {
  // The reversal renumbers the traces by their place in the output, so these 12 bytes may differ
  // between a trace and its moved copy; everything after them must not.
  Bytes body = Trace(f, file, trace);
  return Bytes(body.begin() + 12, body.end());
}

// The value is read as little-endian first and swapped afterwards if the file is big-endian: bytes
// 00 00 00 05 read as 0x05000000 and become 5.
uint32_t Field32(const Bytes& bytes, size_t offset, bool big_endian) {
  const uint32_t value = test::GetU32LE(bytes, offset);
  return big_endian ? __builtin_bswap32(value) : value;
}

// A text header as this system writes it, with survey values and history.
std::string SurveyTextHeader(int traces, int samples) {
  // Only the two counts follow the arguments. The positions are fixed and fit 20 traces: 0.0 + 19
  // * 0.5 = 9.5. Tests that use other counts still get 9.5 as the final position.
  return test::SegyCards({"JOB7", "Line seven", "15/07/2010  (DD/MM/YY)",
                          "NUMBER OF TRACES     = " + std::to_string(traces),
                          "NUMBER OF PTS/TRC    = " + std::to_string(samples), "TIMEZERO AT POINT    = 12",
                          "TOTAL TIME WINDOW    = 50  ns", "STARTING POSITION    = 0.000000",
                          "FINAL POSITION       = 9.500000", "STEP SIZE USED       = 0.500000",
                          "POSITION UNITS       = meters", "NOMINAL FREQUENCY    = 400.000000  MHz",
                          "ANTENNA SEPARATION   = 0.250000", "PULSER VOLTAGE (V)   = 180.000000",
                          "NUMBER OF STACKS     = 8", "SURVEY MODE          = Reflection", "Dewow applied"});
}

struct FormatCase {
  const char* name;
  int format;
  bool big_endian;
};

class ReverseSegyFormats : public testing::TestWithParam<FormatCase> {};

// Runs once for each sample format and byte order, since both the trace size and the reading of
// the numbering fields depend on them.
TEST_P(ReverseSegyFormats, TracesAreReversedAndTheHeaderDescribesThemAsTheInputDid) {
  const FormatCase& c = GetParam();
  test::TempDrives drives;
  test::SegyFixture f;
  f.format = c.format;
  f.big_endian = c.big_endian;
  f.samples = 100;
  // Even with 2-byte samples, 150 traces of 440 bytes make 66000 bytes, more than two copy blocks
  // of at most 32768, so the order must also be right across block borders.
  f.traces = 150;  // several blocks
  f.text_header = SurveyTextHeader(f.traces, f.samples);
  test::WriteSegyFixture("LINE.SGY", f);

  const test::ReversalRun run = test::RunReversal("LINE.SGY", "OUT.SGY");

  ASSERT_EQ(run.result.exit_status, 0) << run.result.message;
  EXPECT_EQ(run.flag, 0);
  ASSERT_EQ(run.boxes.size(), 2u);
  EXPECT_EQ(run.boxes[0].text, "TRACEFLIP: Reversing scan order ");
  EXPECT_EQ(run.boxes[1].text, "\nTRACEFLIP: 150 traces transferred to OUT.SGY\n");
  EXPECT_EQ(run.boxes[1].title, "TraceFlip Error");
  const Bytes in = test::ReadBytes("LINE.SGY"), out = test::ReadBytes("OUT.SGY");
  // Must stop the test on a mismatch: the loop below slices both files by the input's geometry and
  // would run past the end of a shorter output.
  ASSERT_EQ(out.size(), in.size());
  for (int k = 0; k < f.traces; ++k) {
    const size_t at = kReel + static_cast<size_t>(k) * TraceBytes(f);
    // All three numbering fields hold the output position counted from 0, in the byte order of the
    // input. Output trace 0 is thus numbered 0 although its body is that of input trace 149.
    for (size_t field : {0u, 4u, 8u})
      ASSERT_EQ(Field32(out, at + field, c.big_endian), static_cast<uint32_t>(k)) << "trace " << k;
    ASSERT_EQ(TraceBody(f, out, k), TraceBody(f, in, f.traces - 1 - k)) << "output trace " << k;
  }

  // Starts at -1, which is neither of the two expected answers, so a reader that leaves it unset
  // fails the check.
  int swap = -1, num_traces = 0;
  SegyReelHeader reel;
  ASSERT_EQ(ReadSegyReelHdr("OUT.SGY", &swap, &num_traces, &reel), kSegyReelRead);
  EXPECT_EQ(swap, c.big_endian ? 1 : 0);
  // The fields are loaded as little-endian for big-endian files too: ReadSegyReelHdr is expected
  // to hand the header over already swapped, with swap telling what the file itself uses.
  EXPECT_EQ(LoadI16LE(reel, segy::kFormat), c.format);
  EXPECT_EQ(LoadI16LE(reel, segy::kSamples), f.samples);
  EXPECT_EQ(LoadI16LE(reel, segy::kInterval), f.interval);
  // Input and output go through the same identification, so the comparison needs no expected
  // values of its own and shows that a later program sees the same kind of data.
  GprFileInfo before, after;
  ASSERT_EQ(GetGprFileType("LINE.SGY", &before), kGprFileTypeExamined);
  ASSERT_EQ(GetGprFileType("OUT.SGY", &after), kGprFileTypeExamined);
  EXPECT_EQ(after.file_type, FILE_SEGY);
  EXPECT_EQ(after.num_traces, before.num_traces);
  EXPECT_EQ(after.input_datatype, before.input_datatype);
  EXPECT_EQ(after.total_time_ns, before.total_time_ns);
}

INSTANTIATE_TEST_SUITE_P(Formats, ReverseSegyFormats,
                         testing::Values(FormatCase{"format 1 little-endian", 1, false},
                                         FormatCase{"format 2 little-endian", 2, false},
                                         FormatCase{"format 3 little-endian", 3, false},
                                         FormatCase{"format 4 little-endian", 4, false},
                                         FormatCase{"format 1 big-endian", 1, true},
                                         FormatCase{"format 2 big-endian", 2, true},
                                         FormatCase{"format 3 big-endian", 3, true},
                                         FormatCase{"format 4 big-endian", 4, true}),
                         test::RowName());

TEST(ReverseSegy, RebuiltTextHeaderSwapsThePositionsAndRecordsTheReversal) {
  test::TempDrives drives;
  test::SegyFixture f;
  f.traces = 20;
  f.text_header = SurveyTextHeader(20, f.samples);
  test::WriteSegyFixture("LINE.SGY", f);

  ASSERT_EQ(test::RunReversal("LINE.SGY", "OUT.SGY").result.exit_status, 0);

  const Bytes out = test::ReadBytes("OUT.SGY");
  SegySsInfo info;
  ExtractSsInfoFromSegy(&info, out);
  EXPECT_STREQ(info.job_number, "JOB7");
  EXPECT_STREQ(info.title1, "Line seven");
  EXPECT_EQ(info.time_date_created.day(), 15);
  EXPECT_EQ(info.time_date_created.month(), 7);
  EXPECT_EQ(info.time_date_created.year(), 2010);
  EXPECT_EQ(info.total_traces, 20);
  // The fixture's own sample count, which went into the text header above through f.samples.
  EXPECT_EQ(info.in_samps_per_trace, 512);
  EXPECT_EQ(info.timezero_sample, 12);
  EXPECT_EQ(info.in_time_window, 50.0);
  // Start and end change places and the step changes sign, which keeps the three consistent: 9.5 +
  // 19 * -0.5 = 0.0.
  EXPECT_EQ(info.starting_position, 9.5);
  EXPECT_EQ(info.final_position, 0.0);
  EXPECT_EQ(info.position_step_size, -0.5);
  EXPECT_STREQ(info.position_units, "meters");
  EXPECT_EQ(info.nominal_frequency, 400);
  EXPECT_EQ(info.number_of_stacks, 8);
  EXPECT_STREQ(info.survey_mode, "Reflection");
  // The order matters: the source line names the new file, the input's history follows, and the
  // reversal is added last, so the history still reads in the order of processing.
  EXPECT_EQ(info.proc_hist,
            "SOURCE DATA FILE     = OUT.SGY\n"
            "Dewow applied\n"
            "TRACEFLIP: traces in LINE.SGY reversed\n");
}

TEST(ReverseSegy, ReversingTwiceGivesBackTheTracesAndPositions) {
  test::TempDrives drives;
  test::SegyFixture f;
  f.format = 1;
  f.big_endian = true;
  f.samples = 64;
  // An odd count leaves the middle trace, 38, in its place. At 496 bytes each the traces take
  // 38192 bytes, which is more than one block but less than two full ones.
  f.traces = 77;
  f.text_header = SurveyTextHeader(77, 64);
  test::WriteSegyFixture("LINE.SGY", f);

  ASSERT_EQ(test::RunReversal("LINE.SGY", "ONCE.SGY").result.exit_status, 0);
  const test::ReversalRun twice = test::RunReversal("ONCE.SGY", "TWICE.SGY");

  ASSERT_EQ(twice.result.exit_status, 0) << twice.result.message;
  const Bytes in = test::ReadBytes("LINE.SGY"), back = test::ReadBytes("TWICE.SGY");
  ASSERT_EQ(back.size(), in.size());
  // Only the bodies are compared, because each run writes the numbering fields anew.
  for (int k = 0; k < f.traces; ++k) ASSERT_EQ(TraceBody(f, back, k), TraceBody(f, in, k)) << "trace " << k;
  SegySsInfo info;
  ExtractSsInfoFromSegy(&info, back);
  EXPECT_EQ(info.starting_position, 0.0);
  // With 77 traces a step of 0.5 would end at 38.0. Getting 9.5 back shows that the positions are
  // swapped and not worked out again from the trace count.
  EXPECT_EQ(info.final_position, 9.5);
  EXPECT_EQ(info.position_step_size, 0.5);
  EXPECT_EQ(info.time_date_created.year(), 2010);
  // Each run adds a line with the name of its own input, and the second run must keep the line of
  // the first.
  EXPECT_NE(info.proc_hist.find("TRACEFLIP: traces in LINE.SGY reversed\n"), std::string::npos) << info.proc_hist;
  EXPECT_NE(info.proc_hist.find("TRACEFLIP: traces in ONCE.SGY reversed\n"), std::string::npos) << info.proc_hist;
}

TEST(ReverseSegy, TruncatedLastTraceIsRefusedBeforeCopying) {
  test::TempDrives drives;
  test::SegyFixture f;
  Bytes bytes = test::SegyFileBytes(f);
  // Cuts into the last trace only; the headers stay whole, so the input is still identified as
  // SEG-Y and the refusal comes from the size of the trace data.
  bytes.resize(bytes.size() - 10);
  test::WriteBytes("LINE.SGY", bytes);

  const test::ReversalRun run = test::RunReversal("LINE.SGY", "OUT.SGY");

  EXPECT_EQ(run.result.exit_status, 10);
  EXPECT_EQ(run.flag, 1);
  // A single box means that the "Reversing scan order" box of a started copy was not shown.
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text,
            "\nTRACEFLIP: ERROR - The trace data of LINE.SGY are not a whole number of traces (the last trace is "
            "incomplete). No traces were reversed.\n");
}

TEST(ReverseSegy, OutputThatCannotBeCreatedIsReported) {
  test::TempDrives drives;
  test::WriteSegyFixture("LINE.SGY", test::SegyFixture{});

  // The input is valid, so the missing folder is the one reason to fail. Status 7 is also that of
  // a failed write; the text of the box tells the two apart.
  const test::ReversalRun run = test::RunReversal("LINE.SGY", "NOFOLDER/OUT.SGY");

  EXPECT_EQ(run.result.exit_status, 7);
  EXPECT_EQ(run.flag, 1);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text, "\nTRACEFLIP: ERROR - Unable to open output SGY file NOFOLDER/OUT.SGY\n");
}

TEST(ReverseSegy, WriteFailureDuringTheCopyIsShownInABox) {
  test::TempDrives drives;
  test::SegyFixture f;
  f.traces = 100;
  test::WriteSegyFixture("LINE.SGY", f);

  // On Linux this device can be opened for writing, but writes to it fail as on a full disk. The
  // run therefore gets past opening the output and fails later.
  const test::ReversalRun run = test::RunReversal("LINE.SGY", "/dev/full");

  EXPECT_EQ(run.result.exit_status, 7);
  EXPECT_EQ(run.flag, 1);
  ASSERT_EQ(run.boxes.size(), 2u);
  // The first box announced the copy, the second reports the failure. Its text is checked at both
  // ends only, which leaves the trace number open.
  EXPECT_TRUE(run.boxes[1].text.starts_with("\nTRACEFLIP - ERROR: I/O error reported at chunk 0, trace "))
      << run.boxes[1].text;
  EXPECT_TRUE(run.boxes[1].text.ends_with("\n WARNING: Reverse operation may not be complete!")) << run.boxes[1].text;
}

}  // namespace
}  // namespace karvel
