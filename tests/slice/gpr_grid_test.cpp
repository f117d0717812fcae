/*
 * Loads ground-penetrating radar files as grids of 16-bit values and checks the cells, the status
 * codes and what is left in the SliceRun. A test writes a small fixture file to a temporary drive,
 * lets RunFor examine it and fill a run, loads that run and compares cells through At with values
 * worked out from the fixture's sample function. The run carries the state between calls: a load
 * sets the grid, its row count and grid_allocated, and a release or a failed load leaves them
 * cleared. The last test drives GridLoad directly, in the order Start, Read for each piece, then
 * Finish, and expects the result of a one-call load.
 */
#include "core/slice/input/gpr_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "core/formats/gpr_file_type.h"
#include "support/gpr_writers.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

// A run ready to load traces first .. first + count - 1 of the file `name`,
// with the figures GetGprFileType reports for it.
SliceRun RunFor(const std::string& name, int first, int count) {
  // The file must already be on the drive, since its layout is read from it here. The check is an
  // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
  GprFileInfo info{};
  EXPECT_EQ(GetGprFileType(name.c_str(), &info), kGprFileTypeExamined);
  SliceRun run;
  run.job.data_infilenames = {name};
  run.job.num_files = 1;
  run.file.file_type = info.file_type;
  run.file.input_datatype = info.input_datatype;
  run.file.header_bytes = info.header_bytes;
  run.file.trace_hdr_bytes = info.trace_hdr_bytes;
  run.file.num_samples = info.num_samples;
  run.file.num_traces = info.num_traces;
  run.file.num_hdrs = info.num_hdrs;
  run.file.num_channels = info.num_channels;
  run.file.first_trace = first;
  // One grid column per trace, so the count of traces asked for is the grid's width. Nothing here
  // compares first + count with num_traces; the tests for files that end early depend on being
  // able to ask for too much.
  run.file.grid_cols = count;
  return run;
}

// The grid stores one trace after another, so a column is contiguous and a step of one row is a
// step of one element. With 8 rows, column 3 row 7 is element 3 * 8 + 7 = 31. The cast comes first
// so that the product is formed in size_t. It needs a loaded grid, as grid_rows comes from the
// load.
uint16_t At(const SliceRun& run, int column, int row) {
  return run.file.grid[static_cast<std::size_t>(column) * run.file.grid_rows + row];
}

TEST(GetGprDataAsGridU16, SixteenBitDztValuesPassUnchangedFromTheFirstUsedTrace) {
  test::TempDrives drives;
  test::DztFixture dzt;
  dzt.samples = 8;
  dzt.scans = 12;
  // The value names its own scan and sample, so a wrong first trace or a swapped index shows at
  // once. Column 0 is scan 5, giving 5000 at sample 0; column 3 is scan 8, giving 8007 at sample
  // 7.
  dzt.sample = [](int scan, int, int sample) { return static_cast<uint32_t>(1000 * scan + sample); };
  test::WriteDztFixture(drives.Drive() / "FILE1.DZT", dzt);
  SliceRun run = RunFor("c:\\FILE1.DZT", 5, 4);
  ASSERT_EQ(GetGprDataAsGridU16(GridMode::kLoad, 0, run), GprGridStatus::kDone);
  EXPECT_EQ(run.file.grid_allocated, 1);
  EXPECT_EQ(run.file.grid_rows, 8);
  EXPECT_EQ(At(run, 0, 0), 5000);
  EXPECT_EQ(At(run, 3, 7), 8007);
}

TEST(GetGprDataAsGridU16, EightBitSamplesAreShiftedUp) {
  test::TempDrives drives;
  test::DztFixture dzt;
  dzt.bits = 8;
  dzt.samples = 4;
  dzt.scans = 5;
  // A shift by 8 bits takes the midpoint 128 to 32768, the midpoint of the 16-bit scale, and 255
  // to 65280, not 65535, because the low byte stays zero.
  dzt.sample = [](int, int, int sample) { return sample == 0 ? 128u : 255u; };
  test::WriteDztFixture(drives.Drive() / "FILE1.DZT", dzt);
  SliceRun run = RunFor("c:\\FILE1.DZT", 0, 5);
  ASSERT_EQ(GetGprDataAsGridU16(GridMode::kLoad, 0, run), GprGridStatus::kDone);
  EXPECT_EQ(At(run, 4, 0), 32768);
  EXPECT_EQ(At(run, 4, 1), 65280);
}

