// Conversion of every input layout into the 16-bit DZT layout, and the
// broken twins that must leave no output behind.
#include "core/convert/convert_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "convert/converted_file.h"
#include "core/formats/gpr_file_type.h"
#include "formats/case_name.h"
#include "platform/path.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::ReadFileText;

// Amplitudes 0, +-1, +-2, +-3 steps of `step` by sample, shifted by scan.
double Pattern(int scan, int sample, double step) { return ((sample + scan) % 7 - 3) * step; }

// IBM single-precision word of a value that is exact in it.
uint32_t IbmWord(double value) {
  // Zero has no normalised form: the second loop below would multiply it by 16 for ever.
  if (value == 0) return 0;
  uint32_t sign = value < 0 ? 0x80000000u : 0;
  double magnitude = std::fabs(value);
  int exponent = 0;
  // Together the two loops bring the magnitude into the range from 1/16 up to but not including 1,
  // counting the powers of 16 taken out. That is the normalised form of an IBM float.
  while (magnitude >= 1) { magnitude /= 16; ++exponent; }
  while (magnitude < 1.0 / 16) { magnitude *= 16; --exponent; }
  // Sign bit, 7-bit exponent with 64 added, 24-bit fraction. For 0.25 neither loop runs, so the
  // exponent is 64 and the fraction 0.25 * 0x1000000 = 0x400000, giving 0x40400000; -0.25 gives
  // 0xC0400000.
  return sign | (static_cast<uint32_t>(exponent + 64) << 24) | static_cast<uint32_t>(std::lround(magnitude * 0x1000000));
}

// One input layout with the output it must give. The input has to start with the four characters
// of the RAW folder, because the test cuts them off to get the bare file name.
struct LayoutCase {
  const char* name;
  const char* input;  // file name below drive c
  std::function<void(const fs::path& c)> make;
  int channels, samples, scans;
  // Expected output sample (scan, channel, sample) for samples from 2 on.
  std::function<uint16_t(int scan, int channel, int sample)> expected;
  // Scan numbers counted from 0, ascending and without repeats, as they are read back from the
  // output.
  std::vector<int32_t> marks;
  float range_ns;
};

// The output is unsigned with zero amplitude at 32768, so -900 becomes 31868. Fractions are
// rounded to the nearest step.
uint16_t Level(double amplitude) { return static_cast<uint16_t>(32768 + std::lround(amplitude)); }

test::DztFixture Dzt(int bits, int channels, int scans) {
  test::DztFixture f;
  f.bits = bits;
  f.channels = channels;
  f.samples = 64;
  f.scans = scans;
  f.range_ns = 40;
  return f;
}

