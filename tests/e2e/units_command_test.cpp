// More radar units through the real karvel-cli: array DZT files converted
// channel by channel, a MALA line converted and positioned, and `info` on
// every kind of file a field folder holds.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/gpr_writers.h"
#include "support/mala_writers.h"
#include "support/run_program.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::ProgramRun;
using test::ReadFileText;

ProgramRun Cli(const std::vector<std::string>& args) { return test::RunProgram(test::KarvelCliPath(), args); }

Bytes FileBytes(const fs::path& path) {
  const std::string text = ReadFileText(path);
  return Bytes(text.begin(), text.end());
}

// One converted channel is 1024 + 6 * 16 * 2 = 1216 bytes. The texts expected below spell out 16
// samples and 6 scans, so change them together.
constexpr int kSamples = 16, kScans = 6;

// A SIR-4000 array file: 3 channels of 32-bit signed samples after an
// extended header, channel c's echo (c + 1) * 8192 times a small pattern,
// a mark flagged at scan 2 and a way point at scan 4 in the DZX.
void WriteArrayFile(const fs::path& path, int scans = kScans) {
  test::DztFixture f;
  f.channels = 3;
  f.bits = 32;
  f.samples = kSamples;
  f.scans = scans;
  f.sample = [](int scan, int channel, int s) -> uint32_t {
    if (s == 0) return static_cast<uint32_t>(scan);
    // Only the first channel's word carries the mark bit, yet the conversion is expected to show
    // the mark in each channel's own output.
    if (s == 1) return scan == 2 && channel == 0 ? 0xE8000000u : 0xE0000000u;
    // The pattern runs from -2 to 2, so channel index 2 peaks at 2 * 8192 * 3 = 49152, more than a
    // signed 16-bit sample can hold (32767). This is why the first test expects amplitudes x 2^-1.
    // The cast keeps the two's complement bits of a negative echo.
    return static_cast<uint32_t>(((s + scan) % 5 - 2) * 8192 * (channel + 1));
  };
  f.edit_header = [](int channel, Bytes& h) { h[98 + 3] = static_cast<uint8_t>('A' + channel); };
  test::WriteBytes(path, test::CurrentUnitDzt(f, 4));
  fs::path dzx = path;
  // The way point is the second mark and is kept outside the DZT: a conversion that looked at the
  // samples alone would count one mark, not two.
  test::WriteFileText(dzx.replace_extension(".DZX"),
                      "<?xml version=\"1.0\"?><DZX><File><Profile><WayPt><scan>4</scan></WayPt></Profile></File></DZX>");
}

// Sample (scan, s) of a single-channel 16-bit output.
uint16_t OutputSample(const Bytes& file, int scan, int s) {
  // Scan 2, sample 1 lies at 1024 + (2 * 16 + 1) * 2 = 1090. No bounds are checked here, so check
  // the file's size before calling.
  return test::GetU16LE(file, 1024 + (static_cast<size_t>(scan) * kSamples + static_cast<size_t>(s)) * 2);
}

class UnitsCommandTest : public testing::Test {
 protected:
  UnitsCommandTest() {
    WriteArrayFile(c / "FIELD" / "Array01.DZT");
    fs::create_directories(c / "WORK");
  }
  test::TempDrives drives;
  // Has to stay below drives: members are initialised in the order of their declaration, and this
  // one calls drives.Drive.
  const fs::path c = drives.Drive('c');
};

