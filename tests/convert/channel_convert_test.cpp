// Array DZT files (one header per channel, each scan holding channel 1's
// samples, then channel 2's, ...): each channel converted into a file of its
// own, read back exactly, with its own header figures and the scans' marks.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/converted_file.h"
#include "core/convert/convert_file.h"
#include "formats/case_name.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::ReadFileText;

// Samples 0 and 1 of a trace hold the scan number and the mark word, so echoes are compared from
// sample 2 on.
constexpr int kSamples = 32, kScans = 9, kMarkedScan = 3;

// Channel c's echo: a pattern of its own, in steps of `step` (c + 1).
int64_t Echo(int scan, int channel, int sample, int64_t step) {
  // The remainder less 4 runs from -4 to 4, and the factor channel + 1 makes the last channel the
  // loudest: the largest echo of a file is 4 * step * channels. Samples 2 to 31 pass through all
  // nine remainders, so that peak does occur.
  return ((sample + 3 * scan + 5 * channel) % 9 - 4) * step * (channel + 1);
}

struct ArrayCase {
  const char* name;
  int channels, bits;
  bool extended;  // a current unit's extended header before the scans
};

// At most 4 channels here, because the first test also converts the whole array into one file.
const ArrayCase kArrays[] = {
    {"2 channels of 16 bits after their headers", 2, 16, false},
    {"2 channels of 32 bits after an extended header", 2, 32, true},
    {"4 channels of 16 bits after an extended header", 4, 16, true},
    {"4 channels of 32 bits after their headers", 4, 32, false},
};

// Steps keep the 32-bit echoes multiples of 2^20, so the power-of-two
// scale of the conversion is exact.
int64_t StepOf(int bits) { return bits == 16 ? 100 : int64_t{1} << 20; }

// Builds the input array for a case: a scan number, a mark word and echoes in every trace, and an
// antenna name and position in each header that tell the channels apart.
test::DztFixture ArrayFixture(const ArrayCase& c) {
  test::DztFixture f;
  f.channels = c.channels;
  f.bits = c.bits;
  f.samples = kSamples;
  f.scans = kScans;
  const int bits = c.bits;
  // Signed 32-bit samples in current units, unsigned around the zero level otherwise.
  const int64_t zero = bits == 16 ? 32768 : c.extended ? 0 : int64_t{1} << 31;
  // bits and zero are captured by value, since the function outlives this call.
  f.sample = [bits, zero](int scan, int channel, int s) -> uint32_t {
    if (s == 0) return static_cast<uint32_t>(scan);
    const uint32_t flag = bits == 16 ? 0x0800u : 0x08000000u;
    // Only channel 1 carries the mark in the input; the tests expect it in every channel's file.
    if (s == 1) return (bits == 16 ? 0xE000u : 0xE0000000u) | (scan == kMarkedScan && channel == 0 ? flag : 0);
    return static_cast<uint32_t>(zero + Echo(scan, channel, s, StepOf(bits)));
  };
  f.edit_header = [](int channel, Bytes& h) {
    // The whole field is cleared first, so nothing of the fixture's own name is left behind the
    // shorter "ANT1".
    for (size_t i = 0; i < 14; ++i) h[98 + i] = 0;
    const std::string antenna = "ANT" + std::to_string(channel + 1);
    std::copy(antenna.begin(), antenna.end(), h.begin() + 98);
    test::PutF32LE(h, 22, -1.5f * static_cast<float>(channel + 1));
  };
  return f;
}

// The power of two that brings the largest echo into the upper half of 1..32767.
int ExpectedExponent(int64_t largest) {
  // For two 32-bit channels the largest echo is 4 * 2^20 * 2 = 2^23. The first loop stops at -9,
  // where it becomes 16384; -8 would give 32768, one too many, so the second loop does not move.
  // Four channels give -10. `largest` must be above zero, or the second loop would not end.
  int exponent = 0;
  while (static_cast<double>(largest) * std::ldexp(1.0, exponent) > 32767) --exponent;
  while (static_cast<double>(largest) * std::ldexp(1.0, exponent + 1) <= 32767) ++exponent;
  return exponent;
}

// Each test gets fresh drives holding its case's array as RAW/ARRAY.DZT and an empty OUT folder.
class ArrayConvertTest : public testing::TestWithParam<ArrayCase> {
 protected:
  ArrayConvertTest() {
    const ArrayCase& c = GetParam();
    const test::DztFixture f = ArrayFixture(c);
    test::WriteBytes(drives_.Drive('c') / "RAW/ARRAY.DZT", c.extended ? test::CurrentUnitDzt(f, 6) : test::DztFileBytes(f));
    drives_.MakeDir("drives/c/OUT");
  }
  test::TempDrives drives_;
};

