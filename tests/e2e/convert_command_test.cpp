// karvel-cli convert IN OUT, run as the real program: drive-letter and
// native names, the report on the standard error, the exit status, and
// the outputs it must refuse.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/gpr_writers.h"
#include "support/run_program.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;
using test::ProgramRun;
using test::ReadFileText;
using test::RunProgram;

// A 32-bit recording whose report can be worked out beforehand. Its largest amplitude is 5 *
// 100000 = 500000; times 2^-4 that is 31250, which fits 16 bits, while 2^-3 would give 62500,
// which does not.
test::DztFixture CurrentUnitFixture() {
  test::DztFixture f;
  f.bits = 32;
  f.samples = 128;
  f.scans = 30;
  f.sample = [](int scan, int, int s) -> uint32_t {
    if (s == 0) return static_cast<uint32_t>(scan);
    // Marks scan 10 alone. The upper 16 bits are 0xE800, whose bits 8 to 11 equal 8, the mark
    // flag.
    if (s == 1) return scan == 10 ? 0xE8000000u : 0;
    return static_cast<uint32_t>(((s * 7 + scan) % 11 - 5) * 100000);
  };
  return f;
}

// Each test starts with a fresh set of drives holding one raw recording, and runs the real program
// on it. Names are handed over just as the test spells them, so drive-letter and native forms both
// reach the program's own name handling.
class ConvertCommandTest : public testing::Test {
 protected:
  ConvertCommandTest() { test::WriteBytes(raw, test::CurrentUnitDzt(CurrentUnitFixture(), 128)); }
  ProgramRun Convert(const std::string& in, const std::string& out) {
    return RunProgram(test::KarvelCliPath(), {"convert", in, out});
  }
  ProgramRun Info(const std::string& file) { return RunProgram(test::KarvelCliPath(), {"info", file}); }

  // Must stay declared before raw, whose initializer calls drives.Drive. Members are built in this
  // order, and the constructor body, which writes the file, runs after both.
  test::TempDrives drives;
  const fs::path raw = drives.Drive('c') / "raw" / "FILE____001.DZT";
};

TEST_F(ConvertCommandTest, ConvertsBetweenDriveLetterAndNativeNames) {
  // Kept to show at the end that converting leaves the input's bytes alone.
  const std::string before = ReadFileText(raw);
  EXPECT_NE(Info("c:\\raw\\FILE____001.DZT").out.find("note = \"c:\\raw\\FILE____001.DZT: its scans follow an "
                                                       "extended header"),
            std::string::npos);

  const ProgramRun drive = Convert("c:\\raw\\FILE____001.DZT", "c:\\FILE101.DZT");
  EXPECT_EQ(drive.status, 0) << drive.err;
  // A successful conversion reports on the standard error and leaves the standard output empty.
  EXPECT_EQ(drive.out, "");
  EXPECT_EQ(drive.err,
            "converted c:\\raw\\FILE____001.DZT -> c:\\FILE101.DZT: DZT, 32-bit signed, 1 channel, 128 samples, 30 "
            "scans, 1 marks, amplitudes x 2^-4\n");
  const ProgramRun native = Convert(raw.string(), (drives.Root() / "native.dzt").string());
  EXPECT_EQ(native.status, 0) << native.err;
  EXPECT_EQ(ReadFileText(raw), before);

  const ProgramRun info = Info("c:\\FILE101.DZT");
  EXPECT_NE(info.out.find("num_traces = 30\ninput_datatype = -2 ELEM_USHORT\n"), std::string::npos) << info.out;
  // The note that info gave for the raw file must be gone, since the converted scans no longer
  // follow an extended header.
  EXPECT_EQ(info.out.find("note ="), std::string::npos) << info.out;
  // Apart from the date of the change, both outputs are the same file.
  std::string a = ReadFileText(drives.Drive('c') / "FILE101.DZT"), b = ReadFileText(drives.Root() / "native.dzt");
  ASSERT_EQ(a.size(), b.size());
  // Leaves out the first 128 bytes, where the header keeps its date of change. From there on, the
  // way the names were spelled must make no difference.
  EXPECT_EQ(a.substr(128), b.substr(128));
}

TEST_F(ConvertCommandTest, RefusesTheInputAsOutputAndBadArguments) {
  const std::string before = ReadFileText(raw);
  // Two other spellings of the input: a drive-letter name in different case, and the native path.
  // Comparing the names as text would miss both.
  for (const std::string& out : {std::string("c:\\RAW\\file____001.dzt"), raw.string()}) {
    const ProgramRun run = Convert("c:\\raw\\FILE____001.DZT", out);
    EXPECT_EQ(run.status, 1) << out;
    EXPECT_NE(run.err.find("FAILED c:\\raw\\FILE____001.DZT -> " + out + ": " + out +
                           ": the output would replace its input"),
              std::string::npos)
        << run.err;
  }
  // Unchanged bytes show that the refusal came before the output was opened for writing.
  EXPECT_EQ(ReadFileText(raw), before);
  // A missing output name is a usage error, status 2, unlike the status 1 of a conversion that was
  // refused.
  EXPECT_EQ(RunProgram(test::KarvelCliPath(), {"convert", "c:\\raw\\FILE____001.DZT"}).status, 2);
}