TEST_F(UnitsCommandTest, AllChannelsBecomeOneFileEachWithTheirSignalsAndMarks) {
  const ProgramRun run = Cli({"convert", "c:\\FIELD\\Array01.DZT", "c:\\WORK", "--all-channels"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("converted c:\\FIELD\\Array01.DZT channel 3 -> c:\\WORK\\Array01_ch3.DZT: DZT, 32-bit signed, "
                         "1 channel, 16 samples, 6 scans, 2 marks, amplitudes x 2^-1"),
            std::string::npos)
      << run.err;
  // Largest echo 2 * 8192 * 3 = 49152: halved for every channel.
  for (int channel = 0; channel < 3; ++channel) {
    const fs::path out = c / "WORK" / ("Array01_ch" + std::to_string(channel + 1) + ".DZT");
    const Bytes file = FileBytes(out);
    // The exact size shows that the extended header is gone and that samples shrank from 4 bytes
    // to 2. It is an ASSERT because the loops below index up to the file's end.
    ASSERT_EQ(file.size(), 1024u + kScans * kSamples * 2) << out;
    EXPECT_EQ(test::GetU16LE(file, 52), 1) << "rh_nchan";
    EXPECT_EQ(file[98 + 3], 'A' + channel) << "the channel's own antenna name";
    for (int scan = 0; scan < kScans; ++scan) {
      EXPECT_EQ(OutputSample(file, scan, 1), scan == 2 || scan == 4 ? 0xE800 : 0xE000) << scan;
      // Output samples are unsigned around 32768, and halving 8192 gives the 4096. For channel
      // index 2, scan 1, sample 3 the pattern is (3 + 1) % 5 - 2 = 2, so the sample is 32768 + 2 *
      // 4096 * 3 = 57344.
      for (int s = 2; s < kSamples; ++s)
        ASSERT_EQ(OutputSample(file, scan, s), 32768 + ((s + scan) % 5 - 2) * 4096 * (channel + 1));
    }
  }
  const ProgramRun info = Cli({"info", "c:\\WORK\\Array01_ch2.DZT"});
  EXPECT_EQ(info.status, 0);
  EXPECT_NE(info.out.find("slice_engine = \"the slice engine reads this file as the figures above say\""),
            std::string::npos)
      << info.out;

  // One channel alone is the same file.
  const ProgramRun one = Cli({"convert", "c:\\FIELD\\Array01.DZT", "c:\\WORK\\TWO.DZT", "--channel", "2"});
  ASSERT_EQ(one.status, 0) << one.err;
  const Bytes two = FileBytes(c / "WORK" / "TWO.DZT"), ch2 = FileBytes(c / "WORK" / "Array01_ch2.DZT");
  // The comparison starts at the data, after 1024 bytes, so the headers are free to differ.
  EXPECT_EQ(Bytes(two.begin() + 1024, two.end()), Bytes(ch2.begin() + 1024, ch2.end()));
}

// Status 2 stands for a command line that cannot be read, 1 for a well-formed command that the
// file or folder cannot satisfy. Channel 0 therefore gives 1, like channel 4: it parses as a
// number and is refused as a channel the file lacks, while "two" gives 2.
TEST_F(UnitsCommandTest, WrongChannelsAndArgumentsWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{"convert", "c:\\FIELD\\Array01.DZT", "c:\\WORK\\X.DZT", "--channel", "4"}, 1,
       "c:\\FIELD\\Array01.DZT: there is no channel 4; the file holds channels 1 to 3."},
      {{"convert", "c:\\FIELD\\Array01.DZT", "c:\\WORK\\X.DZT", "--channel", "0"}, 1, "there is no channel 0"},
      {{"convert", "c:\\FIELD\\Array01.DZT", "c:\\WORK\\X.DZT", "--channel", "two"}, 2, "not \"two\""},
      {{"convert", "c:\\FIELD\\Array01.DZT", "c:\\WORK\\X.DZT", "--channel"}, 2, "usage: karvel-cli convert"},
      {{"convert", "c:\\FIELD\\Array01.DZT", "c:\\WORK", "--all-channels", "--channel", "1"}, 2, "usage:"},
      {{"convert", "c:\\FIELD\\Array01.DZT", "c:\\WORK\\NONE", "--all-channels"}, 1, "c:\\WORK\\NONE is not a folder"},
  };
  for (const Case& test_case : cases) {
    const ProgramRun run = Cli(test_case.args);
    EXPECT_EQ(run.status, test_case.status) << ::testing::PrintToString(test_case.args);
    EXPECT_NE(run.err.find(test_case.message), std::string::npos) << run.err;
  }
  EXPECT_TRUE(fs::is_empty(c / "WORK"));
}

