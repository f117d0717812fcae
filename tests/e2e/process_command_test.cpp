// karvel-cli process, run as the real program: the processed DZT file it
// writes, its picture, and its refusals before anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/gpr_writers.h"
#include "support/real_data.h"
#include "support/run_program.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::ProgramRun;

constexpr int kSamples = 64;
constexpr int kScans = 20;

// 20 scans of 64 samples 1 ns apart: an offset of 500 and, at sample 30, a
// reflection of 1024 more (samples 0 and 1 are the unit's words).
test::DztFixture Fixture() {
  test::DztFixture dzt;
  dzt.samples = kSamples;
  dzt.scans = kScans;
  // 64 samples span 63 intervals, so a range of 63 ns puts them exactly 1 ns apart. The 500 MHz
  // Nyquist frequency and the 1.5 ns shortest window in the refusals below follow from this.
  dzt.range_ns = kSamples - 1;
  dzt.proc_hist = "RANGE GAIN";
  dzt.sample = [](int scan, int, int sample) -> uint32_t {
    // The words differ from scan to scan, so a test can tell whether each trace kept its own.
    if (sample < 2) return 0xE000u + static_cast<uint32_t>(scan);
    // 32768 is the zero level of unsigned 16-bit samples; the offset and the reflection are added
    // to it.
    return 32768 + 500 + (sample == 30 ? 1024 : 0);
  };
  return dzt;
}

ProgramRun Process(const std::vector<std::string>& args) {
  // The command's name goes first, so callers pass only what follows "process".
  std::vector<std::string> all = {"process"};
  all.insert(all.end(), args.begin(), args.end());
  return test::RunProgram(test::KarvelCliPath(), all);
}

Bytes ReadAll(const fs::path& path) {
  const std::string text = test::ReadFileText(path);
  return Bytes(text.begin(), text.end());
}

// The history text of a DZT header.
std::string History(const Bytes& file) {
  // The header holds the text's offset at byte 48 and its size at byte 50, both little-endian. The
  // size counts a closing byte that is left out here, so it must be at least 1.
  const uint16_t offset = test::GetU16LE(file, 48), size = test::GetU16LE(file, 50);
  return std::string(file.begin() + offset, file.begin() + offset + size - 1);
}