TEST(GetGprDataAsGridU16, TwoChannelDztFilesAreReadAsTheirFirstChannel) {
  test::TempDrives drives;
  test::DztFixture dzt;
  dzt.channels = 2;
  dzt.samples = 4;
  dzt.scans = 6;
  // The second channel is 100 higher than the first, so a value taken from it would stand out.
  // Loading starts at scan 1, so column i must hold 1 + i; stepping by one channel's trace instead
  // of the whole scan would break that sequence.
  dzt.sample = [](int scan, int channel, int) { return static_cast<uint32_t>(100 * channel + scan); };
  test::WriteDztFixture(drives.Drive() / "FILE1.DZT", dzt);
  SliceRun run = RunFor("c:\\FILE1.DZT", 1, 5);
  ASSERT_EQ(GetGprDataAsGridU16(GridMode::kLoad, 0, run), GprGridStatus::kDone);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(At(run, i, 2), 1 + i);
}

TEST(GetGprDataAsGridU16, Dt1SamplesAreCentredAndTraceHeadersSkipped) {
  test::TempDrives drives;
  test::Dt1Fixture dt1;
  dt1.samples = 4;
  dt1.traces = 10;  // over 1024 bytes, so the file can be identified
  // Signed samples move up by 32768: 0 becomes 32768, 3 becomes 32771 and -32768, the lowest
  // value, becomes 0. Trace 2 is entirely -32768, so a column that began in the wrong place in the
  // file would not read as 0 there.
  dt1.sample = [](int trace, int sample) { return static_cast<int16_t>(trace == 2 ? -32768 : sample); };
  test::WriteDt1Fixture(drives.Drive() / "LINE.DT1", dt1);
  test::HdFixture hd;
  // The header text repeats the trace and sample counts of the DT1 fixture, so the two files
  // describe the same line.
  hd.num_traces = 10;
  hd.num_samples = 4;
  test::WriteFileText(drives.Drive() / "LINE.HD", test::HdFileText(hd));
  SliceRun run = RunFor("c:\\LINE.DT1", 0, 3);
  ASSERT_EQ(GetGprDataAsGridU16(GridMode::kLoad, 0, run), GprGridStatus::kDone);
  EXPECT_EQ(At(run, 0, 0), 32768);
  EXPECT_EQ(At(run, 1, 3), 32771);
  EXPECT_EQ(At(run, 2, 1), 0);
}

TEST(GetGprDataAsGridU16, SegyLongsKeepTheirUpperHalfWithTheSignFlipped) {
  test::TempDrives drives;
  test::SegyFixture segy;
  segy.format = 2;
  segy.samples = 3;
  segy.traces = 2;
  // The three values are the ends and the middle of the signed 32-bit range, which a double holds
  // exactly. Their upper halves are 0x8000, 0 and 0x7FFF; flipping the top bit gives 0, 32768 and
  // 65535, so the order of the amplitudes is kept.
  segy.sample = [](int, int sample) { return sample == 0 ? -2147483648.0 : sample == 1 ? 0.0 : 2147483647.0; };
  test::WriteSegyFixture(drives.Drive() / "LINE.SGY", segy);
  SliceRun run = RunFor("c:\\LINE.SGY", 0, 2);
  ASSERT_EQ(GetGprDataAsGridU16(GridMode::kLoad, 0, run), GprGridStatus::kDone);
  EXPECT_EQ(At(run, 1, 0), 0);
  EXPECT_EQ(At(run, 1, 1), 32768);
  EXPECT_EQ(At(run, 1, 2), 65535);
}

TEST(GetGprDataAsGridU16, RefusesFloatsUnknownTypesAndOddTraceHeaders) {
  test::TempDrives drives;
  test::SegyFixture segy;
  // Format code 1 in SEG-Y means 4-byte IBM floating point, as opposed to the 4-byte integers of
  // code 2.
  segy.format = 1;
  segy.traces = 2;
  test::WriteSegyFixture(drives.Drive() / "LINE.SGY", segy);
  SliceRun run = RunFor("c:\\LINE.SGY", 0, 2);
  EXPECT_EQ(GetGprDataAsGridU16(GridMode::kLoad, 0, run), GprGridStatus::kFloatingPoint);

  // The figures are now altered by hand, so the same file gets past the floating-point refusal and
  // reaches the next one. A header of 241 bytes is not a whole number of 2-byte samples.
  run.file.input_datatype = ELEM_SHORT;
  run.file.trace_hdr_bytes = 241;
  EXPECT_EQ(GetGprDataAsGridU16(GridMode::kLoad, 0, run), GprGridStatus::kTraceHeaderMisfit);
  // The header size is still 241 here, so this result also fixes the order of the checks: the file
  // type is judged before the trace header.
  run.file.file_type = FILE_NONE;
  EXPECT_EQ(GetGprDataAsGridU16(GridMode::kLoad, 0, run), GprGridStatus::kUnknownFileType);
  EXPECT_EQ(run.file.grid_allocated, 0);
  EXPECT_TRUE(run.file.grid.empty());
}

