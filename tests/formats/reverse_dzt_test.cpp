// Reversing the scan order of DZT files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/formats/dzt/dzt_header_reader.h"
#include "core/formats/reverse_trace_order.h"
#include "formats/case_name.h"
#include "formats/reverse_support.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

using test::Bytes;
using test::DztFixture;

// The text the reversal adds to the comment, with its own newline at both ends. It names the
// input, so tests that compare against it have to call their input IN.DZT.
const std::string kLine = "\nTRACEFLIP: traces in IN.DZT reversed\n";

// The scan group (all channels) of `scan` in a file of the fixture's shape.
Bytes ScanGroup(const DztFixture& f, const Bytes& file, int scan) {
  // One scan of each channel, stored side by side: 3 channels of 512 samples of 16 bits make 3072
  // bytes.
  const size_t group = static_cast<size_t>(f.channels * f.samples * f.bits / 8);
  return test::Slice(file, test::DztScanOffset(f, scan, 0), group);
}

void ExpectScansReversed(const DztFixture& f, const Bytes& in, const Bytes& out) {
  // The sizes are compared first, and ASSERT leaves the function if they differ, so the slices
  // below are taken at offsets that exist in both files.
  ASSERT_EQ(out.size(), in.size());
  for (int scan = 0; scan < f.scans; ++scan)
    ASSERT_EQ(ScanGroup(f, out, scan), ScanGroup(f, in, f.scans - 1 - scan)) << "output scan group " << scan;
}

// The header of `channel` as the reversal must write it: the input's, with
// the new date and, on channel 0, the reversal line added to the comment
// (laid out by the fixture writer, history packed behind the longer text).
Bytes ExpectedHeader(DztFixture f, int channel) {
  // The fixture is passed by value, so the date and the longer comment do not reach the caller's
  // copy, which is still used to work out scan offsets.
  f.modified = test::ReversalTime().value;
  if (channel == 0) f.comment += kLine;
  Bytes header = test::DztHeaderBytes(f, channel);
  // Stored after everything else, because the new date and comment change the bytes that the sum
  // is taken over.
  test::PutU16LE(header, 126, test::DztChecksumAt(header, 0));
  return header;
}

TEST(ReverseDzt, OneChannelFileGetsScansInReverseOrderAndADatedCommentedHeader) {
  test::TempDrives drives;
  DztFixture f;
  f.scans = 100;
  f.comment = "Line 7 north";
  f.proc_hist = "Gain 2";
  test::WriteDztFixture("IN.DZT", f);

  const test::ReversalRun run = test::RunReversal("IN.DZT", "OUT.DZT");

  EXPECT_EQ(run.result.exit_status, 0) << run.result.message;
  EXPECT_EQ(run.flag, 0);
  // The progress of a DZT reversal goes to the console and not to a box as for DT1, so a run
  // without trouble shows no box at all.
  EXPECT_TRUE(run.boxes.empty());
  EXPECT_EQ(run.console, "TRACEFLIP: Reversing scan order ....\nTRACEFLIP: 100 trace chunks transferred to OUT.DZT\n");
  const Bytes in = test::ReadBytes("IN.DZT"), out = test::ReadBytes("OUT.DZT");
  ExpectScansReversed(f, in, out);
  EXPECT_EQ(test::Slice(out, 0, 1024), ExpectedHeader(f, 0));

  int num_hdrs = 0, num_traces = 0, header_bytes = 0;
  DztHeader header;
  // Status 0 says more than that the file can be read: a wrong checksum would give 10 and a wrong
  // ID 9, so the rewritten header passes every check of the reader.
  EXPECT_EQ(ReadOneDztHeader("OUT.DZT", &num_hdrs, &num_traces, 0, &header_bytes, &header), 0);
  EXPECT_EQ(header.CommentText(), "Line 7 north" + kLine);
  EXPECT_EQ(header.ProcessingHistory(), "Gain 2");
  EXPECT_EQ(num_traces, 100);
}

