// What a reversal leaves on disk when it is refused or fails: never a half
// file, never a lost one, and the reason that really stopped it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/formats/reverse_trace_order.h"
#include "formats/case_name.h"
#include "formats/reverse_support.h"
#include "support/full_disk.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

using test::Bytes;

const Bytes kOlderOutput = {'o', 'l', 'd', 'e', 'r'};

// Names of the files in `folder` (temporary files would show here).
std::vector<std::string> FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name != "filler") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct RefusalCase {
  const char* name;
  std::function<void()> write_input;  // writes IN.DZT
  int exit_status;
  const char* box;
};

class ReversalRefusal : public testing::TestWithParam<RefusalCase> {};

// Refusals after the input was identified come after the output was
// opened; the older file of the output's name must survive them.
TEST_P(ReversalRefusal, LeavesAnExistingOutputUntouchedAndNoTemporaryFile) {
  test::TempDrives drives;
  GetParam().write_input();
  test::WriteBytes("OUT.DZT", kOlderOutput);

  const test::ReversalRun run = test::RunReversal("IN.DZT", "OUT.DZT");

  EXPECT_EQ(run.result.exit_status, GetParam().exit_status);
  EXPECT_EQ(run.flag, 1);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text, GetParam().box);
  EXPECT_EQ(test::ReadBytes("OUT.DZT"), kOlderOutput);
  EXPECT_EQ(FileNames("."), (std::vector<std::string>{"IN.DZT", "OUT.DZT"}));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ReversalRefusal,
    testing::Values(
        RefusalCase{"wrong checksum",
                    [] {
                      test::DztFixture f;
                      f.fix_checksum = false;
                      test::WriteDztFixture("IN.DZT", f);
                    },
                    6, "\nReadOneDztHeader() WARNING: Possible header corruption -- checksum is wrong.\n"},
        RefusalCase{"truncated last scan",
                    [] {
                      Bytes bytes = test::DztFileBytes(test::DztFixture{});
                      bytes.resize(bytes.size() - 10);
                      test::WriteBytes("IN.DZT", bytes);
                    },
                    10,
                    "\nTRACEFLIP: ERROR - The trace data of IN.DZT are not a whole number of traces (the last "
                    "trace is incomplete). No traces were reversed.\n"},
        // A header without scans is nothing to reverse, not a lack of memory.
        RefusalCase{"header without scans",
                    [] {
                      test::DztFixture f;
                      f.scans = 0;
                      test::WriteDztFixture("IN.DZT", f);
                    },
                    6, "\nTRACEFLIP: ERROR - IN.DZT holds no traces to reverse.\n"}),
    test::RowName());

TEST(ReverseTraceOrder, AFolderGivenAsInputCannotBeOpened) {
  test::TempDrives drives;
  std::filesystem::create_directory("IN.DZT");

  const test::ReversalRun run = test::RunReversal("IN.DZT", "OUT.DZT");

  EXPECT_EQ(run.result.exit_status, 2);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text, "\nGetGprFileType() ERROR : Unable to open input GPR file.\n");
  EXPECT_FALSE(std::filesystem::exists("OUT.DZT"));
}

struct FullDiskCase {
  const char* name;
  const char* in;
  const char* out;
  std::function<void()> write_input;
  int exit_status;
  const char* reason;  // part of the message shown (box or console)
};

class ReversalOnAFullDisk : public testing::TestWithParam<FullDiskCase> {};

// A full disk is an I/O error (or, for the DT1 info file, a short write),
// never a size difference; the cut-short output is removed, the older one
// stays, and no empty HD file is left as if written.
TEST_P(ReversalOnAFullDisk, IsReportedAsAWriteFailureAndLeavesTheOlderOutput) {
  test::TempDrives drives;
  const FullDiskCase& c = GetParam();
  c.write_input();
  std::filesystem::create_directory("full");
  test::FullDisk disk("full");
  test::WriteBytes(std::string("full/") + c.out, kOlderOutput);
  disk.Fill();

  const test::ReversalRun run = test::RunReversal(c.in, std::string("full/") + c.out);

  EXPECT_EQ(run.result.exit_status, c.exit_status) << disk.How();
  EXPECT_EQ(run.flag, 1);
  EXPECT_NE(run.result.message.find(c.reason), std::string::npos) << run.result.message;
  EXPECT_EQ(run.result.message.find("Sizes of input and output files do not match"), std::string::npos);
  EXPECT_EQ(test::ReadBytes(std::string("full/") + c.out), kOlderOutput);
  EXPECT_EQ(FileNames("full"), std::vector<std::string>{c.out});
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ReversalOnAFullDisk,
    testing::Values(
        FullDiskCase{"dzt", "IN.DZT", "OUT.DZT",
                     [] {
                       test::DztFixture f;
                       f.scans = 100;
                       test::WriteDztFixture("IN.DZT", f);
                     },
                     7, "TRACEFLIP - ERROR: I/O error reported at chunk"},
        FullDiskCase{"dt1", "IN.DT1", "OUT.DT1",
                     [] {
                       test::Dt1Fixture f;
                       test::WriteDt1Fixture("IN.DT1", f);
                       test::HdFixture hd;
                       hd.num_traces = f.traces;
                       hd.num_samples = f.samples;
                       const std::string text = test::HdFileText(hd);
                       test::WriteBytes("IN.HD", Bytes(text.begin(), text.end()));
                     },
                     7, "SaveSsHdFile() ERROR: Short count from fwrite()."},
        FullDiskCase{"segy", "IN.SGY", "OUT.SGY", [] { test::WriteSegyFixture("IN.SGY", test::SegyFixture{}); },
                     7, "TRACEFLIP - ERROR: I/O error reported at chunk"}),
    test::RowName());

// The DT1 info file is written before the traces are copied, but moved into
// place only with the data file: when the copy then fails, the older pair
// of files stays as it was.
TEST(ReverseDt1, ACopyThatFailsAfterTheInfoFileLeavesTheOlderPair) {
  test::TempDrives drives;
  test::Dt1Fixture f;  // 10 traces of 640 bytes: a data file larger than the room left
  test::WriteDt1Fixture("IN.DT1", f);
  test::HdFixture hd;
  hd.num_traces = f.traces;
  hd.num_samples = f.samples;
  const std::string text = test::HdFileText(hd);
  test::WriteBytes("IN.HD", Bytes(text.begin(), text.end()));
  std::filesystem::create_directory("full");
  test::FullDisk disk("full");
  test::WriteBytes("full/OUT.DT1", kOlderOutput);
  test::WriteBytes("full/OUT.hd", kOlderOutput);
  disk.Fill(4096);  // room for the info file only

  const test::ReversalRun run = test::RunReversal("IN.DT1", "full/OUT.DT1");

  EXPECT_EQ(run.result.exit_status, 7) << disk.How();
  EXPECT_NE(run.result.message.find("TRACEFLIP - ERROR: I/O error reported at chunk"), std::string::npos)
      << run.result.message;
  EXPECT_EQ(test::ReadBytes("full/OUT.DT1"), kOlderOutput);
  EXPECT_EQ(test::ReadBytes("full/OUT.hd"), kOlderOutput);
  EXPECT_EQ(FileNames("full"), (std::vector<std::string>{"OUT.DT1", "OUT.hd"}));
}

}  // namespace
}  // namespace karvel