TEST_F(UnitsCommandTest, AMalaLineIsConvertedAndPositionedFromItsCor) {
  test::MalaFixture f;
  f.traces = 30;
  test::WriteMalaLine(c / "FIELD" / "DAT_0007", f);
  std::vector<test::CorFix> fixes;
  // k counts traces from 0 and the .cor from 1, hence k + 1: six fixes at traces 1, 6, 11, 16, 21
  // and 26, each 5e-5 degrees or about 5.6 m further north.
  for (int k = 0; k < 30; k += 5) fixes.push_back({k + 1, 59.0 + 1e-5 * k, 18.0, 20.0});
  test::WriteFileText(c / "FIELD" / "DAT_0007.cor", test::CorText(fixes));

  const ProgramRun convert = Cli({"convert", "c:\\FIELD\\DAT_0007.rd3", "c:\\WORK\\FILE1.DZT"});
  ASSERT_EQ(convert.status, 0) << convert.err;
  EXPECT_NE(convert.err.find("MALA RD3, 16-bit signed, 1 channel, 64 samples, 30 scans"), std::string::npos);
  // nav is given only the folder and the numbers 1 and 1, so the positions must stand beside
  // FILE1.DZT under its name before nav runs.
  fs::copy_file(c / "FIELD" / "DAT_0007.cor", c / "WORK" / "FILE1.COR");
  const ProgramRun nav = Cli({"nav", "--from", "cor", "c:\\WORK\\", "1", "1"});
  ASSERT_EQ(nav.status, 0) << nav.err << nav.out;
  // The mark file opens with the count, 6, then lists traces counted from 0: the fix at trace 1
  // becomes 0 and the one at trace 26 becomes 25.
  EXPECT_EQ(ReadFileText(c / "WORK" / "FILE1.MRK"), "6\n0\n5\n10\n15\n20\n25\n");
  EXPECT_TRUE(fs::exists(c / "WORK" / "FILE1.XYZ"));

  // A .cor naming a trace the line does not hold stops the conversion.
  test::WriteFileText(c / "FIELD" / "DAT_0007.cor", test::CorText({{1, 59, 18, 0}, {31, 59, 18, 0}}));
  const ProgramRun bad = Cli({"convert", "c:\\FIELD\\DAT_0007.rd3", "c:\\WORK\\FILE2.DZT"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("DAT_0007.cor: a position is given for trace 31, but the line holds 30 traces."),
            std::string::npos)
      << bad.err;
  EXPECT_FALSE(fs::exists(c / "WORK" / "FILE2.DZT"));
}

// The first point of an XYZ file ("count" line, then "x y z" rows).
std::pair<double, double> FirstPoint(const fs::path& xyz) {
  std::istringstream in(ReadFileText(xyz));
  int count = 0;
  double x = 0, y = 0;
  in >> count >> x >> y;
  // EXPECT, since ASSERT returns without a value and does not compile in a function that returns a
  // pair. A bad file is reported and the test goes on.
  EXPECT_GT(count, 1) << xyz;
  return {x, y};
}

// Two passes of an array antenna, 2 m apart, walked along +x with a table
// of positions each (a fix every 20 traces, 1 m apart).
class ImportArrayTest : public testing::Test {
 protected:
  ImportArrayTest() {
    // Pass 1 runs along y = 50 and pass 2 along y = 52, both from x = 100 to 109 over traces 0 to
    // 180. WORK must not be created here, because the refusal test checks that it does not exist
    // afterwards.
    for (int line = 0; line < 2; ++line) {
      const std::string stem = "Array0" + std::to_string(line + 1);
      WriteArrayFile(c / "FIELD" / (stem + ".DZT"), 200);
      std::string table = "trace,x,y\n";
      for (int k = 0; k <= 9; ++k)
        table += std::to_string(20 * k) + "," + std::to_string(100 + k) + "," + std::to_string(50 + 2 * line) + "\n";
      test::WriteFileText(c / "FIELD" / (stem + ".csv"), table);
    }
  }
  ProgramRun Import(std::vector<std::string> options) {
    std::vector<std::string> args = {"import", (c / "FIELD").string(), (c / "WORK").string()};
    args.insert(args.end(), options.begin(), options.end());
    return Cli(args);
  }
  test::TempDrives drives;
  const fs::path c = drives.Drive('c');
};

// Files are numbered through the channels of one pass before the next: FILEn holds pass (n - 1) /
// 3 + 1 and channel (n - 1) % 3 + 1, so FILE6 is channel 3 of pass 2.
TEST_F(ImportArrayTest, EachChannelBecomesAProfileOffsetAcrossTheLine) {
  const ProgramRun run = Import({"--channel-offsets", "-0.5,0,0.5", "--slices", "4"});
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("Profiles:  6"), std::string::npos) << run.out;
  const fs::path work = c / "WORK";
  for (int n = 1; n <= 6; ++n) EXPECT_TRUE(fs::exists(work / ("FILE" + std::to_string(n) + ".DZT"))) << n;
  EXPECT_FALSE(fs::exists(work / "FILE7.DZT"));
  const std::string record = ReadFileText(work / "import.csv");
  EXPECT_NE(record.find("\n2," + (c / "FIELD" / "Array01.DZT").string() + " channel 2,DZT,16,200,"), std::string::npos)
      << record;
  EXPECT_NE(record.find("\n6," + (c / "FIELD" / "Array02.DZT").string() + " channel 3,"), std::string::npos) << record;

  // FILE2 holds channel 2 of the first pass, as converting it alone gives.
  ASSERT_EQ(Cli({"convert", (c / "FIELD" / "Array01.DZT").string(), (c / "CH2.DZT").string(), "--channel", "2"}).status, 0);
  const Bytes imported = FileBytes(work / "FILE2.DZT"), alone = FileBytes(c / "CH2.DZT");
  EXPECT_EQ(Bytes(imported.begin() + 1024, imported.end()), Bytes(alone.begin() + 1024, alone.end()));

  // The channels lie 0.5 m apart across the line, the passes 2 m apart.
  const auto distance = [&](int a, int b) {
    const auto [ax, ay] = FirstPoint(work / ("FILE" + std::to_string(a) + ".XYZ"));
    const auto [bx, by] = FirstPoint(work / ("FILE" + std::to_string(b) + ".XYZ"));
    return std::hypot(ax - bx, ay - by);
  };
  // In the table's coordinates the offsets -0.5, 0 and 0.5 put FILE1 to FILE3 at y = 50.5, 50 and
  // 49.5, and FILE4 to FILE6 at 52.5, 52 and 51.5. These first three distances would be the same
  // with left and right swapped.
  EXPECT_NEAR(distance(1, 2), 0.5, 0.01);
  EXPECT_NEAR(distance(1, 3), 1.0, 0.01);
  EXPECT_NEAR(distance(1, 4), 2.0, 0.01);
  // Walking east, positive offsets lie to the right (south): pass 2, 2 m
  // north, has its right channel 1 m from pass 1's left one.
  EXPECT_NEAR(distance(1, 6), 1.0, 0.01);
  // From 49.5 to 52.5 is 3 m. With the sides swapped it would be 50.5 to 51.5, or 1 m, so this
  // check and the one above pin down the sign of the offsets.
  EXPECT_NEAR(distance(3, 4), 3.0, 0.01);
}