TEST(ReverseDzt, TwoChannelFileKeepsEachScanGroupTogetherAndInChannelOrder) {
  test::TempDrives drives;
  DztFixture f;
  f.channels = 2;
  f.scans = 30;
  f.comment = "Twin";
  test::WriteDztFixture("IN.DZT", f);

  const test::ReversalRun run = test::RunReversal("IN.DZT", "OUT.DZT");

  ASSERT_EQ(run.result.exit_status, 0) << run.result.message;
  const Bytes in = test::ReadBytes("IN.DZT"), out = test::ReadBytes("OUT.DZT");
  for (int scan = 0; scan < f.scans; ++scan) {
    for (int channel = 0; channel < 2; ++channel) {
      const size_t scan_bytes = static_cast<size_t>(f.samples * 2);
      // The comparison goes channel by channel at the same place within the group. A reversal that
      // treated each channel's scan as a unit of its own would put channel 1 where channel 0
      // belongs and fail here.
      EXPECT_EQ(test::Slice(out, test::DztScanOffset(f, scan, channel), scan_bytes),
                test::Slice(in, test::DztScanOffset(f, f.scans - 1 - scan, channel), scan_bytes))
          << "scan " << scan << " channel " << channel;
    }
  }
  // Both headers are dated; only the first gets the reversal line.
  EXPECT_EQ(test::Slice(out, 0, 1024), ExpectedHeader(f, 0));
  EXPECT_EQ(test::Slice(out, 1024, 1024), ExpectedHeader(f, 1));
}

struct ChunkCase {
  const char* name;
  int channels, samples, bits, scans;
  const char* dots;  // one per tenth of the blocks read
};

class ReverseDztChunks : public testing::TestWithParam<ChunkCase> {};

TEST_P(ReverseDztChunks, EveryScanGroupArrivesInReverseOrder) {
  const ChunkCase& c = GetParam();
  test::TempDrives drives;
  DztFixture f;
  f.channels = c.channels;
  f.samples = c.samples;
  f.bits = c.bits;
  f.scans = c.scans;
  test::WriteDztFixture("IN.DZT", f);

  const test::ReversalRun run = test::RunReversal("IN.DZT", "OUT.DZT");

  ASSERT_EQ(run.result.exit_status, 0) << run.result.message;
  // The count in the last line is that of scan groups, so a file with 3 channels and 25 scans
  // reports 25 and not 75.
  EXPECT_EQ(run.console, std::string("TRACEFLIP: Reversing scan order ") + c.dots + "\nTRACEFLIP: " +
                             std::to_string(c.scans) + " trace chunks transferred to OUT.DZT\n");
  ExpectScansReversed(f, test::ReadBytes("IN.DZT"), test::ReadBytes("OUT.DZT"));
}

// A block holds as many whole groups as fit in 32768 bytes and is read from the end of the data.
// Groups of 1024 bytes go 32 to a block, so 100 of them make three full blocks and a rest of 4
// groups, 4096 bytes, with four dots. Groups of 3072 bytes go 10 to a block, so 25 groups take
// three blocks and 800 take 80, with one dot for every eight. Four channels of 4096 samples of 2
// bytes fill a block with a single group.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ReverseDztChunks,
    testing::Values(
        ChunkCase{"100 groups of 1024 bytes: three full blocks from the end, then 4096 bytes", 1, 512, 16, 100,
                  "...."},
        ChunkCase{"data shorter than one block are read as one", 1, 512, 16, 10, "."},
        ChunkCase{"data of exactly two blocks", 1, 512, 16, 64, ".."},
        ChunkCase{"groups of 3072 bytes fill blocks of 30720 bytes", 3, 512, 16, 25, "..."},
        ChunkCase{"8-bit samples", 1, 1024, 8, 40, ".."},
        ChunkCase{"32-bit samples", 2, 256, 32, 33, "..."},
        ChunkCase{"25 blocks print a dot at every second block", 1, 512, 16, 800, "............."},
        ChunkCase{"megabytes of groups of 3072 bytes leave in several large writes", 3, 512, 16, 800, ".........."},
        ChunkCase{"one group of the largest size that fits a block", 4, 4096, 16, 3, "..."}),
    test::RowName());

