// What every trace reversal does first, whatever the format: the name check,
// identification, and the block sizing and texts shared by the formats.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/formats/dzt/dzt_header_reader.h"
#include "core/formats/reverse_copy.h"
#include "core/formats/reverse_run.h"
#include "core/formats/reverse_trace_order.h"
#include "formats/case_name.h"
#include "formats/reverse_support.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

using test::Bytes;

// Checks the steps that come before any format-specific work, in the order their exit statuses
// show: equal names give 1, an input that cannot be identified gives 2 and an unknown format gives
// 99. These tests go through test::RunReversal, which collects the status, the flag and the
// message boxes of one call. The remaining ones call the shared parts directly: the size of the
// copy block, the test for whole traces and the line that records a reversal. DZT fixtures serve
// as input wherever a valid file is needed.
struct NameCase {
  const char* name;
  const char* in;
  const char* out;
};

class ReverseSameName : public testing::TestWithParam<NameCase> {};

// The file is created in the folder that stands for drive c, while the reversal gets DOS-style
// paths, so the names have to be compared by the file they mean and not as plain text.
TEST_P(ReverseSameName, OutputNamingTheInputFileIsRefusedAndTheInputKept) {
  test::TempDrives drives;
  test::WriteDztFixture(drives.Drive('c') / "DATA" / "FILE1.DZT", test::DztFixture{});
  // Kept to show that the refusal comes before the output is written; otherwise the input would be
  // overwritten under its other name.
  const Bytes before = test::ReadBytes(drives.Drive('c') / "DATA" / "FILE1.DZT");

  const test::ReversalRun run = test::RunReversal(GetParam().in, GetParam().out);

  EXPECT_EQ(run.result.exit_status, 1);
  EXPECT_EQ(run.flag, 1);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].title, "TraceFlip Error");
  EXPECT_EQ(run.boxes[0].text, "\nTRACEFLIP: ERROR - Output filename must be different from input file name.");
  EXPECT_EQ(test::ReadBytes(drives.Drive('c') / "DATA" / "FILE1.DZT"), before);
}

// The comparison must ignore letter case, the direction of the slashes and doubled separators.
INSTANTIATE_TEST_SUITE_P(
    Names, ReverseSameName,
    testing::Values(NameCase{"the same text", "c:\\DATA\\FILE1.DZT", "c:\\DATA\\FILE1.DZT"},
                    NameCase{"another case of the same name", "c:\\DATA\\FILE1.DZT", "C:\\data\\file1.dzt"},
                    NameCase{"other separators", "c:\\DATA\\FILE1.DZT", "c:/DATA//FILE1.DZT"}),
    test::RowName());

// Status 1 and not 2 shows that the names are compared before the input is looked for, so the
// check must also work for files that do not exist.
TEST(ReverseTraceOrder, SameNameForAMissingFileCreatesNothing) {
  test::TempDrives drives;

  const test::ReversalRun run = test::RunReversal("NONE.DZT", "NONE.DZT");

  EXPECT_EQ(run.result.exit_status, 1);
  EXPECT_FALSE(std::filesystem::exists("NONE.DZT"));
}

TEST(ReverseTraceOrder, InputThatCannotBeIdentifiedGivesStatus2) {
  test::TempDrives drives;

  const test::ReversalRun run = test::RunReversal("NONE.DZT", "OUT.DZT");

  // The names differ, so the run gets as far as identification. It stops there, before an output
  // file appears.
  EXPECT_EQ(run.result.exit_status, 2);
  EXPECT_EQ(run.flag, 1);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text, "\nGetGprFileType() ERROR opening input GPR file: file or path name not found.\n");
  EXPECT_FALSE(std::filesystem::exists("OUT.DZT"));
}

TEST(ReverseTraceOrder, UnrecognisedFormatGivesStatus99) {
  test::TempDrives drives;
  // 4000 bytes are more than the 3600 of a SEG-Y reel header, so the file is not merely too short
  // to hold one.
  test::WriteBytes("NOTES.TXT", Bytes(4000, 'x'));

  const test::ReversalRun run = test::RunReversal("NOTES.TXT", "OUT.TXT");

  EXPECT_EQ(run.result.exit_status, 99);
  EXPECT_EQ(run.flag, 1);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text,
            "\nTRACEFLIP - ERROR: GPR file storage format is not recognized. Use program DATAMORPH to convert "
            "user-defined or unrecognized format to the GSSI DZT, S&S DT1/HD, or SEG-Y format.");
}

// The flag goes in as 1 and a successful run must not clear it. A caller can thus use one flag
// over several runs and still see an earlier failure at the end.
TEST(ReverseTraceOrder, SuccessLeavesASetFlagSet) {
  test::TempDrives drives;
  test::WriteDztFixture("IN.DZT", test::DztFixture{});

  const test::ReversalRun run = test::RunReversal("IN.DZT", "OUT.DZT", 1);

  EXPECT_EQ(run.result.exit_status, 0);
  EXPECT_EQ(run.flag, 1);
}