TEST(ProcessCommand, WritesTheProcessedProfileInTheInputsLayoutWithItsHistory) {
  test::TempDrives drives;
  test::WriteDztFixture("IN.DZT", Fixture());
  const ProgramRun run = Process({"IN.DZT", "OUT.DZT", "dc"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "Processed IN.DZT into OUT.DZT: 20 traces of 64 samples, dc; 0 samples clipped\n");

  const Bytes out = ReadAll("OUT.DZT");
  // A 1024-byte header and 20 * 64 two-byte samples: 3584 bytes.
  ASSERT_EQ(out.size(), 1024u + kScans * kSamples * 2);
  // The chain is appended to the history the input already had, after a space.
  EXPECT_EQ(History(out), "RANGE GAIN karvel process dc");
  EXPECT_EQ(test::GetU16LE(out, 6), 16);  // rh_bits
  // The mean of every trace, its unit words taken as its first echo sample,
  // was 516.
  for (int scan : {0, 7, kScans - 1}) {
    // The mean is 500 + 1024 / 64 = 516. Taking it off leaves 500 - 516 = -16 in the quiet samples
    // and 1524 - 516 = 1008 at the reflection, both stored around 32768. The first scan, the last
    // and one between stand for the rest.
    const std::size_t at = 1024 + static_cast<std::size_t>(scan) * kSamples * 2;
    EXPECT_EQ(test::GetU16LE(out, at), 0xE000 + scan);  // the unit's words as they were
    EXPECT_EQ(test::GetU16LE(out, at + 10 * 2), 32768 - 16);
    EXPECT_EQ(test::GetU16LE(out, at + 30 * 2), 32768 + 1008);
  }
  const ProgramRun info = test::RunProgram(test::KarvelCliPath(), {"info", "OUT.DZT"});
  EXPECT_NE(info.out.find("num_traces = 20\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("dzt_status = 0 "), std::string::npos) << info.out;
}

TEST(ProcessCommand, ThirtyTwoBitSamplesAndAPictureBeforeAndAfter) {
  test::TempDrives drives;
  test::WriteDztFixture("IN.DZT", Fixture());
  // The gain comes after dc and so multiplies values already freed of the offset; in the other
  // order the expected sample below would differ.
  const ProgramRun run = Process({"IN.DZT", "OUT.DZT", "dc", "gain:type=power,exponent=1", "--bits", "32", "--plot", "P.PNG"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Bytes out = ReadAll("OUT.DZT");
  ASSERT_EQ(out.size(), 1024u + kScans * kSamples * 4);
  // The header's bit count must change along with the sample size, or readers would split the data
  // wrongly.
  EXPECT_EQ(test::GetU16LE(out, 6), 32);
  EXPECT_EQ(History(out), "RANGE GAIN karvel process dc gain:type=power,exponent=1");
  // 1008 at 30 ns times t, around 2^31.
  EXPECT_EQ(test::GetU32LE(out, 1024 + 30 * 4), 0x80000000u + 30240u);

  const Bytes png = ReadAll("P.PNG");
  // The checks below read up to byte 23, the end of the height field, so a shorter file must stop
  // the test here.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
  // PNG stores its numbers with the high byte first, unlike the DZT header. Each byte is widened
  // before its shift, because a byte promoted to a signed int could overflow when shifted by 24.
  const auto big32 = [&](std::size_t at) {
    return static_cast<uint32_t>(png[at]) << 24 | static_cast<uint32_t>(png[at + 1]) << 16 |
           static_cast<uint32_t>(png[at + 2]) << 8 | png[at + 3];
  };
  // One column a trace and one row a sample: 20 + 8 + 20 = 48 wide and 64 high.
  EXPECT_EQ(big32(16), 2u * kScans + 8);  // before, a gap, after
  EXPECT_EQ(big32(20), static_cast<uint32_t>(kSamples));
}

TEST(ProcessCommand, RefusesBadInputBeforeWritingAnything) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* err;
  };
  // Status 2 goes with the usage line, for a command that is incomplete; status 3 goes with a
  // message naming what was refused. The whole error text is compared, so a change of wording in
  // the program needs the same change here. The "./" paths name the same file as the plain ones,
  // so the overwrite checks must see through a different spelling.
  const Case cases[] = {
      {"no step", {"IN.DZT", "OUT.DZT"}, 2, "usage: karvel-cli process IN OUT STEP... [--bits 32] [--plot PNG]\n"},
      {"an option without its value", {"IN.DZT", "OUT.DZT", "dc", "--plot"}, 2,
       "usage: karvel-cli process IN OUT STEP... [--bits 32] [--plot PNG]\n"},
      {"unknown step", {"IN.DZT", "OUT.DZT", "dc", "smooth"}, 3,
       "process: unknown step \"smooth\" (the steps are dc, dewow, timezero, gain, bandpass, envelope, background, "
       "equalise, migrate)\n"},
      {"bits", {"IN.DZT", "OUT.DZT", "dc", "--bits", "16"}, 3, "process: --bits takes 32 only, not \"16\"\n"},
      {"window of one sample", {"IN.DZT", "OUT.DZT", "dewow:window=1"}, 3,
       "process: IN.DZT: dewow: window=1 ns is shorter than two samples of this profile (1 ns a sample); it must be "
       "at least 1.5 ns\n"},
      {"above Nyquist", {"IN.DZT", "OUT.DZT", "bandpass:low=100,high=600"}, 3,
       "process: IN.DZT: bandpass: high=600 MHz must be below the Nyquist frequency of this profile (500 MHz)\n"},
      {"no positions", {"IN.DZT", "OUT.DZT", "migrate:velocity=0.1"}, 3,
       "process: IN.DZT: migrate: the profile has no trace positions, and velocity=0.1 m/ns needs the spacing of its "
       "traces\n"},
      {"no header time zero", {"LATE.DZT", "OUT.DZT", "timezero:at=header"}, 3,
       "process: LATE.DZT: timezero: at=header needs the time zero of the file's header, and this file gives none "
       "(use at=auto or a time in ns)\n"},
      {"a DT1 file", {"LINE.DT1", "OUT.DZT", "dc"}, 3,
       "process: LINE.DT1: processed profiles are written as DZT files: convert DT1 files first\n"},
      {"onto the input's HD", {"LINE.DT1", "./LINE.HD", "dc"}, 3,
       "process: ./LINE.HD: the output would replace its input LINE.HD.\n"},
      {"the picture onto the output", {"IN.DZT", "OUT.DZT", "dc", "--plot", "./OUT.DZT"}, 3,
       "process: ./OUT.DZT: the picture would replace the output OUT.DZT.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so no case sees files left by an earlier one.
    test::TempDrives drives;
    test::WriteDztFixture("IN.DZT", Fixture());
    test::DztFixture late = Fixture();
    late.position_ns = 5;  // the first sample after time zero: no time zero to move to it
    test::WriteDztFixture("LATE.DZT", late);
    // The DT1 file and its HD header form a pair, which the last but one case needs: there the
    // output would replace the header, not the file named as input.
    test::WriteDt1Fixture("LINE.DT1", test::Dt1Fixture{});
    const std::string hd = test::HdFileText(test::HdFixture{});
    test::WriteBytes("LINE.HD", Bytes(hd.begin(), hd.end()));
    const ProgramRun run = Process(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_FALSE(fs::exists("OUT.DZT"));
  }
}

TEST(ProcessCommand, TheRealSir4000ProfileGoesThroughAWholeChain) {
  KARVEL_REQUIRE_REALDATA("gssi_sir4000.DZT");
  test::TempDrives drives;
  const std::string in = (test::RealDataFolder() / "gssi_sir4000.DZT").string();
  // A longer chain than the synthetic tests use, with six steps in one run and a picture besides,
  // on a recorded profile.
  const ProgramRun run = Process({in, "OUT.DZT", "dewow:window=20", "timezero:at=auto", "bandpass:low=100,high=400",
                                  "gain:type=power,exponent=1", "envelope", "background", "--plot", "P.PNG"});
  ASSERT_EQ(run.status, 0) << run.err;
  const ProgramRun info = test::RunProgram(test::KarvelCliPath(), {"info", "OUT.DZT"});
  // The whole chain, the time-zero step included, must leave 345 traces of 2048 samples.
  EXPECT_NE(info.out.find("num_traces = 345\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("num_samples = 2048\n"), std::string::npos) << info.out;
  // Its scans now follow the header, so the slice engine reads them.
  EXPECT_EQ(test::GetU16LE(ReadAll("OUT.DZT"), 2), 1024);
  EXPECT_TRUE(fs::exists("P.PNG"));
}

}  // namespace
}  // namespace karvel