TEST(ReverseDzt, FileWith512ByteHeadersIsWrittenWith512ByteHeadersThatCheckOut) {
  test::TempDrives drives;
  DztFixture f;
  f.channels = 2;
  f.header_bytes = 512;
  f.scans = 50;
  f.comment = "Short headers";
  test::WriteDztFixture("IN.DZT", f);
  // Scan 50 would start just past the last one, so its offset is the file's size. This confirms
  // that the input really has the short headers before anything is concluded from the output.
  ASSERT_EQ(test::ReadBytes("IN.DZT").size(), test::DztScanOffset(f, 50, 0));

  const test::ReversalRun run = test::RunReversal("IN.DZT", "OUT.DZT");

  ASSERT_EQ(run.result.exit_status, 0) << run.result.message;
  ExpectScansReversed(f, test::ReadBytes("IN.DZT"), test::ReadBytes("OUT.DZT"));
  for (int channel = 0; channel < 2; ++channel) {
    int num_hdrs = 0, num_traces = 0, header_bytes = 0;
    DztHeader header;
    EXPECT_EQ(ReadOneDztHeader("OUT.DZT", &num_hdrs, &num_traces, channel, &header_bytes, &header), 0);
    EXPECT_EQ(header_bytes, 512);
    // Both headers carry the new date, while the reversal line is expected on channel 0 alone.
    EXPECT_EQ(header.rhb_modified().value, test::ReversalTime().value);
    EXPECT_EQ(header.CommentText(), channel == 0 ? "Short headers" + kLine : "Short headers");
  }
  // Each header's sum covers the 1024 bytes from its start in the file.
  const Bytes out = test::ReadBytes("OUT.DZT");
  // With two 512-byte headers the first sum also runs over the second header, and the second sum
  // runs over the first 512 bytes of scan data. Each therefore depends on bytes outside its own
  // header, as they stand in the finished, reversed file.
  EXPECT_EQ(test::GetU16LE(out, 126), test::DztChecksumAt(out, 0));
  EXPECT_EQ(test::GetU16LE(out, 512 + 126), test::DztChecksumAt(out, 512));
}

TEST(ReverseDzt, ReversingTwiceGivesBackTheScans) {
  for (int header_bytes : {1024, 512}) {
    // Each header size gets drives of its own, so the second round starts from newly written
    // files.
    test::TempDrives drives;
    DztFixture f;
    f.header_bytes = header_bytes;
    f.scans = 77;
    test::WriteDztFixture("IN.DZT", f);

    ASSERT_EQ(test::RunReversal("IN.DZT", "ONCE.DZT").result.exit_status, 0);
    const test::ReversalRun twice = test::RunReversal("ONCE.DZT", "TWICE.DZT");

    ASSERT_EQ(twice.result.exit_status, 0) << header_bytes << ": " << twice.result.message;
    const Bytes in = test::ReadBytes("IN.DZT"), back = test::ReadBytes("TWICE.DZT");
    ASSERT_EQ(back.size(), in.size());
    // The comparison starts behind the header, because each pass adds a line to the comment. The
    // fixture has one channel, so one header size is the whole distance to the data.
    const size_t data = static_cast<size_t>(header_bytes);
    EXPECT_EQ(test::Slice(back, data, back.size() - data), test::Slice(in, data, in.size() - data)) << header_bytes;
  }
}

struct HeaderStopCase {
  const char* name;
  std::function<void(DztFixture&)> setup;
  const char* message;  // the reader's, shown as "\n%s\n"
};

class ReverseDztHeaderStops : public testing::TestWithParam<HeaderStopCase> {};

// Channel 0 has to pass without even a warning. The first three rows give warnings, for which the
// reader still delivers its figures, and the reversal stops for them just as it does for an error.
TEST_P(ReverseDztHeaderStops, HeaderOfChannelZeroStopsTheReversalWithStatus6) {
  test::TempDrives drives;
  DztFixture f;
  GetParam().setup(f);
  test::WriteDztFixture("IN.DZT", f);

  const test::ReversalRun run = test::RunReversal("IN.DZT", "OUT.DZT");

  EXPECT_EQ(run.result.exit_status, 6);
  // Set for warnings as well, so a caller that goes on sees the failure.
  EXPECT_EQ(run.flag, 1);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].title, "TraceFlip Error");
  // The reader's message is passed on unchanged between two newlines, and the same text is
  // returned in the result.
  EXPECT_EQ(run.boxes[0].text, std::string("\n") + GetParam().message + "\n");
  EXPECT_EQ(run.result.message, run.boxes[0].text);
  EXPECT_EQ(test::ReadBytes("OUT.DZT").size(), 0u);  // created, nothing written
}

