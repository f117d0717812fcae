// The real field files in ../shared/realdata (beside the project's source
// folder, or where $KARVEL_REALDATA points): a SIR-4000 DZT with its DZX, and a pulseEKKO DT1
// with its HD. They must identify and convert with their amplitudes and marks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "convert/converted_file.h"
#include "core/convert/convert_file.h"
#include "core/formats/dzt/dzt_data_start.h"
#include "core/formats/gpr_file_type.h"
#include "support/real_data.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty result here, not an error.
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Pearson correlation of two equally long series.
double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
  // Two passes: the means first, then the deviations from them. Both series must have the same
  // length, since a's length bounds the reading of b.
  double ma = 0, mb = 0;
  for (size_t i = 0; i < a.size(); ++i) ma += a[i], mb += b[i];
  ma /= static_cast<double>(a.size());
  mb /= static_cast<double>(b.size());
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    ab += (a[i] - ma) * (b[i] - mb);
    aa += (a[i] - ma) * (a[i] - ma);
    bb += (b[i] - mb) * (b[i] - mb);
  }
  // A constant or empty series makes this 0 / 0, a NaN, which fails a greater-than check instead
  // of passing unnoticed.
  return ab / std::sqrt(aa * bb);
}

// The echo samples (from sample 2 on) of the source and the converted file.
struct Pairs {
  // Filled in step, so that one index names the same sample in both.
  std::vector<double> source, converted;
};

// The input needs conversion and the output must not: the same question is put to both files, at
// the start and at the end.
TEST(RealFieldFiles, Sir4000DztConvertsWithItsAmplitudesAndDzxMarks) {
  const fs::path folder = test::RealDataFolder();
  KARVEL_REQUIRE_REALDATA("gssi_sir4000.DZT");
  const std::string dzt = (folder / "gssi_sir4000.DZT").string();
  GprFileInfo info;
  ASSERT_EQ(GetGprFileType(dzt.c_str(), &info), kGprFileTypeExamined);
  EXPECT_TRUE(DztFileNeedsConversion(dzt, info.header_bytes)) << "scans at 128 x 1024 bytes";

  test::TempDrives drives;
  ConversionReport report;
  const ConvertResult result = ConvertGprFile(dzt, "c:\\SIR4000.DZT", &report);
  ASSERT_TRUE(result.ok()) << result.message;
  EXPECT_EQ(report.description, "DZT, 32-bit signed");
  const test::ConvertedFile out = test::ReadConverted(drives.Drive('c') / "SIR4000.DZT");
  ASSERT_EQ(out.scans, 345);
  ASSERT_EQ(out.samples, 2048);
  EXPECT_FLOAT_EQ(out.header.rhf_range_ns(), 2300);
  EXPECT_FLOAT_EQ(out.header.rhf_position_ns(), -230);
  // Indexes of the marked scans, counted from 0, as read back from sample 1 of the converted
  // scans.
  EXPECT_EQ(out.Marks(), (std::vector<int32_t>{0, 341}));

  const Bytes source = ReadBytes(dzt);
  Pairs pairs;
  for (long long scan = 0; scan < 345; ++scan) {
    for (int s = 2; s < 2048; ++s) {
      // The scans start at 128 x 1024 = 131072 and take 2048 * 4 = 8192 bytes each. Scan 1, sample
      // 2 is therefore at 131072 + 8192 + 8 = 139272.
      const size_t at = 131072 + static_cast<size_t>((scan * 2048 + s) * 4);
      // The cast turns the unsigned word back into a signed amplitude; without it small negative
      // echoes would look like huge positive ones.
      pairs.source.push_back(static_cast<int32_t>(test::GetU32LE(source, at)));
      pairs.converted.push_back(out.At(scan, 0, s) - 32768.0);
    }
  }
  // Correlation ignores a constant positive factor, so the test need not know which power of two
  // was chosen. The margin below 1 leaves room for rounding to 16 bits.
  EXPECT_GT(Correlation(pairs.source, pairs.converted), 0.999);
  GprFileInfo converted;
  ASSERT_EQ(GetGprFileType("c:\\SIR4000.DZT", &converted), kGprFileTypeExamined);
  EXPECT_FALSE(DztFileNeedsConversion("c:\\SIR4000.DZT", converted.header_bytes));
}

// These samples are 16 bits wide already, so they are compared one by one for equality, not by
// correlation as the 32-bit ones are.
TEST(RealFieldFiles, PulseEkkoDt1IdentifiesAndConvertsWithItsSamplesKept) {
  const fs::path folder = test::RealDataFolder();
  KARVEL_REQUIRE_REALDATA("pulseekko_line.DT1");
  const std::string dt1 = (folder / "pulseekko_line.DT1").string();
  GprFileInfo info;
  ASSERT_EQ(GetGprFileType(dt1.c_str(), &info), kGprFileTypeExamined);
  EXPECT_EQ(info.file_type, FILE_DT1);
  EXPECT_EQ(info.num_traces, 391);
  EXPECT_EQ(info.num_samples, 500);
  EXPECT_EQ(info.total_time_ns, 400);

  test::TempDrives drives;
  const ConvertResult result = ConvertGprFile(dt1, "c:\\EKKO.DZT");
  ASSERT_TRUE(result.ok()) << result.message;
  const test::ConvertedFile out = test::ReadConverted(drives.Drive('c') / "EKKO.DZT");
  ASSERT_EQ(out.scans, 391);
  ASSERT_EQ(out.samples, 500);
  EXPECT_FLOAT_EQ(out.header.rhf_range_ns(), 400);
  EXPECT_FLOAT_EQ(out.header.rhf_scans_per_m(), 4);  // 0.25 m steps
  const Bytes source = ReadBytes(dt1);
  for (long long trace = 0; trace < 391; ++trace) {
    for (int s = 2; s < 500; ++s) {
      // A trace is a 128-byte header and 500 samples of 2 bytes, 1128 bytes in all. Trace 1,
      // sample 2 is at 1128 + 128 + 4 = 1260.
      const size_t at = static_cast<size_t>(trace * 1128 + 128 + s * 2);
      // Flipping the top bit of a signed 16-bit word adds 32768 to its value: -1 is 0xFFFF and
      // becomes 0x7FFF, which is 32767.
      ASSERT_EQ(out.At(trace, 0, s), static_cast<uint16_t>(test::GetU16LE(source, at) ^ 0x8000u))
          << "trace " << trace << " sample " << s;
    }
  }
}

}  // namespace
}  // namespace karvel
