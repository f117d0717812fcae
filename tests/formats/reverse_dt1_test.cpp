// Reversing the trace order of S&S DT1 files and writing their HD files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/formats/gpr_file_type.h"
#include "core/formats/reverse_trace_order.h"
#include "core/formats/dt1/hd_file.h"
#include "formats/case_name.h"
#include "formats/reverse_support.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

using test::Bytes;

// Bytes in front of the samples of each trace; the two trace numbers lie within them.
constexpr size_t kTraceHeader = 128;

// Samples take 2 bytes each, so a trace of 256 samples has 128 + 512 = 640 bytes.
size_t TraceBytes(const test::Dt1Fixture& f) { return kTraceHeader + 2 * static_cast<size_t>(f.samples); }

// The trace without its two trace-number floats (bytes 0-3 and 24-27).
Bytes TraceBody(const test::Dt1Fixture& f, const Bytes& file, int trace) {
  Bytes body = test::Slice(file, static_cast<size_t>(trace) * TraceBytes(f), TraceBytes(f));
  std::fill_n(body.begin(), 4, 0);
  std::fill_n(body.begin() + 24, 4, 0);
  return body;
}

void WriteLine(const std::string& data_name, const std::string& hd_name, const test::Dt1Fixture& f,
               test::HdFixture hd = {}) {
  // The counts always come from the DT1 fixture, so the info file agrees with the data whatever
  // the caller left in hd. The other fields are written as given.
  hd.num_traces = f.traces;
  hd.num_samples = f.samples;
  test::WriteDt1Fixture(data_name, f);
  const std::string text = test::HdFileText(hd);
  test::WriteBytes(hd_name, Bytes(text.begin(), text.end()));
}

TEST(ReverseDt1, TracesAreReversedAndNumberedFromZeroInOutputOrder) {
  test::TempDrives drives;
  test::Dt1Fixture f;
  f.traces = 50;
  WriteLine("LINE1.DT1", "LINE1.HD", f);

  const test::ReversalRun run = test::RunReversal("LINE1.DT1", "OUT1.DT1");

  ASSERT_EQ(run.result.exit_status, 0) << run.result.message;
  EXPECT_EQ(run.flag, 0);
  // A DT1 run that succeeds still puts up one box, because its progress notice goes there. Success
  // has to be read from the exit status and the flag, not from the absence of boxes.
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].title, "TraceFlip Error");
  EXPECT_EQ(run.boxes[0].text, "TRACEFLIP: Reversing scan order ");
  EXPECT_EQ(run.console, ".\nTRACEFLIP: 50 traces transferred to OUT1.DT1\n");
  const Bytes in = test::ReadBytes("LINE1.DT1"), out = test::ReadBytes("OUT1.DT1");
  ASSERT_EQ(out.size(), in.size());
  // Output trace k must hold the samples and remaining header bytes of input trace 49 - k, but its
  // own number k in both floats. The numbers therefore still rise from 0 and do not travel with
  // the trace.
  for (int k = 0; k < 50; ++k) {
    const size_t at = static_cast<size_t>(k) * TraceBytes(f);
    EXPECT_EQ(test::GetF32LE(out, at), static_cast<float>(k));
    EXPECT_EQ(test::GetF32LE(out, at + 24), static_cast<float>(k));
    EXPECT_EQ(TraceBody(f, out, k), TraceBody(f, in, 49 - k)) << "output trace " << k;
  }
  // The output is examined like any other file, which shows that the DT1 and the info file written
  // beside it are accepted as a pair.
  GprFileInfo info;
  ASSERT_EQ(GetGprFileType("OUT1.DT1", &info), kGprFileTypeExamined);
  EXPECT_EQ(info.file_type, FILE_DT1);
  EXPECT_EQ(info.num_traces, 50);
}