const LayoutCase kLayouts[] = {
    {"SIR-2000 16-bit file keeps its samples and flags", "RAW\\A.DZT",
     [](const fs::path& c) {
       test::DztFixture f = Dzt(16, 1, 12);
       f.sample = [](int scan, int, int s) -> uint32_t {
         // Sample 1 is the mark word. 0xE800 differs from 0xE000 in bit 11 alone, and that makes
         // scan 4 the single mark expected.
         if (s == 1) return scan == 4 ? 0xE800u : 0xE000u;
         return Level(Pattern(scan, s, 300));
       };
       test::WriteDztFixture(c / "RAW/A.DZT", f);
     },
     1, 64, 12, [](int scan, int, int s) { return Level(Pattern(scan, s, 300)); }, {4}, 40},
    {"8-bit SIR-2000 file is scaled up by a power of two", "RAW\\B.DZT",
     [](const fs::path& c) {
       test::DztFixture f = Dzt(8, 1, 9);
       // 8-bit samples lie around 128, here from 8 to 248. The factor is the largest power of two
       // that fits: 256 gives 30720, while 512 would give 61440, beyond 32767.
       f.sample = [](int scan, int, int s) { return s == 1 ? 0u : static_cast<uint32_t>(128 + Pattern(scan, s, 40)); };
       test::WriteDztFixture(c / "RAW/B.DZT", f);
     },
     // Largest amplitude 120: times 256 gives 30720.
     1, 64, 9, [](int scan, int, int s) { return Level(Pattern(scan, s, 40) * 256); }, {}, 40},
    {"32-bit SIR-2000 file is unsigned around 2^31", "RAW\\C.DZT",
     [](const fs::path& c) {
       test::DztFixture f = Dzt(32, 1, 9);
       f.sample = [](int scan, int, int s) {
         // The largest amplitude is 3 * 8192 * 1024 = 25165824. Divided by 1024 it becomes 24576,
         // and dividing by only 512 would give 49152, too large for 16 bits.
         return static_cast<uint32_t>(0x80000000u + static_cast<int64_t>(Pattern(scan, s, 8192.0 * 1024)));
       };
       test::WriteDztFixture(c / "RAW/C.DZT", f);
     },
     1, 64, 9, [](int scan, int, int s) { return Level(Pattern(scan, s, 8192)); }, {}, 40},
    {"current unit: signed 32-bit after an extended header, counter in sample 0, DZX and flag marks", "RAW\\D.DZT",
     [](const fs::path& c) {
       test::DztFixture f = Dzt(32, 1, 20);
       f.sample = [](int scan, int, int s) -> uint32_t {
         if (s == 0) return static_cast<uint32_t>(scan);
         // In a 32-bit scan the flag sits in the top half of the word, so 0xE8000000 marks scan 7,
         // and 0 in the other scans marks nothing.
         if (s == 1) return scan == 7 ? 0xE8000000u : 0;
         return static_cast<uint32_t>(static_cast<int32_t>(Pattern(scan, s, 8192.0 * 1024)));
       };
       test::WriteBytes(c / "RAW/D.DZT", test::CurrentUnitDzt(f, 128));
       // Covers the ways a listed scan can be odd: 12 is padded with blanks, 7 is also flagged in
       // the data and must count once, 400 lies past the 20 scans and is ignored, and the
       // scanRange is no mark. With the UserMark at 15 this leaves 0, 7, 12 and 15.
       test::WriteFileText(c / "RAW/d.dzx",
                           "<?xml version=\"1.0\"?><DZX xmlns=\"www.geophysical.com/DZX/1.02\"><File><Profile>"
                           "<WayPt><scan>0</scan></WayPt><WayPt><scan> 12 </scan></WayPt>"
                           "<WayPt><scan>7</scan></WayPt><WayPt><scan>400</scan></WayPt>"
                           "<UserMark><scan>15</scan></UserMark><scanRange>3,5</scanRange></Profile></File></DZX>");
     },
     1, 64, 20, [](int scan, int, int s) { return Level(Pattern(scan, s, 8192)); }, {0, 7, 12, 15}, 40},
    {"current unit with two channels, every channel kept in order", "RAW\\E.DZT",
     [](const fs::path& c) {
       test::DztFixture f = Dzt(32, 2, 6);
       f.sample = [](int scan, int channel, int s) -> uint32_t {
         if (s < 2) return 0;
         // Channel 0 reaches 12288 and channel 1 only 6144, with its sign turned. Both must get
         // the same factor of 2; scaled by itself channel 1 could take 4, and the channels would
         // no longer compare.
         return static_cast<uint32_t>(static_cast<int32_t>(Pattern(scan, s, channel == 0 ? 4096 : -2048)));
       };
       test::WriteBytes(c / "RAW/E.DZT", test::CurrentUnitDzt(f, 5));
     },
     // Largest amplitude 12288: times 2 gives 24576.
     2, 64, 6,
     [](int scan, int channel, int s) { return Level(Pattern(scan, s, channel == 0 ? 8192 : -4096)); }, {}, 40},
    {"rh_data of 1024 or more is a byte offset", "RAW\\F.DZT",
     [](const fs::path& c) {
       test::DztFixture f = Dzt(16, 1, 5);
       f.sample = [](int scan, int, int s) -> uint32_t { return s == 1 ? 0xE000u : Level(Pattern(scan, s, 10)); };
       Bytes bytes = test::CurrentUnitDzt(f, 3);
       // The samples already start after 3 blocks of 1024 bytes. Writing 3072 states the same
       // place in bytes, so the scans must be found where they were.
       test::PutU16LE(bytes, 2, 3072);
       test::PutU16LE(bytes, 0, 0x00FF);
       test::WriteBytes(c / "RAW/F.DZT", bytes);
     },
     1, 64, 5, [](int scan, int, int s) { return Level(Pattern(scan, s, 10)); }, {}, 40},
    {"DT1 of a current unit with its HD keeps its 16-bit samples", "RAW\\LINE.DT1",
     [](const fs::path& c) {
       test::Dt1Fixture dt1;
       dt1.samples = 50;
       dt1.traces = 8;
       dt1.sample = [](int trace, int s) { return static_cast<int16_t>(Pattern(trace, s, 1000)); };
       dt1.edit_trace_header = [](int, Bytes& h) {
         test::PutF32LE(h, 20, 2.0f);
         // Agrees with the total time of 80 ns in the HD below, which is the range the output must
         // show.
         test::PutF32LE(h, 24, 80.0f);
       };
       test::WriteDt1Fixture(c / "RAW/LINE.DT1", dt1);
       test::HdFixture hd;
       hd.num_traces = 8;
       hd.num_samples = 50;
       hd.total_time_ns = 80;
       // The text needs a name of its own because both iterators must come from the same string;
       // two calls of HdFileText would give iterators into two different ones.
       test::WriteBytes(c / "RAW/line.hd", [&] { const std::string t = test::HdFileText(hd); return Bytes(t.begin(), t.end()); }());
     },
     1, 50, 8, [](int scan, int, int s) { return Level(Pattern(scan, s, 1000)); }, {}, 80},
    {"SEG-Y format 1, IBM floats, big-endian", "RAW\\L.SGY",
     [](const fs::path& c) {
       test::SegyFixture f;
       f.format = 1;
       f.big_endian = true;
       f.samples = 32;
       // The range spans the gaps between samples, not the samples: 31 * 500 ps = 15.5 ns.
       f.interval = 500;
       f.traces = 4;
       // The fixture stores the float's bits: hand it the IBM word's bits instead.
       f.sample = [](int trace, int s) { return static_cast<double>(std::bit_cast<float>(IbmWord(Pattern(trace, s, 0.25)))); };
       test::WriteSegyFixture(c / "RAW/L.SGY", f);
     },
     // Largest amplitude 0.75: times 2^15 gives 24576.
     1, 32, 4, [](int scan, int, int s) { return Level(Pattern(scan, s, 0.25) * 32768); }, {}, 15.5f},
    {"SEG-Y format 2, 32-bit integers", "RAW\\M.SGY",
     [](const fs::path& c) {
       test::SegyFixture f;
       f.format = 2;
       f.samples = 32;
       f.traces = 3;
       // Dividing by 256 would leave 35156, above 32767, so the divisor is 512. The steps are no
       // longer whole then: 3e6 / 512 = 5859.375 is written as 5859.
       f.sample = [](int trace, int s) { return Pattern(trace, s, 3e6); };
       test::WriteSegyFixture(c / "RAW/M.SGY", f);
     },
     // Largest amplitude 9e6: times 2^-9 gives 17578.1.
     1, 32, 3, [](int scan, int, int s) { return Level(Pattern(scan, s, 3e6) / 512); }, {}, 3.1f},
    {"SEG-Y format 3, big-endian 16-bit integers are kept", "RAW\\N.SGY",
     [](const fs::path& c) {
       test::SegyFixture f;
       f.format = 3;
       f.big_endian = true;
       f.samples = 32;
       f.traces = 3;
       // The amplitudes reach only 21, yet they are not scaled up: 16-bit integers keep their
       // values however small they are, unlike the 8-bit and floating-point inputs.
       f.sample = [](int trace, int s) { return Pattern(trace, s, 7); };
       test::WriteSegyFixture(c / "RAW/N.SGY", f);
     },
     1, 32, 3, [](int scan, int, int s) { return Level(Pattern(scan, s, 7)); }, {}, 3.1f},
    {"SEG-Y format 5, IEEE floats", "RAW\\O.SGY",
     [](const fs::path& c) {
       test::SegyFixture f;
       f.format = 5;
       f.samples = 32;
       f.traces = 3;
       // Multiplied by 2^24 the largest amplitude would be 50331.6, so 2^23 is the last factor
       // that fits. One step becomes 8388.6 and is written as 8389.
       f.sample = [](int trace, int s) { return Pattern(trace, s, 1e-3); };
       test::WriteSegyFixture(c / "RAW/O.SGY", f);
     },
     // Largest amplitude 3e-3: times 2^23 gives 25165.8.
     1, 32, 3, [](int scan, int, int s) { return Level(Pattern(scan, s, 1e-3) * 8388608); }, {}, 3.1f},
    {"SEG-Y of more than 32767 samples a trace: the count is unsigned", "RAW\\P.SGY",
     [](const fs::path& c) {
       test::SegyFixture f;
       f.format = 3;
       // Read as a signed 16-bit number 40000 would be -25536. The count has to survive in the
       // output's header as well, which the test reads back.
       f.samples = 40000;
       f.traces = 2;
       f.sample = [](int trace, int s) { return Pattern(trace, s, 7); };
       test::WriteSegyFixture(c / "RAW/P.SGY", f);
     },
     1, 40000, 2, [](int scan, int, int s) { return Level(Pattern(scan, s, 7)); }, {}, 3999.9f},
};