// Converts all channels in one call, checks each file against the echo formula, then checks that
// converting one channel alone and converting the whole array give the same samples.
TEST_P(ArrayConvertTest, EachChannelIsReadBackExactlyIntoAFileOfItsOwn) {
  const ArrayCase& c = GetParam();
  std::vector<ChannelOutput> outputs;
  // Channels are numbered from 1 in the request, but from 0 in Echo and in the fixture.
  for (int k = 1; k <= c.channels; ++k) outputs.push_back({k, "c:\\OUT\\ARRAY_ch" + std::to_string(k) + ".DZT"});
  ConversionReport report;
  const ConvertResult result = ConvertGprChannels("c:\\RAW\\ARRAY.DZT", outputs, &report);
  ASSERT_TRUE(result.ok()) << result.message;
  EXPECT_EQ(report.channels, 1);
  // The mark is counted once, not once for each file written.
  EXPECT_EQ(report.marks, 1u);

  // Taken over all channels, not the one being checked: the files share one scale, so a quiet
  // channel stays quiet beside a loud one.
  const int64_t largest = 4 * StepOf(c.bits) * c.channels;
  const int exponent = c.bits == 16 ? 0 : ExpectedExponent(largest);
  EXPECT_EQ(report.ScaleText(), c.bits == 16 ? "kept" : "x 2^" + std::to_string(exponent));
  for (int k = 0; k < c.channels; ++k) {
    SCOPED_TRACE("channel " + std::to_string(k + 1));
    const test::ConvertedFile out = test::ReadConverted(drives_.Drive('c') / ("OUT/ARRAY_ch" + std::to_string(k + 1) + ".DZT"));
    ASSERT_EQ(out.channels, 1);
    ASSERT_EQ(out.samples, kSamples);
    ASSERT_EQ(out.scans, kScans);
    EXPECT_EQ(out.header.rh_antenna(), "ANT" + std::to_string(k + 1));
    EXPECT_FLOAT_EQ(out.header.rhf_position_ns(), -1.5f * static_cast<float>(k + 1));
    EXPECT_EQ(out.header.rh_id(), 0x00FF);
    for (int scan = 0; scan < kScans; ++scan) {
      for (int s = 2; s < kSamples; ++s) {
        const int64_t echo = Echo(scan, k, s, StepOf(c.bits));
        // 32-bit echoes are multiples of 2^20, so shifting right by 9 or 10 loses nothing, for
        // negative values too: -4 * 2^20 at exponent -9 becomes -8192, a level of 24576. 16-bit
        // echoes have exponent 0 and pass unchanged.
        const int64_t level = 32768 + (exponent >= 0 ? echo << exponent : echo >> -exponent);
        ASSERT_EQ(out.At(scan, 0, s), level) << "scan " << scan << " sample " << s;
      }
    }
    EXPECT_EQ(out.Marks(), std::vector<int32_t>{kMarkedScan}) << "the scans' marks are every channel's";
  }

  // One channel alone is the same file; with at most 4 channels, so is
  // that channel of the whole conversion (one scale for the recording).
  const int last = c.channels;
  ASSERT_TRUE(ConvertGprChannels("c:\\RAW\\ARRAY.DZT", {{last, "c:\\OUT\\ONE.DZT"}}).ok());
  const std::string one = ReadFileText(drives_.Drive('c') / "OUT/ONE.DZT");
  // A file of one channel has one header of 1024 bytes; only what follows it is compared.
  EXPECT_EQ(one.substr(1024), ReadFileText(drives_.Drive('c') / ("OUT/ARRAY_ch" + std::to_string(last) + ".DZT")).substr(1024));
  ASSERT_TRUE(ConvertGprFile("c:\\RAW\\ARRAY.DZT", "c:\\OUT\\ALL.DZT").ok());
  const test::ConvertedFile all = test::ReadConverted(drives_.Drive('c') / "OUT/ALL.DZT");
  const test::ConvertedFile alone = test::ReadConverted(drives_.Drive('c') / "OUT/ONE.DZT");
  ASSERT_EQ(all.channels, c.channels);
  // Samples 0 and 1 are compared here as well, so the scan numbers and marks must agree too.
  for (int scan = 0; scan < kScans; ++scan)
    for (int s = 0; s < kSamples; ++s) ASSERT_EQ(all.At(scan, last - 1, s), alone.At(scan, 0, s));
}

