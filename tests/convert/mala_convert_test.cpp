// MALA lines converted into the 16-bit layout: RD3 samples kept, RD7
// samples scaled by a power of two, the .rad's figures in the header.
#include <gtest/gtest.h>

#include <string>

#include "convert/converted_file.h"
#include "core/convert/convert_batch.h"
#include "core/convert/convert_file.h"
#include "core/formats/gpr_file_type.h"
#include "support/mala_writers.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

// Trace t's echo, different in every trace and sample.
int32_t Echo(int trace, int sample) { return ((trace * 5 + sample * 3) % 13 - 6) * 1000; }

// Covers 16-bit input, whose amplitudes already fit and so pass through unscaled. The converted
// file stores them above a zero level of 32768: Echo(0, 0) is (0 - 6) * 1000 = -6000 and must read
// back as 26768.
TEST(MalaConvert, Rd3SamplesAreKeptAndTheRadFiguresCarried) {
  test::TempDrives drives;
  test::MalaFixture f;
  f.time_window_ns = 48.5;
  f.sample = Echo;
  test::WriteMalaLine(drives.Drive('c') / "RAW" / "DAT_0001", f);
  ConversionReport report;
  const ConvertResult result = ConvertGprFile("c:\\RAW\\DAT_0001.rd3", "c:\\FILE1.DZT", &report);
  ASSERT_TRUE(result.ok()) << result.message;
  EXPECT_EQ(report.description, "MALA RD3, 16-bit signed");
  EXPECT_EQ(report.ScaleText(), "kept");

  const test::ConvertedFile out = test::ReadConverted(drives.Drive('c') / "FILE1.DZT");
  ASSERT_EQ(out.channels, 1);
  ASSERT_EQ(out.samples, f.samples);
  ASSERT_EQ(out.scans, f.traces);
  EXPECT_FLOAT_EQ(out.header.rhf_range_ns(), 48.5f);
  EXPECT_FLOAT_EQ(out.header.rhf_scans_per_m(), 20.0f);
  // The header's antenna field has 14 bytes, so the name is cut to 13 characters and a closing
  // zero.
  EXPECT_EQ(out.header.rh_antenna(), "500 MHz shiel");
  for (int t = 0; t < f.traces; ++t) {
    EXPECT_EQ(out.At(t, 0, 0), 32768 + Echo(t, 0));
    // Sample 1 gives up its echo to the mark word. In 0xE000 bits 8 to 11 are 0, so by the rule of
    // Marks() the scan is unmarked.
    EXPECT_EQ(out.At(t, 0, 1), 0xE000) << "sample 1 is the mark word";
    for (int s = 2; s < f.samples; ++s) ASSERT_EQ(out.At(t, 0, s), 32768 + Echo(t, s)) << t << " " << s;
  }
  GprFileInfo info;
  ASSERT_EQ(GetGprFileType("c:\\FILE1.DZT", &info), kGprFileTypeExamined);
  EXPECT_EQ(info.num_traces, f.traces);
}

TEST(MalaConvert, Rd7SamplesAreScaledAndACutRecordingIsCappedAndSaid) {
  test::TempDrives drives;
  test::MalaFixture f;
  f.sample_bytes = 4;
  f.traces = 7;
  f.last_trace = 8;  // the recording stopped inside its last trace
  // 4096 lifts the peak of 6000 to 24,576,000, far outside 16 bits, so a scale has to be chosen.
  f.sample = [](int t, int s) { return Echo(t, s) * 4096; };
  const auto data = test::WriteMalaLine(drives.Drive('c') / "LINE", f);
  // Writes the same traces again with 100 stray bytes behind them, the start of a trace that was
  // cut short. They must not count as an eighth trace.
  test::Bytes bytes = test::MalaTraceBytes(f);
  bytes.resize(bytes.size() + 100, 0);
  test::WriteBytes(data, bytes);

  ConversionReport report;
  const ConvertResult result = ConvertGprFile("c:\\LINE.rd7", "c:\\FILE1.DZT", &report);
  ASSERT_TRUE(result.ok()) << result.message;
  // Largest amplitude 6000 * 4096: times 2^-10 gives 24000.
  EXPECT_EQ(report.ScaleText(), "x 2^-10");
  EXPECT_EQ(report.traces, 7);
  EXPECT_EQ(report.note, "the .rad declares 8 traces; the file holds 7, which are read");
  EXPECT_NE(ConversionLine("c:\\LINE.rd7", "c:\\FILE1.DZT", result, report).find("(the .rad declares 8 traces"),
            std::string::npos);
  const test::ConvertedFile out = test::ReadConverted(drives.Drive('c') / "FILE1.DZT");
  ASSERT_EQ(out.scans, 7);
  // 4096 * 2^-10 leaves a factor of 4 with nothing to round, so equality can be exact: an echo of
  // 6000 becomes 32768 + 24000 = 56768.
  for (int t = 0; t < 7; ++t)
    for (int s = 2; s < f.samples; ++s) ASSERT_EQ(out.At(t, 0, s), 32768 + Echo(t, s) * 4);
}

}  // namespace
}  // namespace karvel