TEST(GetGprDataAsGridU16, AFileEndingInsideTheLastUsedTraceLeavesNoGrid) {
  test::TempDrives drives;
  test::DztFixture dzt;
  dzt.samples = 8;
  dzt.scans = 4;
  test::Bytes bytes = test::DztFileBytes(dzt);
  // A trace is 8 samples of 2 bytes. Cutting 3 bytes leaves 13 of the last trace's 16, so the file
  // ends in the middle of a sample, and that trace is among the four asked for.
  bytes.resize(bytes.size() - 3);
  test::WriteBytes(drives.Drive() / "FILE1.DZT", bytes);
  SliceRun run = RunFor("c:\\FILE1.DZT", 0, 4);
  EXPECT_EQ(GetGprDataAsGridU16(GridMode::kLoad, 0, run), GprGridStatus::kEndOfFile);
  EXPECT_EQ(run.file.grid_allocated, 0);
  EXPECT_TRUE(run.file.grid.empty());
}

TEST(GetGprDataAsGridU16, LoadingTwiceOrReleasingTwiceIsRefused) {
  test::TempDrives drives;
  test::DztFixture dzt;
  dzt.samples = 8;
  test::WriteDztFixture(drives.Drive() / "FILE1.DZT", dzt);
  SliceRun run = RunFor("c:\\FILE1.DZT", 0, 3);
  // The calls go through both states of the run: loaded, where a second load is refused, and
  // released, where a second release is refused. The release after the refused load must still
  // succeed, so that refusal may not disturb the grid.
  ASSERT_EQ(GetGprDataAsGridU16(GridMode::kLoad, 0, run), GprGridStatus::kDone);
  EXPECT_EQ(GetGprDataAsGridU16(GridMode::kLoad, 0, run), GprGridStatus::kAlreadyLoaded);
  EXPECT_EQ(GetGprDataAsGridU16(GridMode::kRelease, 0, run), GprGridStatus::kDone);
  EXPECT_TRUE(run.file.grid.empty());
  EXPECT_EQ(run.file.grid_allocated, 0);
  EXPECT_EQ(GetGprDataAsGridU16(GridMode::kRelease, 0, run), GprGridStatus::kNotLoaded);
  EXPECT_STREQ(Message(GprGridStatus::kNotLoaded),
               "GetGprDataAsGridU16() ERROR: Attemp made to de-allocate storage before allocating.");
}

TEST(GetGprDataAsGridU16, AMissingFileIsCode8) {
  test::TempDrives drives;
  test::DztFixture dzt;
  test::WriteDztFixture(drives.Drive() / "FILE1.DZT", dzt);
  SliceRun run = RunFor("c:\\FILE1.DZT", 0, 3);
  // The run is first filled from a file that exists and only then pointed at a missing one. That
  // way the failure comes from the load opening the file, not from the examination in RunFor.
  run.job.data_infilenames = {"c:\\GONE.DZT"};
  EXPECT_EQ(GetGprDataAsGridU16(GridMode::kLoad, 0, run), GprGridStatus::kCannotOpen);
}

}  // namespace
}  // namespace karvel