INSTANTIATE_TEST_SUITE_P(
    Headers, ReverseDztHeaderStops,
    testing::Values(
        HeaderStopCase{"wrong checksum", [](DztFixture& f) { f.fix_checksum = false; },
                       "ReadOneDztHeader() WARNING: Possible header corruption -- checksum is wrong."},
        HeaderStopCase{"rh_nsamp not a power of two", [](DztFixture& f) { f.samples = 500; },
                       "ReadOneDztHeader() WARNING: Possible modified DZT header - rh_nsamp not 2**i."},
        HeaderStopCase{"wrong header ID",
                       [](DztFixture& f) {
                         // This would be the right ID for channel 1; on channel 0 it is wrong, and
                         // the rewritten word is covered by the checksum, so the ID is the single
                         // complaint.
                         f.edit_header = [](int, Bytes& h) { test::PutU16LE(h, 0, 0x01FF); };
                       },
                       "ReadOneDztHeader() WARNING: Header ID is incorrect (not 0x0nFF)."},
        HeaderStopCase{"five channels", [](DztFixture& f) { f.channels = 5; },
                       "ReadOneDztHeader() ERROR: Invalid DZT header format - rh_nchan not 1,2,3,4."}),
    test::RowName());

TEST(ReverseDzt, ScanGroupLargerThanTheBlockCannotBeReversed) {
  test::TempDrives drives;
  DztFixture f;
  f.channels = 4;
  // 4 channels * 16384 samples * 2 bytes is four times the 32768 bytes of a block. Since a block
  // must hold at least one whole group, there is nothing the copy could work with.
  f.samples = 16384;  // groups of 131072 bytes
  f.scans = 2;
  test::WriteDztFixture("IN.DZT", f);

  const test::ReversalRun run = test::RunReversal("IN.DZT", "OUT.DZT");

  EXPECT_EQ(run.result.exit_status, 6);
  EXPECT_EQ(run.flag, 1);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text, "\nTRACEFLIP: ERROR - Unable to allocate temporary storage.");
}

TEST(ReverseDzt, TruncatedLastScanIsRefusedBeforeCopying) {
  test::TempDrives drives;
  DztFixture f;
  f.scans = 40;
  Bytes bytes = test::DztFileBytes(f);
  // Less than one scan is cut off, so the loss shows only as a remainder when the data are divided
  // into scan groups.
  bytes.resize(bytes.size() - 100);
  test::WriteBytes("IN.DZT", bytes);

  const test::ReversalRun run = test::RunReversal("IN.DZT", "OUT.DZT");

  EXPECT_EQ(run.result.exit_status, 10);
  EXPECT_EQ(run.flag, 1);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text,
            "\nTRACEFLIP: ERROR - The trace data of IN.DZT are not a whole number of traces (the last trace is "
            "incomplete). No traces were reversed.\n");
  // The length is checked before any output byte is written, headers included.
  EXPECT_EQ(test::ReadBytes("OUT.DZT").size(), 0u);
}

TEST(ReverseDzt, UnreadableHeaderOfAFurtherChannelEndsTheReversal) {
  test::TempDrives drives;
  DztFixture f;
  f.channels = 2;
  f.edit_header = [](int channel, Bytes& h) {
    // The header of channel 0 remains valid, so the run gets past the first check and fails when
    // it comes to the second header.
    if (channel == 1) test::PutU16LE(h, 6, 12);  // rh_bits
  };
  test::WriteDztFixture("IN.DZT", f);

  const test::ReversalRun run = test::RunReversal("IN.DZT", "OUT.DZT");

  EXPECT_EQ(run.result.exit_status, 6);
  EXPECT_EQ(run.flag, 1);
  ASSERT_EQ(run.boxes.size(), 1u);
  // A further channel's header is reported with this text, whatever the reader found; the reader's
  // own message is shown for channel 0 alone. The status is 6 for both.
  EXPECT_EQ(run.boxes[0].text, "\nTRACEFLIP: ERROR - short count from fread() of file IN.DZT\n");
}