// import refuses unusable input with status 3, where convert uses 1; an option that cannot be
// parsed gives 2 in both.
TEST_F(ImportArrayTest, AnArrayFileWithoutItsOffsetsIsRefused) {
  const struct {
    std::vector<std::string> options;
    int status;
    std::string message;
  } cases[] = {
      {{}, 3, (c / "FIELD" / "Array01.DZT").string() + ": an array file of 3 channels, which without their offsets "
                                                        "across the line would all land on one line"},
      {{"--channel-offsets", "-0.5,0.5"}, 3, "Array01.DZT holds 3 channels, but --channel-offsets gives 2 offsets"},
      {{"--channel-offsets", "a,b,c"}, 2, "--channel-offsets takes metres separated by commas"},
  };
  for (const auto& refused : cases) {
    const ProgramRun run = Import(refused.options);
    EXPECT_EQ(run.status, refused.status) << ::testing::PrintToString(refused.options);
    EXPECT_NE(run.err.find(refused.message), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(c / "WORK"));
  }
}

TEST(ImportMala, AMalaLineIsPlacedByItsCor) {
  test::TempDrives drives;
  const fs::path field = drives.Drive('c') / "FIELD";
  for (int line = 0; line < 2; ++line) {
    test::MalaFixture f;
    f.traces = 120;
    const std::string stem = "DAT_000" + std::to_string(line + 1);
    test::WriteMalaLine(field / stem, f);
    // At 59 degrees north a degree of longitude is about half as long as one of latitude: 3.5e-5 *
    // 111320 m * cos 59 = 2.0 m between the lines.
    std::vector<test::CorFix> fixes;
    // 1e-5 degrees of latitude (1.11 m) every 20 traces, the lines about 2 m apart.
    for (int k = 0; k < 6; ++k) fixes.push_back({1 + 20 * k, 59.0 + 1e-5 * k, 18.0 + 3.5e-5 * line, 20.0});
    test::WriteFileText(field / (stem + ".cor"), test::CorText(fixes));
  }
  const ProgramRun run = Cli({"import", field.string(), (drives.Drive('c') / "WORK").string()});
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  // EPSG:32634 is UTM zone 34 north. Longitude 18 is that zone's western edge, (18 + 180) / 6 + 1
  // = 34, so a fixture moved west would fall in zone 33 and change this text.
  EXPECT_NE(run.out.find("Positions: COR 2; EPSG:32634"), std::string::npos) << run.out;
  const std::string record = ReadFileText(drives.Drive('c') / "WORK" / "import.csv");
  EXPECT_NE(record.find(",RD3,64,120,32,0,COR DAT_0001.cor,101\n"), std::string::npos) << record;
}