namespace karvel {
namespace {

// With background removal the figures of the grid's rows are gathered as the
// file is read in pieces of 1 MB; pieces start in the middle of a trace.
TEST(GetGprDataAsGridU16, GathersTheRowFiguresOfTheGridWhileReadingForTheBackground) {
  test::TempDrives drives;
  test::DztFixture dzt;
  dzt.samples = 300;  // 600-byte traces: 1 MB pieces do not end between traces
  dzt.scans = 2100;
  // The largest sum is 2099 * 7919 + 299 * 104729 = 47935952, well inside an int, so the remainder
  // is never taken of an overflowed value.
  dzt.sample = [](int scan, int, int sample) { return static_cast<uint32_t>((scan * 7919 + sample * 104729) % 65536); };
  test::WriteDztFixture(drives.Drive() / "FILE1.DZT", dzt);
  // Three traces before the grid and seven after it are left out, so figures that took in the
  // whole file would differ from those of the grid. 2100 traces of 600 bytes are 1260000 bytes,
  // more than one piece.
  SliceRun run = RunFor("c:\\FILE1.DZT", 3, 2090);
  run.job.background = 1;
  ASSERT_EQ(GetGprDataAsGridU16(GridMode::kLoad, 0, run), GprGridStatus::kDone);
  // The expected figures are worked out afresh from the finished grid, one sum, minimum and
  // maximum per row across the columns. Start has to come first, as the loops index 300 rows.
  RowStatistics expected;
  expected.Start(300);
  for (int column = 0; column < 2090; ++column) {
    for (int row = 0; row < 300; ++row) {
      const uint16_t value = At(run, column, row);
      expected.sums[row] += value;
      expected.low[row] = std::min(expected.low[row], value);
      expected.high[row] = std::max(expected.high[row], value);
    }
  }
  EXPECT_EQ(run.file.row_statistics.sums, expected.sums);
  EXPECT_EQ(run.file.row_statistics.low, expected.low);
  EXPECT_EQ(run.file.row_statistics.high, expected.high);
  // Releasing the grid must drop the row figures with it, or they would describe a grid that is
  // gone.
  ASSERT_EQ(GetGprDataAsGridU16(GridMode::kRelease, 0, run), GprGridStatus::kDone);
  EXPECT_TRUE(run.file.row_statistics.Empty());

  SliceRun plain = RunFor("c:\\FILE1.DZT", 3, 2090);
  ASSERT_EQ(GetGprDataAsGridU16(GridMode::kLoad, 0, plain), GprGridStatus::kDone);
  EXPECT_TRUE(plain.file.row_statistics.Empty());  // not gathered without background removal
}

}  // namespace
}  // namespace karvel

namespace karvel {
namespace {

// Work handed to the load runs once while the file is read, whichever way
// the samples are read (straight into the grid, or trace by trace and
// converted), and leaves the grid as a load without it; a load that fails
// before reading does not run it.
TEST(GetGprDataAsGridU16, RunsTheWorkAlongsideOnceWhileReading) {
  struct Case {
    const char* name;
    int bits;
    int scans;  // 16-bit traces of 300 samples: 2100 scans make two 1 MB pieces
  };
  const Case cases[] = {{"16-bit, read into the grid", 16, 2100}, {"8-bit, converted", 8, 40}};
  for (const Case& c : cases) {
    test::TempDrives drives;
    test::DztFixture dzt;
    dzt.bits = c.bits;
    dzt.samples = 300;
    dzt.scans = c.scans;
    dzt.sample = [&](int scan, int, int sample) {
      return static_cast<uint32_t>((scan * 7919 + sample * 104729) % (c.bits == 8 ? 256 : 65536));
    };
    test::WriteDztFixture(drives.Drive() / "FILE1.DZT", dzt);
    // Traces 1 to scans - 2 are used, leaving out the first and the last of the file.
    SliceRun run = RunFor("c:\\FILE1.DZT", 1, c.scans - 2);
    int calls = 0;
    // The counter is read as soon as the load returns, so the work has to be finished by then, not
    // merely started.
    ASSERT_EQ(GetGprDataAsGridU16(GridMode::kLoad, 0, run, [&] { ++calls; }), GprGridStatus::kDone) << c.name;
    EXPECT_EQ(calls, 1) << c.name;
    SliceRun plain = RunFor("c:\\FILE1.DZT", 1, c.scans - 2);
    ASSERT_EQ(GetGprDataAsGridU16(GridMode::kLoad, 0, plain), GprGridStatus::kDone) << c.name;
    EXPECT_TRUE(run.file.grid == plain.file.grid) << c.name;

    SliceRun gone = RunFor("c:\\FILE1.DZT", 0, 3);
    gone.job.data_infilenames = {"c:\\GONE.DZT"};
    // The counter is set back so that a call made by the failing load cannot hide behind the
    // earlier one.
    calls = 0;
    EXPECT_EQ(GetGprDataAsGridU16(GridMode::kLoad, 0, gone, [&] { ++calls; }), GprGridStatus::kCannotOpen) << c.name;
    EXPECT_EQ(calls, 0) << c.name;
  }
}

}  // namespace
}  // namespace karvel