TEST(ReverseTraceOrder, ExistingOutputIsReplaced) {
  test::TempDrives drives;
  test::DztFixture f;
  test::WriteDztFixture("IN.DZT", f);
  // Filled with 500000 bytes so that a tail of the older file left behind the new data would show
  // in the size.
  test::WriteBytes("OUT.DZT", Bytes(500000, 7));

  ASSERT_EQ(test::RunReversal("IN.DZT", "OUT.DZT").result.exit_status, 0);

  EXPECT_EQ(test::ReadBytes("OUT.DZT").size(), test::ReadBytes("IN.DZT").size());
}

struct BlockCase {
  const char* name;
  long long unit, data;
  long long block;  // 0: none
};

class CopyBlockSize : public testing::TestWithParam<BlockCase> {};

TEST_P(CopyBlockSize, HoldsWholeUnitsAndAtMost32768Bytes) {
  const BlockCase& c = GetParam();
  // The middle value is the same in all rows, so the expected block depends on the unit and the
  // data size alone.
  const TraceLayout layout{c.unit, 1024, c.data};
  EXPECT_EQ(AllocateCopyBlock(layout).size, c.block);
}

// The block is the largest whole number of units that fits both the data and the limit, which is
// itself allowed. For a unit of 3072, ten units make 30720 and eleven would make 33792, over
// 32768. Where not even one unit fits, the size is 0, and a caller must take that as no block.
INSTANTIATE_TEST_SUITE_P(
    Sizes, CopyBlockSize,
    testing::Values(BlockCase{"data shorter than the limit are one block", 1024, 10240, 10240},
                    BlockCase{"longer data get the largest multiple of the unit", 3072, 76800, 30720},
                    BlockCase{"a unit of exactly the limit", 32768, 98304, 32768},
                    BlockCase{"data of exactly the limit", 1024, 32768, 32768},
                    BlockCase{"a unit larger than the limit gives none", 131072, 262144, 0},
                    BlockCase{"data shorter than a unit give none", 1024, 512, 0},
                    BlockCase{"no data give none", 1024, 0, 0}),
    test::RowName());

TEST(TraceLayout, TellsWholeUnitsFromATruncatedLastUnit) {
  // The extra parentheses are needed: the preprocessor would otherwise split the macro argument at
  // the commas inside the braces. No data counts as whole units, so an empty file has to be caught
  // by a separate check. A negative size and a unit of 0 both give false, the latter without a
  // division by zero.
  EXPECT_TRUE((TraceLayout{1024, 0, 4096}.WholeUnits()));
  EXPECT_TRUE((TraceLayout{1024, 0, 0}.WholeUnits()));
  EXPECT_FALSE((TraceLayout{1024, 0, 4095}.WholeUnits()));
  EXPECT_FALSE((TraceLayout{1024, 0, -10}.WholeUnits()));
  EXPECT_FALSE((TraceLayout{0, 0, 4096}.WholeUnits()));
}

TEST(ReversalLine, NamesTheInputFile) {
  EXPECT_EQ(ReversalLine("c:\\DATA\\FILE3.DZT"), "\nTRACEFLIP: traces in c:\\DATA\\FILE3.DZT reversed\n");
}

TEST(ReversalLine, LongPathKeepsItsEndWithinTheLimit) {
  // The path has 3 + 300 + 10 = 313 characters. It is cut at the front, so the drive is lost but
  // the file name, which tells most, stays; the fixed words around it are kept whole.
  const std::string path = "c:\\" + std::string(300, 'd') + "\\FILE3.DZT";
  const std::string line = ReversalLine(path);
  EXPECT_EQ(line.size(), kReversalLineLimit);
  EXPECT_TRUE(line.starts_with("\nTRACEFLIP: traces in ddd"));
  EXPECT_TRUE(line.ends_with("ddd\\FILE3.DZT reversed\n"));
}

TEST(ReverseTraceOrder, LongInputPathIsCutInTheComment) {
  test::TempDrives drives;
  // With "/IN.DZT" the path has 248 characters, and the 32 of the fixed text would bring the uncut
  // line to 280.
  const std::string folder = std::string(120, 'a') + "/" + std::string(120, 'b');
  std::filesystem::create_directories(folder);
  const std::string in = folder + "/IN.DZT";
  test::WriteDztFixture(in, test::DztFixture{});

  const test::ReversalRun run = test::RunReversal(in, "OUT.DZT");

  ASSERT_EQ(run.result.exit_status, 0) << run.result.message;
  int num_hdrs = 0, num_traces = 0;
  DztHeader header;
  ASSERT_EQ(ReadOneDztHeader("OUT.DZT", &num_hdrs, &num_traces, 0, nullptr, &header), 0);
  // The line must be the whole comment of the output header, stored without further loss. The
  // expected text comes from ReversalLine itself, so the length is checked separately.
  EXPECT_EQ(header.CommentText(), ReversalLine(in));
  EXPECT_EQ(header.CommentText().size(), kReversalLineLimit);
}

}  // namespace
}  // namespace karvel
