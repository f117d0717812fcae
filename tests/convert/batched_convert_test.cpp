// Conversion of files longer than the converter's read batch, decoded on
// several threads: every sample, mark and the scale are those of the file
// read in order, on any thread count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "convert/converted_file.h"
#include "core/convert/convert_file.h"
#include "formats/case_name.h"
#include "support/full_disk.h"
#include "support/temp_drives.h"
#include "support/thread_count.h"

namespace karvel {
namespace {

// Amplitudes -3 .. 3 by sample, shifted by scan and channel.
int32_t Step(int scan, int channel, int sample) { return (sample + scan + channel) % 7 - 3; }

// Scans flagged in the file, about piece and batch boundaries; the DZX
// lists two more.
bool Flagged(int scan) { return scan == 127 || scan == 128 || scan == 2047 || scan == 2048; }

struct BatchCase {
  const char* name;
  int bits, channels, samples, scans;
  std::function<uint32_t(int scan, int channel, int sample)> sample;
  bool dzx;                // the DZX lists scans 2049 and the last
  std::function<uint16_t(int scan, int channel, int sample)> expected;  // from sample 2 on
  std::vector<int32_t> marks;
};

const BatchCase kCases[] = {
    // 17.6 MB: two batches. The largest amplitude, 6 * 2^20, is only in
    // the second, so a scale taken from the first alone is 2^-7, not 2^-8.
    {"current unit, 32-bit, two channels, rescaled", 32, 2, 1024, 2200,
     [](int scan, int channel, int s) -> uint32_t {
       if (s == 0) return static_cast<uint32_t>(scan);
       if (s == 1) return Flagged(scan) ? 0xE8000000u : 0;
       if (scan == 2150 && channel == 1 && s == 10) return 6u << 20;
       return static_cast<uint32_t>(Step(scan, channel, s) * (1 << 20));
     },
     true,
     [](int scan, int channel, int s) -> uint16_t {
       if (scan == 2150 && channel == 1 && s == 10) return 32768 + 24576;
       return static_cast<uint16_t>(32768 + Step(scan, channel, s) * 4096);
     },
     {127, 128, 2047, 2048, 2049, 2199}},
    // 17.2 MB of 16-bit samples, copied as they are with the marks set.
    {"SIR-2000, 16-bit, kept", 16, 1, 2048, 4200,
     [](int scan, int channel, int s) -> uint32_t {
       if (s == 1) return Flagged(scan) ? 0xE800u : 0xE000u;
       return static_cast<uint32_t>(32768 + Step(scan, channel, s) * 100);
     },
     false, [](int scan, int channel, int s) { return static_cast<uint16_t>(32768 + Step(scan, channel, s) * 100); },
     {127, 128, 2047, 2048}},
};

class BatchedConvertTest : public testing::TestWithParam<BatchCase> {
 protected:
  void SetUp() override {
    const BatchCase& c = GetParam();
    test::DztFixture f;
    f.bits = c.bits;
    f.channels = c.channels;
    f.samples = c.samples;
    f.scans = c.scans;
    f.sample = c.sample;
    const std::filesystem::path raw = drives_.Drive('c') / "RAW";
    if (c.bits == 32) {
      test::WriteBytes(raw / "BIG.DZT", test::CurrentUnitDzt(f, 128));
    } else {
      test::WriteDztFixture(raw / "BIG.DZT", f);
    }
    if (c.dzx) {
      test::WriteFileText(raw / "BIG.DZX",
                          "<?xml version=\"1.0\"?><DZX xmlns=\"www.geophysical.com/DZX/1.02\"><File><Profile>"
                          "<WayPt><scan>2049</scan></WayPt><WayPt><scan>" +
                              std::to_string(c.scans - 1) + "</scan></WayPt></Profile></File></DZX>");
    }
    drives_.MakeDir("drives/c/OUT");
  }

  // Where `file` (channels `first` on) differs from the case's samples, or "".
  static std::string Mismatch(const test::ConvertedFile& file, int first) {
    const BatchCase& c = GetParam();
    for (int scan = 0; scan < file.scans; ++scan) {
      for (int channel = 0; channel < file.channels; ++channel) {
        for (int s = 2; s < file.samples; ++s) {
          if (file.At(scan, channel, s) != c.expected(scan, first + channel, s)) {
            return "scan " + std::to_string(scan) + " channel " + std::to_string(first + channel) + " sample " +
                   std::to_string(s) + ": " + std::to_string(file.At(scan, channel, s));
          }
        }
      }
    }
    return "";
  }

