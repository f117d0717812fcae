// The unit's time zero carried into the converted header's rhf_position_ns
// (the time of time zero after the first sample), and left at 0 where the
// input gives none.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "convert/converted_file.h"
#include "core/convert/convert_file.h"
#include "support/gpr_writers.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

void WriteHd(const fs::path& path, const test::HdFixture& hd, const std::string& timeZeroText = "") {
  std::string text = test::HdFileText(hd);
  if (!timeZeroText.empty()) {
    const size_t at = text.find("TIMEZERO AT POINT");
    const size_t end = text.find('\r', at);
    text.replace(at, end - at, "TIMEZERO AT POINT    = " + timeZeroText);
  }
  test::WriteBytes(path, Bytes(text.begin(), text.end()));
}

TEST(ConvertTimeZero, TheUnitsTimeZeroBecomesThePositionOfTheHeader) {
  struct Case {
    const char* name;
    std::string timeZeroText;  // DT1: the HD's value as written; "" for SEG-Y
    int segyDelay;
    float position;
  } cases[] = {
      // 101 samples over 50 ns: 0.5 ns a sample. The position is the first
      // sample's time from time zero, negative as GSSI units write it.
      {"DT1, a whole sample", "20", 0, -10.0f},
      {"DT1, a fraction of a sample", "61.63", 0, -30.815f},
      {"DT1, time zero at the first sample", "0", 0, 0.0f},
      {"DT1, a time zero beyond the trace is no time zero", "400", 0, 0.0f},
      {"SEG-Y with a recording delay", "", 7, 7.0f},
      {"SEG-Y without one", "", 0, 0.0f},
  };
  test::TempDrives drives;
  for (const Case& c : cases) {
    const fs::path dir = drives.MakeDir(c.name);
    const fs::path in = dir / (c.timeZeroText.empty() ? "LINE.SGY" : "LINE.DT1");
    if (!c.timeZeroText.empty()) {
      test::Dt1Fixture dt1;
      dt1.samples = 101;
      WriteDt1Fixture(in, dt1);
      test::HdFixture hd;
      hd.num_samples = 101;
      hd.total_time_ns = 50;
      WriteHd(dir / "LINE.HD", hd, c.timeZeroText);
    } else {
      test::SegyFixture segy;
      Bytes bytes = test::SegyFileBytes(segy);
      test::PutU16LE(bytes, 3600 + 108, static_cast<uint16_t>(c.segyDelay));
      test::WriteBytes(in, bytes);
    }
    ASSERT_TRUE(ConvertGprFile(in.string(), (dir / "OUT.DZT").string()).ok()) << c.name;
    const test::ConvertedFile out = test::ReadConverted(dir / "OUT.DZT");
    EXPECT_NEAR(out.header.rhf_position_ns(), c.position, 1e-4) << c.name;
  }
}

}  // namespace
}  // namespace karvel