class ConvertLayoutTest : public testing::TestWithParam<LayoutCase> {
 protected:
  test::TempDrives drives_;
};

// Converts the row's file, then checks the output twice: sample by sample through the test's own
// reader, and through the file type check that the program itself uses.
TEST_P(ConvertLayoutTest, ConvertsIntoThe16BitLayout) {
  const LayoutCase& c = GetParam();
  c.make(drives_.Drive('c'));
  drives_.MakeDir("drives/c/OUT");
  const std::string input = std::string("c:\\") + c.input;
  const std::string before = ReadFileText(ResolvePath(input));
  ConversionReport report;
  const ConvertResult result = ConvertGprFile(input, "c:\\OUT\\FILE101.DZT", &report);
  ASSERT_TRUE(result.ok()) << result.message;
  EXPECT_EQ(ReadFileText(ResolvePath(input)), before) << "the input is never written";

  const test::ConvertedFile out = test::ReadConverted(drives_.Drive('c') / "OUT/FILE101.DZT");
  ASSERT_EQ(out.channels, c.channels);
  ASSERT_EQ(out.samples, c.samples);
  ASSERT_EQ(out.scans, c.scans);
  EXPECT_EQ(report.traces, c.scans);
  EXPECT_FLOAT_EQ(out.header.rhf_range_ns(), c.range_ns);
  // Drops the folder's four characters, so for the first row the comment text has to contain
  // A.DZT.
  EXPECT_NE(out.header.CommentText().find(std::string(c.input).substr(4)), std::string::npos) << out.header.CommentText();
  EXPECT_NE(out.header.CommentText().find(report.ScaleText()), std::string::npos) << out.header.CommentText();
  for (int scan = 0; scan < c.scans; ++scan) {
    for (int channel = 0; channel < c.channels; ++channel) {
      // Samples 0 and 1 are left out because they can hold a scan counter and the mark word, which
      // are not amplitudes. Marks are compared separately below.
      for (int s = 2; s < c.samples; ++s) {
        // ASSERT stops at the first wrong sample; with EXPECT a wrong scale could print tens of
        // thousands of failures for the 40000-sample row.
        ASSERT_EQ(out.At(scan, channel, s), c.expected(scan, channel, s))
            << "scan " << scan << " channel " << channel << " sample " << s;
      }
    }
  }
  EXPECT_EQ(out.Marks(), c.marks);
  EXPECT_EQ(report.marks, c.marks.size());

  // The rest of the program reads the output as a plain 16-bit DZT file.
  GprFileInfo info;
  ASSERT_EQ(GetGprFileType("c:\\OUT\\FILE101.DZT", &info), kGprFileTypeExamined);
  // The output has plain 1024-byte headers, one for each channel, even when the input had an
  // extended header.
  EXPECT_EQ(info.header_bytes, 1024);
  EXPECT_EQ(info.num_hdrs, c.channels);
  EXPECT_EQ(info.num_traces, c.scans);
  EXPECT_EQ(info.input_datatype, ELEM_USHORT);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ConvertLayoutTest, testing::ValuesIn(kLayouts), test::RowName());