namespace karvel {
namespace {

// A load's pieces may be read in any order, from several threads at once,
// and give the grid and row figures of a load in one call; a file that ends
// before the last used trace fails at Finish, leaving neither grid nor
// figures, whichever piece met the end.
TEST(GridLoad, PiecesReadInAnyOrderOnSeveralThreadsMakeTheGridOfOneLoad) {
  struct Case {
    const char* name;
    int bits;
    int channels;
    int scans;  // written; traces of 300 samples: 2100 scans make two or more pieces
    int used;   // asked for from trace 1
    GprGridStatus outcome;
  };
  // A file of 2100 scans has 2099 from trace 1 onwards. Asking for 2105 or 2101 therefore runs six
  // or two traces past the end, which Start still accepts; the shortage comes out at Finish.
  const Case cases[] = {
      {"16-bit, read into the grid", 16, 1, 2100, 2098, GprGridStatus::kDone},
      {"8-bit, converted", 8, 1, 2100, 2098, GprGridStatus::kDone},
      {"32-bit, two channels, the first converted", 32, 2, 2100, 2098, GprGridStatus::kDone},
      {"16-bit, the file ends early", 16, 1, 2100, 2105, GprGridStatus::kEndOfFile},
      {"8-bit, the file ends early", 8, 1, 2100, 2105, GprGridStatus::kEndOfFile},
      {"32-bit, two channels, the file ends early", 32, 2, 2100, 2101, GprGridStatus::kEndOfFile},
  };
  for (const Case& c : cases) {
    test::TempDrives drives;
    test::DztFixture dzt;
    dzt.bits = c.bits;
    dzt.channels = c.channels;
    dzt.samples = 300;
    dzt.scans = c.scans;
    // The channel adds 31 to the value, so samples of the second channel cannot pass for the
    // first. The 32-bit form repeats the value in both halves, and its upper half, which the grid
    // keeps, is the 16-bit value again.
    dzt.sample = [&](int scan, int channel, int sample) {
      const uint32_t value = static_cast<uint32_t>((scan * 7919 + sample * 104729 + channel * 31) % 65536);
      return c.bits == 8 ? value % 256 : c.bits == 32 ? value << 16 | value : value;
    };
    test::WriteDztFixture(drives.Drive() / "FILE1.DZT", dzt);
    SliceRun run = RunFor("c:\\FILE1.DZT", 1, c.used);
    run.job.background = 1;
    GridLoad load(run);
    ASSERT_EQ(load.Start(0), GprGridStatus::kDone) << c.name;
    // With a single piece there would be no order and no concurrency to test.
    ASSERT_GT(load.Pieces(), 1u) << c.name;
    std::vector<std::thread> readers;
    // Threads are started from the last piece down to the first. The piece number is captured by
    // value because the loop goes on changing it while the threads run; the load itself is shared
    // by reference.
    for (std::size_t piece = load.Pieces(); piece-- > 0;) readers.emplace_back([&load, piece] { load.Read(piece); });
    // Each reader must have ended before Finish, which judges the load as a whole.
    for (std::thread& reader : readers) reader.join();
    ASSERT_EQ(load.Finish(), c.outcome) << c.name;
    if (c.outcome != GprGridStatus::kDone) {
      EXPECT_TRUE(run.file.grid.empty()) << c.name;
      EXPECT_EQ(run.file.grid_allocated, 0) << c.name;
      EXPECT_TRUE(run.file.row_statistics.Empty()) << c.name;
      continue;
    }
    // The first channel's samples on the grid's scale (unsigned DZT samples:
    // 8-bit ones shifted up, 32-bit ones their upper half).
    int wrong = 0;
    // Mismatches are counted and checked once, as a wrong load could otherwise report up to 2098 *
    // 300 = 629400 failures. Grid column 0 is file trace 1, hence column + 1 below.
    for (int column = 0; column < c.used; ++column) {
      for (int row = 0; row < 300; ++row) {
        const uint32_t written = dzt.sample(column + 1, 0, row);
        wrong += At(run, column, row) != (c.bits == 8 ? written << 8 : c.bits == 32 ? written >> 16 : written);
      }
    }
    EXPECT_EQ(wrong, 0) << c.name;
    SliceRun plain = RunFor("c:\\FILE1.DZT", 1, c.used);
    plain.job.background = 1;
    ASSERT_EQ(GetGprDataAsGridU16(GridMode::kLoad, 0, plain), GprGridStatus::kDone) << c.name;
    EXPECT_EQ(run.file.grid_allocated, 1) << c.name;
    EXPECT_TRUE(run.file.grid == plain.file.grid) << c.name;
    EXPECT_EQ(run.file.row_statistics.sums, plain.file.row_statistics.sums) << c.name;
    EXPECT_EQ(run.file.row_statistics.low, plain.file.row_statistics.low) << c.name;
  }
}

}  // namespace
}  // namespace karvel
