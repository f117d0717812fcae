// karvel-cli info, run as the real program over generated data files.
#include <gtest/gtest.h>

#include "support/gpr_writers.h"
#include "support/run_program.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

using test::ProgramRun;
using test::RunProgram;

// Pins the report for a header that draws a warning but no error: 500 samples is not a power of
// two and the checksum is left wrong, so dzt_status is 13 while the file's own status and the exit
// status stay 0.
TEST(InfoCommand, DescribesADztFileAndItsHeader) {
  test::TempDrives drives;
  test::DztFixture dzt;
  dzt.channels = 2;
  dzt.samples = 500;
  dzt.scans = 12;
  dzt.range_ns = 40.5f;
  dzt.position_ns = -2.25f;
  // The wrong checksum has to show twice in the report: in the text of dzt_status 13 and as
  // checksum_valid = no.
  dzt.fix_checksum = false;
  test::WriteDztFixture(drives.Drive('c') / "DATA" / "FILE1.DZT", dzt);

  const ProgramRun run = RunProgram(test::KarvelCliPath(), {"info", "c:\\DATA\\FILE1.DZT"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The output is compared whole, so an added, dropped or reordered line fails here. Each of the 2
  // channels has its own header of 1024 bytes, which puts data_start at 2 * 1024 = 2048.
  // total_time_ns is a whole number, 40, where rhf_range_ns keeps the 40.5.
  EXPECT_EQ(run.out,
            "file = \"c:\\DATA\\FILE1.DZT\"\n"
            "status = 0 \"GetGprFileType(): No errors.\"\n"
            "header_bytes = 1024\n"
            "num_hdrs = 2\n"
            "trace_hdr_bytes = 0\n"
            "num_samples = 500\n"
            "num_channels = 2\n"
            "num_traces = 12\n"
            "input_datatype = -2 ELEM_USHORT\n"
            "total_time_ns = 40\n"
            "file_type = 8 FILE_MOD_DZT\n"
            "dzt_status = 13 \"ReadOneDztHeader() WARNING: rh_nsamp not 2**i and checksum is wrong.\"\n"
            "rh_nsamp = 500\n"
            "rh_bits = 16\n"
            "rh_nchan = 2\n"
            "rhf_range_ns = 40.5\n"
            "rhf_position_ns = -2.25\n"
            "rh_data_offset = 1024\n"
            "checksum_valid = no\n"
            "converter = \"DZT, 16-bit unsigned\"\n"
            "data_start = 2048\n"
            "sample_layout = \"500 samples of 2 bytes a trace, 2 channels one after another in every scan\"\n"
            "scans = 12\n"
            "channels = 2\n"
            "channel 1 = antenna \"3000\" samples 500 range_ns 40.5 position_ns -2.25\n"
            "channel 2 = antenna \"3000\" samples 500 range_ns 40.5 position_ns -2.25\n"
            "slice_engine = \"the slice engine reads channel 1 only of the 2 channels: convert each into a file of "
            "its own to slice them all (karvel-cli convert IN OUTDIR --all-channels)\"\n");
}

// The readable file keeps its full report. The absent one adds just its file and status lines, yet
// turns the exit status of the whole run to 1.
TEST(InfoCommand, DescribesEveryFileAndFailsWhenOneCannotBeExamined) {
  test::TempDrives drives;
  test::SegyFixture segy;
  segy.big_endian = true;
  segy.format = 1;
  segy.traces = 3;
  test::WriteSegyFixture(drives.Drive('c') / "LINE.SGY", segy);

  const ProgramRun run = RunProgram(test::KarvelCliPath(), {"info", "c:\\LINE.SGY", "c:\\NONE.DZT"});
  EXPECT_EQ(run.status, 1) << run.err;
  // An empty line parts the two reports. With one header, data_start equals header_bytes, 3600,
  // and the 240-byte trace headers are counted apart from it.
  EXPECT_EQ(run.out,
            "file = \"c:\\LINE.SGY\"\n"
            "status = 0 \"GetGprFileType(): No errors.\"\n"
            "header_bytes = 3600\n"
            "num_hdrs = 1\n"
            "trace_hdr_bytes = 240\n"
            "num_samples = 512\n"
            "num_channels = 1\n"
            "num_traces = 3\n"
            "input_datatype = 4 ELEM_FLOAT\n"
            "total_time_ns = 51\n"
            "file_type = 3 FILE_SEGY\n"
            "converter = \"SEG-Y, IBM float, big-endian\"\n"
            "data_start = 3600\n"
            "sample_layout = \"512 samples of 4 bytes a trace, after a 240-byte trace header\"\n"
            "scans = 3\n"
            "channels = 1\n"
            "channel 1 = antenna \"\" samples 512 range_ns 51.1 position_ns 0\n"
            "slice_engine = \"the slice engine takes integer samples in the file's byte order only, which these "
            "are not: convert it first (karvel-cli convert)\"\n"
            "\n"
            "file = \"c:\\NONE.DZT\"\n"
            "status = 2 \"GetGprFileType() ERROR opening input GPR file: file or path name not found.\"\n");
}

// Status 2 sets a wrong command line apart from status 1, a file that could not be examined. The
// usage text goes to the error stream.
TEST(InfoCommand, WithoutFilesPrintsUsage) {
  const ProgramRun run = RunProgram(test::KarvelCliPath(), {"info"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "usage: karvel-cli info FILE...\n");
}

}  // namespace
}  // namespace karvel