  test::TempDrives drives_;
};

// The file written on one thread is checked sample by sample; on more
// threads it must be the same bytes.
TEST_P(BatchedConvertTest, EveryThreadCountWritesTheFileAsReadInOrder) {
  const BatchCase& c = GetParam();
  const auto convert = [&](unsigned threads, const std::string& out) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    const test::ThreadCount count(threads);
    ConversionReport report;
    const ConvertResult result = ConvertGprFile("c:\\RAW\\BIG.DZT", "c:\\OUT\\" + out, &report);
    EXPECT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(report.marks, c.marks.size());
    EXPECT_EQ(report.ScaleText(), c.bits == 16 ? "kept" : "x 2^-8");
    if (c.channels < 2) return;
    // A channel of its own takes its traces out of every group.
    const ConvertResult split = ConvertGprChannels("c:\\RAW\\BIG.DZT", {{2, "c:\\OUT\\CH2-" + out}});
    EXPECT_TRUE(split.ok()) << split.message;
  };
  convert(1, "ONE.DZT");
  const std::filesystem::path outDir = drives_.Drive('c') / "OUT";
  const test::ConvertedFile out = test::ReadConverted(outDir / "ONE.DZT");
  ASSERT_EQ(out.channels, c.channels);
  ASSERT_EQ(out.samples, c.samples);
  ASSERT_EQ(out.scans, c.scans);
  EXPECT_EQ(Mismatch(out, 0), "");
  EXPECT_EQ(out.Marks(), c.marks);
  if (c.channels > 1) {
    const test::ConvertedFile second = test::ReadConverted(outDir / "CH2-ONE.DZT");
    ASSERT_EQ(second.channels, 1);
    ASSERT_EQ(second.scans, c.scans);
    EXPECT_EQ(Mismatch(second, 1), "");
    EXPECT_EQ(second.Marks(), c.marks);
  }
  for (unsigned threads : {3u, 8u}) {
    const std::string name = std::to_string(threads) + ".DZT";
    convert(threads, name);
    for (const std::string prefix : {"", "CH2-"}) {
      if (c.channels < 2 && !prefix.empty()) continue;
      // The headers carry the time of writing; the samples follow them.
      const std::string one = test::ReadFileText(outDir / (prefix + "ONE.DZT"));
      const std::string many = test::ReadFileText(outDir / (prefix + name));
      const size_t headers = (prefix.empty() ? static_cast<size_t>(c.channels) : 1) * 1024;
      ASSERT_EQ(many.size(), one.size()) << prefix << name;
      EXPECT_TRUE(one.compare(headers, std::string::npos, many, headers) == 0)
          << prefix << name << " differs from the file written on one thread";
    }
  }
}

// Every channel into a file of its own in one pass, named out of order:
// each file holds its own channel's samples and every mark, across the
// windows the input is decoded in.
TEST_P(BatchedConvertTest, ChannelsWrittenTogetherEachHoldTheirOwnSamples) {
  const BatchCase& c = GetParam();
  if (c.channels < 2) return;  // a single channel is the whole file
  const test::ThreadCount count(8);
  ConversionReport report;
  const ConvertResult result = ConvertGprChannels("c:\\RAW\\BIG.DZT",
                                                  {{2, "c:\\OUT\\SECOND.DZT"}, {1, "c:\\OUT\\FIRST.DZT"}}, &report);
  ASSERT_TRUE(result.ok()) << result.message;
  EXPECT_EQ(report.marks, c.marks.size());
  for (const auto& [name, channel] : {std::pair{"FIRST.DZT", 0}, std::pair{"SECOND.DZT", 1}}) {
    const test::ConvertedFile file = test::ReadConverted(drives_.Drive('c') / "OUT" / name);
    ASSERT_EQ(file.channels, 1) << name;
    ASSERT_EQ(file.scans, c.scans) << name;
    EXPECT_EQ(Mismatch(file, channel), "") << name;
    EXPECT_EQ(file.Marks(), c.marks) << name;
  }
}

// Samples after the headers, which carry the time of writing.
std::string SamplesOf(const std::filesystem::path& file, int channels) {
  const std::string bytes = test::ReadFileText(file);
  return bytes.size() < static_cast<size_t>(channels) * 1024 ? "<short>" : bytes.substr(static_cast<size_t>(channels) * 1024);
}

// One context kept by a worker from file to file (its buffers sized by the
// last file, an input of one batch held in them) converts every file as a
// fresh call does: a short file after the long one, the long one again, one
// channel of it, and the short file once more.
TEST_P(BatchedConvertTest, AContextKeptFromFileToFileWritesWhatFreshCallsWrite) {
  const BatchCase& c = GetParam();
  test::DztFixture small;
  small.bits = c.bits;
  small.channels = c.channels;
  small.samples = 64;
  small.scans = 9;
  small.sample = [](int scan, int channel, int s) -> uint32_t {
    return s < 2 ? 0 : static_cast<uint32_t>((Step(scan, channel, s) + 4) * 9000);
  };
  const std::filesystem::path c_drive = drives_.Drive('c');
  if (c.bits == 32) {
    test::WriteBytes(c_drive / "RAW/SMALL.DZT", test::CurrentUnitDzt(small, 128));
  } else {
    test::WriteDztFixture(c_drive / "RAW/SMALL.DZT", small);
  }
  for (const char* name : {"BIG", "SMALL"}) {
    const std::string fresh = "c:\\OUT\\FRESH-" + std::string(name) + ".DZT";
    ASSERT_TRUE(ConvertGprFile("c:\\RAW\\" + std::string(name) + ".DZT", fresh).ok());
  }
  ConvertContext context(1);
  const std::vector<std::pair<std::string, std::string>> runs = {
      {"SMALL", "S1"}, {"BIG", "B1"}, {"SMALL", "S2"}, {"BIG", "B2"}};
  for (const auto& [name, out] : runs) {
    ConversionReport report;
    const ConvertResult result =
        ConvertGprFile("c:\\RAW\\" + name + ".DZT", "c:\\OUT\\" + out + ".DZT", &report, &context);
    ASSERT_TRUE(result.ok()) << out << ": " << result.message;
    EXPECT_EQ(SamplesOf(c_drive / "OUT" / (out + ".DZT"), c.channels),
              SamplesOf(c_drive / "OUT" / ("FRESH-" + name + ".DZT"), c.channels))
        << out << " differs from " << name << " converted on its own";
  }
  if (c.channels < 2) return;
  ASSERT_TRUE(ConvertGprChannels("c:\\RAW\\BIG.DZT", {{2, "c:\\OUT\\CH2-FRESH.DZT"}}).ok());
  ASSERT_TRUE(ConvertGprChannels("c:\\RAW\\BIG.DZT", {{2, "c:\\OUT\\CH2-KEPT.DZT"}}, nullptr, &context).ok());
  EXPECT_EQ(SamplesOf(c_drive / "OUT/CH2-KEPT.DZT", 1), SamplesOf(c_drive / "OUT/CH2-FRESH.DZT", 1));
}

// A write that fails part way through the scans stops the run and leaves
// the older output as it was.
TEST_P(BatchedConvertTest, AWriteFailureLeavesTheOlderOutput) {
  const std::filesystem::path full = drives_.MakeDir("drives/c/FULL");
  test::FullDisk disk(full);
  test::WriteFileText(full / "OUT.DZT", "old");
  disk.Fill();
  const test::ThreadCount count(8);
  const ConvertResult result = ConvertGprFile("c:\\RAW\\BIG.DZT", "c:\\FULL\\OUT.DZT");
  EXPECT_EQ(result.status, ConvertStatus::kCannotWrite) << result.message << " (" << disk.How() << ")";
  EXPECT_EQ(test::ReadFileText(full / "OUT.DZT"), "old");
}

INSTANTIATE_TEST_SUITE_P(Files, BatchedConvertTest, testing::ValuesIn(kCases), test::RowName());

}  // namespace
}  // namespace karvel