TEST(ReverseDt1, HdFileSwapsThePositionsNegatesTheStepAndRecordsTheReversal) {
  test::TempDrives drives;
  test::Dt1Fixture f;
  f.traces = 12;
  test::HdFixture hd;
  hd.title2 = "Second title";
  hd.start_pos = 2.0;
  hd.final_pos = 7.5;
  hd.step_size = 0.5;
  hd.history = {"Dewow applied", "Gain 3"};
  WriteLine("LINE1.DT1", "LINE1.HD", f, hd);

  ASSERT_EQ(test::RunReversal("LINE1.DT1", "OUT1.DT1").result.exit_status, 0);

  SsHdInfo info;
  // The structure is set to its initial state before GetSsHdFile fills it; the tests keep to this
  // order.
  InitSsHdInfo(&info);
  ASSERT_EQ(GetSsHdFile(&info, "OUT1.hd"), kGetSsHdRead);
  EXPECT_STREQ(info.job_number, "JOB1");
  EXPECT_STREQ(info.title1, "Test line");
  EXPECT_STREQ(info.title2, "Second title");
  EXPECT_EQ(info.day, 15);
  EXPECT_EQ(info.month, 7);
  EXPECT_EQ(info.year, 2010);
  EXPECT_EQ(info.num_traces, 12);
  EXPECT_EQ(info.num_samples, 256);
  EXPECT_EQ(info.time_zero_sample, 20);
  EXPECT_EQ(info.total_time_ns, 50);
  // The line from 2.0 to 7.5 in steps of 0.5 now runs from 7.5 to 2.0 in steps of -0.5. Swapping
  // the ends without negating the step would describe a line that leads away from its own final
  // position.
  EXPECT_EQ(info.start_pos, 7.5f);
  EXPECT_EQ(info.final_pos, 2.0f);
  EXPECT_EQ(info.step_size, -0.5f);
  EXPECT_STREQ(info.pos_units, "meters");
  EXPECT_EQ(info.ant_freq, 100.0f);
  EXPECT_EQ(info.num_stacks, 16);
  EXPECT_STREQ(info.survey_mode, "Reflection");
  const std::string text = test::ReadFileText("OUT1.hd");
  // Checked as raw text because the order matters: the source line names the new file, the old
  // history lines keep their order, and the reversal line comes last between blank lines, with
  // CRLF endings throughout.
  EXPECT_TRUE(text.ends_with("SURVEY MODE          = Reflection\r\n"
                             "SOURCE DATA FILE     = OUT1.DT1\r\n"
                             "Dewow applied\r\n"
                             "Gain 3\r\n"
                             "\r\n"
                             "TRACEFLIP: traces in LINE1.DT1 reversed\r\n"
                             "\r\n"))
      << text;
}

struct HdNameCase {
  const char* name;
  // The name the info file gets on disk, while the DT1 name stays the same in each row.
  const char* hd_on_disk;
};

class ReverseDt1HdNames : public testing::TestWithParam<HdNameCase> {};

TEST_P(ReverseDt1HdNames, InfoFileIsFoundWhateverTheCaseOfItsExtension) {
  test::TempDrives drives;
  test::Dt1Fixture f;
  WriteLine("LINE1.DT1", GetParam().hd_on_disk, f);

  const test::ReversalRun run = test::RunReversal("LINE1.DT1", "OUT1.DT1");

  EXPECT_EQ(run.result.exit_status, 0) << run.result.message;
  // The output's extension is lower case in each row and is not copied from the input.
  EXPECT_TRUE(std::filesystem::exists("OUT1.hd"));
}

INSTANTIATE_TEST_SUITE_P(Extensions, ReverseDt1HdNames,
                         testing::Values(HdNameCase{"upper case", "LINE1.HD"},
                                         HdNameCase{"lower case", "LINE1.hd"},
                                         HdNameCase{"mixed case", "LINE1.Hd"}),
                         test::RowName());

TEST(ReverseDt1, ReversingTwiceGivesBackTheTracesAndPositions) {
  test::TempDrives drives;
  test::Dt1Fixture f;
  f.traces = 300;  // several blocks
  test::HdFixture hd;
  hd.start_pos = 1.0;
  hd.final_pos = 30.9;
  hd.step_size = 0.1;
  WriteLine("LINE1.DT1", "LINE1.HD", f, hd);

  ASSERT_EQ(test::RunReversal("LINE1.DT1", "ONCE.DT1").result.exit_status, 0);
  const test::ReversalRun twice = test::RunReversal("ONCE.DT1", "TWICE.DT1");

  ASSERT_EQ(twice.result.exit_status, 0) << twice.result.message;
  const Bytes in = test::ReadBytes("LINE1.DT1"), back = test::ReadBytes("TWICE.DT1");
  ASSERT_EQ(back.size(), in.size());
  // Trace numbers are left out by TraceBody. ASSERT ends the test at the first wrong trace, so one
  // shift does not print hundreds of failures.
  for (int k = 0; k < f.traces; ++k) ASSERT_EQ(TraceBody(f, back, k), TraceBody(f, in, k)) << "trace " << k;
  SsHdInfo info;
  InitSsHdInfo(&info);
  ASSERT_EQ(GetSsHdFile(&info, "TWICE.hd"), kGetSsHdRead);
  // Two swaps and two sign changes cancel out. The fields are floats, so they are compared with
  // float literals; 30.9 as a double would not be equal.
  EXPECT_EQ(info.start_pos, 1.0f);
  EXPECT_EQ(info.final_pos, 30.9f);
  EXPECT_EQ(info.step_size, 0.1f);
  // The history grows with each pass and does not cancel, and each entry names the input of its
  // own pass.
  EXPECT_NE(info.proc_hist.find("TRACEFLIP: traces in LINE1.DT1 reversed\n"), std::string::npos);
  EXPECT_NE(info.proc_hist.find("TRACEFLIP: traces in ONCE.DT1 reversed\n"), std::string::npos);
}