TEST(ReverseDzt, OutputThatCannotBeCreatedIsReported) {
  test::TempDrives drives;
  test::WriteDztFixture("IN.DZT", DztFixture{});

  // The folder does not exist, and the reversal does not create it; opening the output fails and
  // gives status 5.
  const test::ReversalRun run = test::RunReversal("IN.DZT", "NOFOLDER/OUT.DZT");

  EXPECT_EQ(run.result.exit_status, 5);
  EXPECT_EQ(run.flag, 1);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text, "\nTRACEFLIP: ERROR - Unable to open output DZT file NOFOLDER/OUT.DZT\n");
}

TEST(ReverseDzt, WriteFailureDuringTheCopyIsReportedOnTheConsole) {
  test::TempDrives drives;
  DztFixture f;
  f.scans = 100;
  test::WriteDztFixture("IN.DZT", f);

  // On Linux /dev/full can be opened like a file but refuses every write for lack of space. The
  // open succeeds and the failure comes up later, during the copy.
  const test::ReversalRun run = test::RunReversal("IN.DZT", "/dev/full");

  EXPECT_EQ(run.result.exit_status, 7);
  EXPECT_EQ(run.flag, 1);
  // Failures found before the copy are shown in a box, but one during the copy goes to the
  // console, so a caller that watches boxes alone would miss it. The flag is set in both cases.
  EXPECT_TRUE(run.boxes.empty());
  // The search ends before the trace number, which leaves the test independent of how far the copy
  // got within the chunk.
  EXPECT_NE(run.console.find("\nTRACEFLIP - ERROR: I/O error reported at chunk 0, trace "), std::string::npos)
      << run.console;
  EXPECT_TRUE(run.console.ends_with("\n    WARNING: Reverse operation may not be complete!\n")) << run.console;
}

struct CommentCase {
  const char* name;
  size_t comment_length;
  // Gain points take up room in the header too and so leave less for the comment and the history.
  size_t gain_points;
  size_t history_length;
  // Whether the reversal line is expected in the output's comment.
  bool appended;
};

class ReverseDztComment : public testing::TestWithParam<CommentCase> {};

TEST_P(ReverseDztComment, ReversalLineIsAddedOnlyWhileTheCommentAndHistoryFit) {
  const CommentCase& c = GetParam();
  test::TempDrives drives;
  DztFixture f;
  f.comment = std::string(c.comment_length, 'c');
  f.gain_points.assign(c.gain_points, 1.0f);
  f.proc_hist = std::string(c.history_length, 'h');
  test::WriteDztFixture("IN.DZT", f);

  const test::ReversalRun run = test::RunReversal("IN.DZT", "OUT.DZT");

  // Leaving the line out is not a failure: the scans are reversed and the status is 0 either way.
  ASSERT_EQ(run.result.exit_status, 0) << run.result.message;
  int num_hdrs = 0, num_traces = 0;
  DztHeader header;
  ASSERT_EQ(ReadOneDztHeader("OUT.DZT", &num_hdrs, &num_traces, 0, nullptr, &header), 0);
  EXPECT_EQ(header.CommentText(), c.appended ? f.comment + kLine : f.comment);
  // The history must come through whole in every row, also where the longer comment moves it
  // further back.
  EXPECT_EQ(header.ProcessingHistory(), f.proc_hist);
}

// The reversal line has 38 characters, so a comment of 359 grows to 397 and is accepted, while 360
// would reach 398 and stays as it was. In the last two rows the comment would reach 338, well
// below that limit, so the history decides: 471 characters still fit behind it and 500 do not.
INSTANTIATE_TEST_SUITE_P(
    Lengths, ReverseDztComment,
    testing::Values(CommentCase{"no comment", 0, 2, 10, true},
                    CommentCase{"comment of 359 characters reaches 397 with the line", 359, 2, 10, true},
                    CommentCase{"comment of 360 characters would reach 398", 360, 2, 10, false},
                    CommentCase{"history that the longer comment would push into the zero tail", 300, 8, 500, false},
                    CommentCase{"history that still fits behind the longer comment", 300, 8, 471, true}),
    test::RowName());

}  // namespace
}  // namespace karvel