TEST_F(ConvertCommandTest, AFileThatIsNoRadarDataLeavesNoOutput) {
  test::WriteFileText(drives.Drive('c') / "notes.txt", std::string(5000, 'x'));
  const ProgramRun run = Convert("c:\\notes.txt", "c:\\OUT.DZT");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("c:\\notes.txt: not a radar data file"), std::string::npos) << run.err;
  // A failed conversion must not leave an empty or partial file under the output's name.
  EXPECT_FALSE(fs::exists(drives.Drive('c') / "OUT.DZT"));
}

// An HD frequency that is no finite decimal number, or too large to round,
// names no antenna: the conversion goes on and the DZT's antenna field
// stays empty.
TEST(ConvertDt1Command, AFrequencyThatIsNoNumberNamesNoAntenna) {
  struct Case {
    const char* frequency;  // the value text of the HD's NOMINAL FREQUENCY line
    const char* antenna;
  };
  // C's strtod would take inf, nan and 0x64 as numbers, the last as 100, so a plain parse is not
  // enough to turn them away.
  for (const Case& c : {Case{"100.000000", "100MHz"}, Case{"inf", ""}, Case{"-inf", ""}, Case{"nan", ""},
                        Case{"0x64", ""}, Case{"1e30", ""}}) {
    // New drives for each case, so a FILE1.DZT from the case before cannot be mistaken for this
    // one's output.
    test::TempDrives drives;
    const fs::path raw = drives.MakeDir("drives/c/raw");
    test::WriteDt1Fixture(raw / "LINE.DT1", {});
    std::string hd = test::HdFileText({});
    const std::string line = "NOMINAL FREQUENCY    = 100.000000";
    // Stops here if the fixture's text changes; replace would otherwise be given npos and throw.
    ASSERT_NE(hd.find(line), std::string::npos);
    hd.replace(hd.find(line), line.size(), std::string("NOMINAL FREQUENCY    = ") + c.frequency);
    test::WriteFileText(raw / "LINE.HD", hd);

    const ProgramRun run = RunProgram(test::KarvelCliPath(), {"convert", "c:\\raw\\LINE.DT1", "c:\\FILE1.DZT"});
    ASSERT_EQ(run.status, 0) << c.frequency << ": " << run.err;
    const std::string dzt = ReadFileText(drives.Drive('c') / "FILE1.DZT");
    ASSERT_GE(dzt.size(), 112u);
    // The antenna field takes bytes 98 to 111, hence the 112 bytes required above. The name ends
    // at the first zero byte, so a field starting with one reads as empty.
    const std::string field = dzt.substr(98, 14);
    EXPECT_EQ(field.substr(0, field.find('\0')), c.antenna) << c.frequency;
  }
}

// The converter the form starts, run directly on command files.
TEST_F(ConvertCommandTest, TheConverterRefusesACommandFileWithAWrongCountAndConvertsNothing) {
  const std::string formex = (fs::path(test::KarvelPath()).parent_path() / "Formex.exe").string();
  // Shared by both command files, so the stated count is the one thing that differs between the
  // refused run and the good one.
  const std::string lists = "input_filelist[] = \r\nc:\\raw\\FILE____001.DZT\r\n\r\noutput_filelist[] = \r\n"
                            "c:\\OUT1.DZT\r\n";
  test::WriteFileText(drives.Drive('c') / "bad.cmd", "batch = 'true'\r\n\r\nnum_input_files = 2\r\n" + lists);
  const ProgramRun bad = RunProgram(formex, {"c:\\bad.cmd"});
  EXPECT_EQ(bad.status, 1);
  const std::string message = "FAILED c:\\bad.cmd: num_input_files is 2, but the lists hold 1 input and 1 output "
                              "names. Nothing was converted.";
  EXPECT_EQ(bad.out, message + "\n");
  // The log holds the same message as the standard output but ends its line with CR LF. Comparing
  // the whole text also shows that nothing else was logged.
  EXPECT_EQ(ReadFileText(drives.Drive('c') / "converter.log"), message + "\r\n");
  EXPECT_FALSE(fs::exists(drives.Drive('c') / "OUT1.DZT"));

  // The counterpart: with the count corrected to 1 the same lists convert, so the refusal above
  // was due to the count.
  test::WriteFileText(drives.Drive('c') / "good.cmd", "batch = 'true'\r\n\r\nnum_input_files = 1\r\n" + lists);
  const ProgramRun good = RunProgram(formex, {"c:\\good.cmd"});
  EXPECT_EQ(good.status, 0) << good.out;
  EXPECT_NE(good.out.find("1 of 1 files converted."), std::string::npos) << good.out;
  EXPECT_TRUE(fs::exists(drives.Drive('c') / "OUT1.DZT"));
  EXPECT_EQ(RunProgram(formex, {}).status, 2);
}

}  // namespace
}  // namespace karvel