TEST(ReverseDt1, OutputWhoseInfoFileWouldReplaceTheInputsIsRefused) {
  test::TempDrives drives;
  test::Dt1Fixture f;
  // The info file's name keeps only what stands before the first dot here, so A.1.DT1 and A.2.DT1
  // both lead to A.hd. Two different data files can thus share one info file, and writing the
  // second would destroy the first.
  WriteLine("A.1.DT1", "A.HD", f);
  const std::string hd_before = test::ReadFileText("A.HD");

  const test::ReversalRun run = test::RunReversal("A.1.DT1", "A.2.DT1");

  EXPECT_EQ(run.result.exit_status, 1);
  EXPECT_EQ(run.flag, 1);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text, "\nTRACEFLIP: ERROR - Output HD file A.hd must be different from input HD file A.hd.");
  EXPECT_EQ(test::ReadFileText("A.HD"), hd_before);
  // The names are compared before the output is created, so a refusal leaves no new data file
  // behind.
  EXPECT_FALSE(std::filesystem::exists("A.2.DT1"));
}

TEST(ReverseDt1, InfoFileWithoutKeywordsStopsTheReversalWithStatus5) {
  test::TempDrives drives;
  test::WriteDt1Fixture("LINE1.DT1", test::Dt1Fixture{});
  test::WriteTextLines("LINE1.HD", {"just a note", "nothing else"});

  const test::ReversalRun run = test::RunReversal("LINE1.DT1", "OUT1.DT1");

  // The box carries GetSsHdFile's own message, and the missing output shows that the info file is
  // read before the output is opened.
  EXPECT_EQ(run.result.exit_status, 5);
  EXPECT_EQ(run.flag, 1);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text, "\nGetSsHdFile() ERROR: This file not recognized as a S&S HD file.\n");
  EXPECT_FALSE(std::filesystem::exists("OUT1.DT1"));
}

TEST(ReverseDt1, TruncatedLastTraceIsRefusedBeforeCopying) {
  test::TempDrives drives;
  test::Dt1Fixture f;
  WriteLine("LINE1.DT1", "LINE1.HD", f);
  Bytes bytes = test::ReadBytes("LINE1.DT1");
  // Takes off the last 16-bit sample, so the data no longer divide into whole traces.
  bytes.resize(bytes.size() - 2);
  test::WriteBytes("LINE1.DT1", bytes);

  const test::ReversalRun run = test::RunReversal("LINE1.DT1", "OUT1.DT1");

  // The same status as for a DZT file whose last scan is incomplete.
  EXPECT_EQ(run.result.exit_status, 10);
  EXPECT_EQ(run.flag, 1);
  EXPECT_EQ(test::ReadBytes("OUT1.DT1").size(), 0u);
  EXPECT_FALSE(std::filesystem::exists("OUT1.hd"));  // refused before the HD is written
}

TEST(ReverseDt1, InfoFileThatCannotBeWrittenIsReported) {
  test::TempDrives drives;
  std::filesystem::create_directory("OUT1.hd");  // a folder in the HD file's place
  test::Dt1Fixture f;
  WriteLine("LINE1.DT1", "LINE1.HD", f);

  const test::ReversalRun run = test::RunReversal("LINE1.DT1", "OUT1.DT1");

  // An info file that cannot be written gives 7, while one that cannot be understood on input
  // gives 5. The folder makes the open fail and not a later write.
  EXPECT_EQ(run.result.exit_status, 7);
  EXPECT_EQ(run.flag, 1);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text, "\nSaveSsHdFile() ERROR: Unable to open output HD file.\n");
}

}  // namespace
}  // namespace karvel