// `info` on each kind of file a field folder holds.
struct InfoCase {
  const char* name;
  const char* file;  // below c:\FIELD
  // Runs after the fixture's constructor, which has already written Array01.DZT and its DZX; the
  // array row therefore has nothing left to make.
  std::function<void(const fs::path& field)> make;
  int status;
  std::vector<std::string> said;  // parts of the output, in order
};

std::string HdText() {
  test::HdFixture hd;
  hd.num_traces = 391;
  hd.total_time_ns = 400;
  return test::HdFileText(hd);
}

// Recognising a file is not enough for status 0: only the first two rows, both readable profiles,
// have it, while mark, position and header files are named by kind and still exit with 1. In the
// array row listed_marks covers just the DZX way point, not the mark flagged in the samples, which
// convert's count of 2 includes.
const InfoCase kInfoCases[] = {
    {"array DZT of a current unit", "Array01.DZT", [](const fs::path&) {}, 0,
     {"num_traces = ", "data_start = 4096", "sample_layout = \"16 samples of 4 bytes a trace, 3 channels one after another "
      "in every scan\"", "scans = 6", "channels = 3", "channel 3 = antenna \"300C\" samples 16",
      "read_with = \"c:\\FIELD\\Array01.DZX\"", "listed_marks = 1 scans 4",
      "slice_engine = \"the slice engine would read this file by the SIR-2000 rules (the figures above), which do not "
      "fit it: convert it first (karvel-cli convert)\""}},
    {"MALA RD3 with its .rad", "DAT_0001.RD3",
     [](const fs::path& field) { test::WriteMalaLine(field / "DAT_0001", {}); }, 0,
     {"converter = \"MALA RD3, 16-bit signed\"", "scans = 12", "channel 1 = antenna \"500 MHz shielded\" samples 64 "
      "range_ns 32", "read_with = \"c:\\FIELD\\DAT_0001.rad\"",
      "slice_engine = \"the slice engine cannot read this file: convert it first (karvel-cli convert)\""}},
    {"MALA RD3 without its .rad", "LONE.RD3",
     [](const fs::path& field) { test::WriteBytes(field / "LONE.RD3", Bytes(4096, 1)); }, 1,
     {"verdict = \"c:\\FIELD\\LONE.RD3: not a radar profile Karvel reads: c:\\FIELD\\LONE.RD3: a MALA data file needs "
      "its .rad header beside it"}},
    {"S&S HD info file", "LINE1.HD", [](const fs::path& field) { test::WriteFileText(field / "LINE1.HD", HdText()); },
     1,
     {"kind = \"an S&S HD info file\"", "NUMBER OF TRACES = 391", "TOTAL TIME WINDOW = 400",
      "SURVEY MODE = \"Reflection\"", "verdict = \"c:\\FIELD\\LINE1.HD: not a radar profile Karvel reads (an S&S HD "
      "info file)\""}},
    {"S&S GPS file", "LINE1.GPS",
     [](const fs::path& field) {
       // The DZG row holds this same GGA sentence without the checksum, so the two kinds must be
       // told apart by the line before it or by the file's name.
       test::WriteFileText(field / "LINE1.GPS",
                           "Trace #1 at position 0.0\r\n$GPGGA,1,4820.9,N,12102.7,W,1,07,1.4,2.0,M,,M,,*4F\r\n");
     },
     1, {"kind = \"an S&S GPS position file\"", "not a radar profile Karvel reads"}},
    {"GSSI DZX", "FILE1.DZX",
     [](const fs::path& field) { test::WriteFileText(field / "FILE1.DZX", "<?xml version=\"1.0\"?><DZX></DZX>"); }, 1,
     {"kind = \"a GSSI DZX mark file, XML\""}},
    {"GSSI DZG", "FILE1.DZG",
     [](const fs::path& field) {
       test::WriteFileText(field / "FILE1.DZG", "$GSSIS,0,0\r\n$GPGGA,1,4820.9,N,12102.7,W,1,07,1.4,2.0,M,,M,,\r\n");
     },
     1, {"kind = \"a GSSI DZG position file, NMEA\""}},
    {"MALA .cor", "DAT_0001.cor",
     [](const fs::path& field) { test::WriteFileText(field / "DAT_0001.cor", test::CorText({{1, 59, 18, 0}})); }, 1,
     {"kind = \"a MALA .cor position file\""}},
    {"MALA .rad", "DAT_0001.rad", [](const fs::path& field) { test::WriteMalaLine(field / "DAT_0001", {}); }, 1,
     {"kind = \"a MALA .rad header\""}},
    {"table with a header line", "topo_LINE1.txt",
     [](const fs::path& field) { test::WriteFileText(field / "topo_LINE1.txt", "N,E,Z\n1.0,2.0,3.0\n1.5,2.5,3.5\n"); },
     1, {"kind = \"a table of numbers\""}},
    {"PNG picture", "site.png",
     [](const fs::path& field) { test::WriteBytes(field / "site.png", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}); },
     1, {"kind = \"a picture\""}},
    {"IDS data", "SCAN_01.dt",
     [](const fs::path& field) { test::WriteBytes(field / "SCAN_01.dt", Bytes(8000, 7)); }, 1,
     {"verdict = \"c:\\FIELD\\SCAN_01.dt: not a radar profile Karvel reads (IDS radar data (.dt), which is not "
      "supported)\""}},
    {"bytes of no known kind", "junk.bin",
     [](const fs::path& field) {
       Bytes junk(5000);
       // 37 is odd, so the bytes run through all 256 values before they repeat, starting with 11,
       // 48, 85: no constant run and no readable text.
       for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<uint8_t>(i * 37 + 11);
       test::WriteBytes(field / "junk.bin", junk);
     },
     1, {"verdict = \"c:\\FIELD\\junk.bin: not a radar profile Karvel reads\""}},
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in testing::Test a second
// time beside the one UnitsCommandTest already has.
class InfoKindTest : public UnitsCommandTest, public testing::WithParamInterface<InfoCase> {};