TEST_P(ArrayConvertTest, AChannelTheFileDoesNotHoldIsRefusedAndNothingIsWritten) {
  const ArrayCase& c = GetParam();
  // Just below the first channel, a negative number, and just past the last one.
  for (int bad : {0, -1, c.channels + 1}) {
    // The good channel comes first, so a converter that wrote outputs before checking the whole
    // list would leave GOOD.DZT behind.
    const ConvertResult result =
        ConvertGprChannels("c:\\RAW\\ARRAY.DZT", {{1, "c:\\OUT\\GOOD.DZT"}, {bad, "c:\\OUT\\BAD.DZT"}});
    EXPECT_EQ(result.status, ConvertStatus::kNoSuchChannel) << bad;
    EXPECT_EQ(result.message, "c:\\RAW\\ARRAY.DZT: there is no channel " + std::to_string(bad) +
                                  "; the file holds channels 1 to " + std::to_string(c.channels) + ".");
  }
  EXPECT_TRUE(fs::is_empty(drives_.Drive('c') / "OUT"));
}

INSTANTIATE_TEST_SUITE_P(Arrays, ArrayConvertTest, testing::ValuesIn(kArrays), test::RowName());

// Eight channels are refused as one output file, yet any of them can still be taken out by itself;
// the last one is tried, as it lies furthest into each scan.
TEST(ArrayConvert, MoreChannelsThanOneFileHoldsConvertOneByOne) {
  test::TempDrives drives;
  const test::DztFixture f = ArrayFixture({"", 8, 16, true});
  test::WriteBytes(drives.Drive('c') / "WIDE.DZT", test::CurrentUnitDzt(f, 10));
  const ConvertResult whole = ConvertGprFile("c:\\WIDE.DZT", "c:\\ALL.DZT");
  EXPECT_EQ(whole.status, ConvertStatus::kBadLayout);
  EXPECT_NE(whole.message.find("rh_nchan 8: at most 4 channels"), std::string::npos) << whole.message;
  EXPECT_FALSE(fs::exists(drives.Drive('c') / "ALL.DZT"));

  ASSERT_TRUE(ConvertGprChannels("c:\\WIDE.DZT", {{8, "c:\\CH8.DZT"}}).ok());
  const test::ConvertedFile out = test::ReadConverted(drives.Drive('c') / "CH8.DZT");
  EXPECT_EQ(out.header.rh_antenna(), "ANT8");
  // Channel 8 has index 7: 7 + 3 * 5 + 5 * 7 = 57, remainder 3, less 4 is -1, times 100 * 8 gives
  // -800, so the level is 31968.
  EXPECT_EQ(out.At(5, 0, 7), 32768 + Echo(5, 7, 7, 100));
}

TEST(ArrayConvert, ChannelHeadersThatDisagreeAreRefused) {
  // Pairs of a byte offset in the header and the value put there, each differing from what the
  // fixture writes for channel 1.
  for (const auto& [field, value] : {std::pair{4, 64}, std::pair{6, 8}}) {
    test::TempDrives drives;
    test::DztFixture f = ArrayFixture({"", 2, 16, false});
    // A copy of the fixture's own edit, since the function assigned next replaces it and still has
    // to call it.
    const auto base = f.edit_header;
    // field and value are copied under their own names because C++17 lambdas cannot capture
    // structured bindings directly.
    f.edit_header = [&, field = field, value = value](int channel, Bytes& h) {
      base(channel, h);
      if (channel == 1) test::PutU16LE(h, static_cast<size_t>(field), static_cast<uint16_t>(value));
    };
    test::WriteDztFixture(drives.Drive('c') / "A.DZT", f);
    // Only channel 1 is asked for, whose own header is unchanged; the disagreement in channel 2
    // must still stop the conversion.
    const ConvertResult result = ConvertGprChannels("c:\\A.DZT", {{1, "c:\\CH1.DZT"}});
    EXPECT_EQ(result.status, ConvertStatus::kBadLayout);
    EXPECT_NE(result.message.find("c:\\A.DZT: the header of channel 2 gives"), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("the channels disagree"), std::string::npos) << result.message;
    EXPECT_FALSE(fs::exists(drives.Drive('c') / "CH1.DZT"));
  }
}

}  // namespace
}  // namespace karvel