// Unsigned 16-bit scans of every channel go out byte for byte as they came
// in, but for the mark word (sample 1) of scans the DZX lists: there, in
// every channel, bits 8 to 11 become the flag and the other bits stay.
TEST(ConvertKeptSamples, OnlyTheMarkWordsOfListedScansChange) {
  test::TempDrives drives;
  test::DztFixture f = Dzt(16, 2, 8);
  f.sample = [](int scan, int channel, int s) -> uint32_t {
    // Gives every trace its own low byte, such as 0xE017 for channel 1 of scan 7, so a mark word
    // that was rebuilt or taken from another trace would show.
    if (s == 1) return 0xE000u | static_cast<uint32_t>(16 * channel + scan);  // the low byte is kept
    return static_cast<uint32_t>(Level(Pattern(scan, s, channel ? 100 : -300)));
  };
  const fs::path raw = drives.Drive('c') / "RAW";
  test::WriteDztFixture(raw / "K.DZT", f);
  // Scan 7 is the last of the 8, so a mark at the very end of the file is covered too.
  test::WriteFileText(raw / "K.DZX",
                      "<?xml version=\"1.0\"?><DZX xmlns=\"www.geophysical.com/DZX/1.02\"><File><Profile>"
                      "<WayPt><scan>2</scan></WayPt><WayPt><scan>7</scan></WayPt></Profile></File></DZX>");
  drives.MakeDir("drives/c/OUT");
  ConversionReport report;
  ASSERT_TRUE(ConvertGprFile("c:\\RAW\\K.DZT", "c:\\OUT\\K.DZT", &report).ok());
  EXPECT_EQ(report.ScaleText(), "kept");
  const std::string in = ReadFileText(raw / "K.DZT"), out = ReadFileText(drives.Drive('c') / "OUT/K.DZT");
  const size_t headers = 2 * 1024, trace = 64 * 2;
  // Checked before the loop so that substr below stays inside the output: 2048 + 16 traces of 128
  // bytes make 4096 bytes.
  ASSERT_EQ(out.size(), in.size());
  for (int scan = 0; scan < 8; ++scan) {
    for (int channel = 0; channel < 2; ++channel) {
      // The channels of a scan follow one another before the next scan begins. Channel 1 of scan 2
      // is trace 5 and starts at 2048 + 5 * 128 = 2688.
      const size_t at = headers + (static_cast<size_t>(scan) * 2 + static_cast<size_t>(channel)) * trace;
      std::string expected = in.substr(at, trace);
      if (scan == 2 || scan == 7) {
        const uint16_t word = static_cast<uint16_t>(0xE800 | (16 * channel + scan));
        // Sample 1 takes up bytes 2 and 3 of the trace, low byte first, so 0xE817 is stored as 17
        // E8.
        expected[2] = static_cast<char>(word & 0xFF);
        expected[3] = static_cast<char>(word >> 8);
      }
      EXPECT_EQ(out.substr(at, trace), expected) << "scan " << scan << " channel " << channel;
    }
  }
}

}  // namespace
}  // namespace karvel