TEST_P(InfoKindTest, SaysWhatTheFileIs) {
  const InfoCase& info_case = GetParam();
  info_case.make(c / "FIELD");
  const std::string name = std::string("c:\\FIELD\\") + info_case.file;
  const ProgramRun run = Cli({"info", name});
  EXPECT_EQ(run.status, info_case.status) << run.out << run.err;
  size_t at = 0;
  for (const std::string& part : info_case.said) {
    const size_t found = run.out.find(part, at);
    // Each search starts where the last match ended, which enforces the order. A miss has to stop
    // the test: npos + part.size() would wrap round to a small start position for the next search.
    ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << part << "\nin:\n" << run.out;
    at = found + part.size();
  }
  // A refusal shows on both streams: the report must not claim "No errors.", and the standard
  // error names the file with the reason.
  if (info_case.status != 0) {
    EXPECT_EQ(run.out.find("No errors."), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(name + ": not a radar profile Karvel reads"), std::string::npos) << run.err;
  }
}

std::string InfoCaseName(const testing::TestParamInfo<InfoCase>& row) {
  std::string name = row.param.name;
  // GoogleTest takes only letters, digits and underscores in these names, and no duplicates: "MALA
  // .cor" becomes "MALA__cor". Rows must still differ after the replacement.
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, InfoKindTest, testing::ValuesIn(kInfoCases), InfoCaseName);

}  // namespace
}  // namespace karvel
