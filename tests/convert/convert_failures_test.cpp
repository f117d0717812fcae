// Inputs the converter must refuse: a clear message naming the fault, a
// failure status, no output file (an existing one untouched), the input
// unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "convert/converted_file.h"
#include "core/convert/convert_batch.h"
#include "core/convert/convert_file.h"
#include "formats/case_name.h"
#include "platform/path.h"
#include "support/mala_writers.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::ReadFileText;

// One refused input: make builds the files on the empty drive, and the conversion of input must
// then end with status and a message containing message_part.
struct BrokenCase {
  const char* name;
  const char* input;  // below drive c
  std::function<void(const fs::path& c)> make;
  ConvertStatus status;
  const char* message_part;
};

// At 16 bits a scan is 32 * 2 = 64 bytes, so the whole file is 1024 + 4 * 64 = 1280 bytes. The cut
// sizes in the rows below are chosen against these numbers.
test::DztFixture SmallDzt(int bits) {
  test::DztFixture f;
  f.bits = bits;
  f.samples = 32;
  f.scans = 4;
  return f;
}

void WriteHdText(const fs::path& path, long traces, long samples) {
  test::HdFixture hd;
  hd.num_traces = traces;
  hd.num_samples = samples;
  const std::string text = test::HdFileText(hd);
  test::WriteBytes(path, Bytes(text.begin(), text.end()));
}

const BrokenCase kBroken[] = {
    {"truncated DZT header", "A.DZT",
     [](const fs::path& c) {
       Bytes bytes = test::DztFileBytes(SmallDzt(16));
       // 600 bytes end inside the 1024-byte header, so the file is not even recognised as a DZT;
       // hence the unknown format status and not a bad layout.
       bytes.resize(600);
       test::WriteBytes(c / "A.DZT", bytes);
     },
     ConvertStatus::kUnknownFormat, "not a radar data file"},
    {"DZT whose extended header runs past the file's end", "A.DZT",
     [](const fs::path& c) {
       Bytes bytes = test::CurrentUnitDzt(SmallDzt(32), 2);
       // 1500 bytes keep the first 1024-byte header whole but end before the samples, which start
       // after 2 * 1024 = 2048 bytes. The format is recognised and the layout is what fails.
       bytes.resize(1500);
       test::WriteBytes(c / "A.DZT", bytes);
     },
     ConvertStatus::kBadLayout, "begin at byte"},
    {"DZT whose rh_data puts the scans inside its headers", "A.DZT",
     [](const fs::path& c) {
       test::DztFixture f = SmallDzt(32);
       f.channels = 2;
       // The 16-bit field at byte 2 says where the scans begin. A value of 1 means 1024 bytes, yet
       // two channels need two headers, 2048 bytes, ahead of the first scan.
       f.edit_header = [](int, Bytes& h) { test::PutU16LE(h, 2, 1); };
       test::WriteBytes(c / "A.DZT", test::CurrentUnitDzt(f, 2));
     },
     ConvertStatus::kBadLayout, "inside the 2 headers"},
    {"DZT whose channels differ in samples per scan", "A.DZT",
     [](const fs::path& c) {
       test::DztFixture f = SmallDzt(16);
       f.channels = 2;
       f.edit_header = [](int channel, Bytes& h) {
         // The field at byte 4 is the samples per scan. Channel 0 keeps its 32 and only channel 1
         // says 64, so the message has to name channel 1.
         if (channel == 1) test::PutU16LE(h, 4, 64);
       };
       test::WriteDztFixture(c / "A.DZT", f);
     },
     ConvertStatus::kBadLayout, "channel 1"},
    {"DZX beside the DZT that is not XML", "A.DZT",
     [](const fs::path& c) {
       test::WriteDztFixture(c / "A.DZT", SmallDzt(16));
       // The closing DZX tag is left out. A marks file that cannot be parsed fails the conversion;
       // it does not count as a file without marks.
       test::WriteFileText(c / "A.DZX", "<DZX><WayPt><scan>3</scan></WayPt>");
     },
     ConvertStatus::kBadMarks, "not valid XML"},
    {"DZX listing a scan that is not a number", "A.DZT",
     [](const fs::path& c) {
       test::WriteDztFixture(c / "A.DZT", SmallDzt(16));
       // The number is followed by a letter, so a reader that stops at the first non-digit would
       // wrongly take it as scan 3. The lower-case extension also shows that the companion is
       // found in another case than the input's.
       test::WriteFileText(c / "A.dzx", "<DZX><WayPt><scan>3x</scan></WayPt></DZX>");
     },
     ConvertStatus::kBadMarks, "\"3x\""},
    {"DZT that ends inside its first scan", "A.DZT",
     [](const fs::path& c) {
       Bytes bytes = test::DztFileBytes(SmallDzt(16));
       // 40 of the 64 bytes of the first scan remain. A cut-off last scan is normally dropped, but
       // here nothing would be left to convert.
       bytes.resize(1024 + 40);
       test::WriteBytes(c / "A.DZT", bytes);
     },
     ConvertStatus::kBadLayout, "no whole scan of 64 bytes"},
    {"SEG-Y with format code 4", "L.SGY",
     [](const fs::path& c) {
       test::SegyFixture f;
       f.format = 4;
       test::WriteSegyFixture(c / "L.SGY", f);
     },
     ConvertStatus::kUnknownFormat, "format code 4"},
    {"big-endian SEG-Y with format code 8", "L.SGY",
     [](const fs::path& c) {
       test::SegyFixture f;
       f.format = 8;
       // The byte order must be settled before the code is read: 8 stored big-endian reads as 2048
       // the other way round, and the message has to say 8.
       f.big_endian = true;
       test::WriteSegyFixture(c / "L.SGY", f);
     },
     ConvertStatus::kUnknownFormat, "format code 8"},
    {"SEG-Y reel header without a whole trace", "L.SGY",
     [](const fs::path& c) {
       test::SegyFixture f;
       f.traces = 0;
       test::WriteSegyFixture(c / "L.SGY", f);
     },
     ConvertStatus::kBadLayout, "no whole trace"},
    {"DT1 whose HD gives more traces than the file holds", "LINE.DT1",
     [](const fs::path& c) {
       test::WriteDt1Fixture(c / "LINE.DT1", {});
       // The data file is sound by itself; the fault lies only in the HD, whose 11 traces are more
       // than the data file holds.
       WriteHdText(c / "LINE.HD", 11, 256);
     },
     ConvertStatus::kBadLayout, "gives 11 traces"},
    {"DT1 without its HD", "LINE.DT1", [](const fs::path& c) { test::WriteDt1Fixture(c / "LINE.DT1", {}); },
     ConvertStatus::kUnknownFormat, "not a radar data file"},
    {"missing input", "NONE.DZT", [](const fs::path&) {}, ConvertStatus::kCannotOpen, "cannot be opened"},
    {"RD3 without its .rad", "L.RD3", [](const fs::path& c) { test::WriteBytes(c / "L.RD3", Bytes(4096, 0)); },
     ConvertStatus::kBadLayout, "needs its .rad header beside it"},
    {".rad without SAMPLES", "L.rd3",
     [](const fs::path& c) {
       test::WriteMalaLine(c / "L", {});
       // This header text has a LAST TRACE but no SAMPLES line. Without the samples per trace the
       // data cannot be divided into traces, so there is no value to fall back on.
       test::WriteFileText(c / "L.rad", "FREQUENCY:1000\r\nLAST TRACE:12\r\n");
     },
     ConvertStatus::kBadLayout, "L.rad: no SAMPLES line"},
    {".rad whose SAMPLES is no number", "L.rd7",
     [](const fs::path& c) {
       test::MalaFixture f;
       // Four-byte samples go with the rd7 extension of this row's input, so the unreadable
       // SAMPLES value is the one fault left.
       f.sample_bytes = 4;
       test::WriteMalaLine(c / "L", f);
       test::WriteFileText(c / "L.rad", "SAMPLES:sixty-four\r\n");
     },
     ConvertStatus::kBadLayout, "line 1: SAMPLES is \"sixty-four\""},
    {".rad declaring traces the RD3 lacks by more than one", "L.rd3",
     [](const fs::path& c) {
       test::MalaFixture f;
       // The line holds 12 traces, as the last row's message shows, so 20 is 8 too many and well
       // past the difference of one that the row's name sets apart.
       f.last_trace = 20;
       test::WriteMalaLine(c / "L", f);
     },
     ConvertStatus::kBadLayout, "declares 20 traces"},
    {".cor with a trace beyond the line", "L.rd3",
     [](const fs::path& c) {
       test::WriteMalaLine(c / "L", {});
       // Trace 1 is a valid position and 13 is the first number past the 12 traces, so this tests
       // the exact upper limit.
       test::WriteFileText(c / "L.cor", test::CorText({{1, 59, 18, 0}, {13, 59, 18, 0}}));
     },
     ConvertStatus::kBadMarks, "L.cor: a position is given for trace 13, but the line holds 12 traces"},
};

class ConvertBrokenTest : public testing::TestWithParam<BrokenCase> {
 protected:
  test::TempDrives drives_;
};

// Builds the row's files, tries the conversion once to a new name and once over an existing file,
// then checks that the drive holds neither a new output nor a changed old file.
TEST_P(ConvertBrokenTest, FailsClearlyAndWritesNothing) {
  const BrokenCase& c = GetParam();
  const fs::path drive = drives_.Drive('c');
  c.make(drive);
  const std::string input = std::string("c:\\") + c.input;
  // Read after make has run and before the first conversion, so that the comparison at the end
  // shows whether either attempt wrote to the input.
  const std::string before = ReadFileText(ResolvePath(input));
  test::WriteFileText(drive / "OLD.DZT", "an earlier output");

  for (const char* out : {"c:\\NEW.DZT", "c:\\OLD.DZT"}) {
    const ConvertResult result = ConvertGprFile(input, out);
    EXPECT_EQ(result.status, c.status) << result.message;
    EXPECT_NE(result.message.find(c.message_part), std::string::npos) << result.message;
    // When many files are converted in one run, a message without the file's name would not tell
    // the user which one failed.
    EXPECT_NE(result.message.find(input), std::string::npos) << "names the file: " << result.message;
  }
  EXPECT_FALSE(fs::exists(drive / "NEW.DZT"));
  EXPECT_EQ(ReadFileText(drive / "OLD.DZT"), "an earlier output");
  EXPECT_EQ(ReadFileText(ResolvePath(input)), before);
  for (const auto& entry : fs::directory_iterator(drive)) {
    const std::string name = entry.path().filename().string();
    // Catches a temporary file left under the output's name with something appended. The dot after
    // OLD.DZT is needed because OLD.DZT itself is meant to be there.
    EXPECT_FALSE(name.starts_with("NEW.DZT") || name.starts_with("OLD.DZT.")) << "partial output " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, ConvertBrokenTest, testing::ValuesIn(kBroken), test::RowName());

TEST(ConvertCutShort, APartialLastScanIsDroppedAndSaid) {
  test::TempDrives drives;
  Bytes bytes = test::DztFileBytes(SmallDzt(16));
  // Ten bytes after the fourth scan are less than the 64 of a whole one: the file grows from 1280
  // to 1290 bytes and still yields 4 traces.
  bytes.resize(bytes.size() + 10, 0);
  test::WriteBytes(drives.Drive('c') / "A.DZT", bytes);
  ConversionReport report;
  const ConvertResult result = ConvertGprFile("c:\\A.DZT", "c:\\B.DZT", &report);
  ASSERT_TRUE(result.ok()) << result.message;
  EXPECT_EQ(report.traces, 4);
  EXPECT_NE(ConversionLine("c:\\A.DZT", "c:\\B.DZT", result, report)
                .find(" scans, 0 marks, amplitudes kept (the last 10 bytes, a scan cut short, were dropped)"),
            std::string::npos)
      << ConversionLine("c:\\A.DZT", "c:\\B.DZT", result, report);
  // A whole file says nothing of the kind.
  test::WriteBytes(drives.Drive('c') / "A.DZT", test::DztFileBytes(SmallDzt(16)));
  // The same report object is passed again on purpose: the count of dropped bytes from the first
  // run must not survive into the second.
  ASSERT_TRUE(ConvertGprFile("c:\\A.DZT", "c:\\B.DZT", &report).ok());
  EXPECT_EQ(ConversionLine("c:\\A.DZT", "c:\\B.DZT", {}, report).find("cut short"), std::string::npos);
}

// A file cut short after it was examined (another program still writing
// or trimming it) is read as far as it goes: the conversion fails as a read
// failure, writes nothing and leaves an older output as it was, whether the
// input is held whole or read in pieces, scaled or kept.
TEST(ConvertCutShort, AFileCutShortWhileItIsConvertedFailsAndWritesNothing) {
  // The size decides which way the file is read: 64 * 40 * 4 bytes is about 10 KB, while both
  // larger rows come to 1024 * 4200 * 4 = 2048 * 4200 * 2 = 17,203,200 bytes of samples.
  struct Cut {
    const char* name;
    int bits, samples, scans;
  };
  const Cut cuts[] = {
      {"32-bit, read whole", 32, 64, 40},
      {"32-bit, read in pieces", 32, 1024, 4200},  // 17.2 MB, beyond what is held whole
      {"16-bit kept, read in pieces", 16, 2048, 4200},
  };
  for (const Cut& cut : cuts) {
    // One byte short is the hardest loss to notice, as only the very last read comes back
    // incomplete; half gone fails much earlier.
    for (const bool oneByte : {false, true}) {
      SCOPED_TRACE(std::string(cut.name) + (oneByte ? ", one byte short" : ", half gone"));
      test::TempDrives drives;
      const fs::path c = drives.Drive('c');
      test::DztFixture f;
      f.bits = cut.bits;
      f.samples = cut.samples;
      f.scans = cut.scans;
      test::WriteDztFixture(c / "A.DZT", f);
      test::WriteFileText(c / "OLD.DZT", "an earlier output");
      GprSource opened;
      // The source must be opened before the file is cut, so that it carries the layout of the
      // full file.
      ASSERT_TRUE(OpenGprSource("c:\\A.DZT", opened).ok());
      const uintmax_t size = fs::file_size(c / "A.DZT");
      fs::resize_file(c / "A.DZT", oneByte ? size - 1 : size / 2);
      for (const char* out : {"c:\\NEW.DZT", "c:\\OLD.DZT"}) {
        // Passing the opened source is what makes this a read failure. A call without it would
        // examine the shortened file afresh and could take the missing byte for a last scan cut
        // short, which is dropped and reported as a success.
        const ConvertResult result = ConvertGprFile("c:\\A.DZT", out, nullptr, nullptr, &opened);
        EXPECT_EQ(result.status, ConvertStatus::kCannotOpen) << result.message;
        EXPECT_NE(result.message.find("could not be read to its end"), std::string::npos) << result.message;
      }
      EXPECT_FALSE(fs::exists(c / "NEW.DZT"));
      EXPECT_EQ(ReadFileText(c / "OLD.DZT"), "an earlier output");
    }
  }
}

TEST(ConvertSameFile, TheInputUnderAnySpellingIsRefusedAndLeftUntouched) {
  test::TempDrives drives;
  test::WriteDztFixture(drives.Drive('c') / "DATA/LINE.DZT", SmallDzt(32));
  const std::string before = ReadFileText(drives.Drive('c') / "DATA/LINE.DZT");
  // The spellings differ in letter case, in slash direction, in dot segments and in being the
  // host's own path, so comparing the two names as text would not catch them. Each is a
  // std::string because a braced list in a range-for needs a single element type.
  for (const std::string& out : {std::string("c:\\DATA\\LINE.DZT"), std::string("C:/data/line.dzt"),
                                 std::string("c:\\DATA\\..\\DATA\\.\\Line.Dzt"),
                                 (drives.Drive('c') / "DATA/LINE.DZT").string()}) {
    const ConvertResult result = ConvertGprFile("c:\\DATA\\LINE.DZT", out);
    EXPECT_EQ(result.status, ConvertStatus::kSameFile) << out << ": " << result.message;
  }
  EXPECT_EQ(ReadFileText(drives.Drive('c') / "DATA/LINE.DZT"), before);
}

// A companion file beside the input, in any case, and the input under a
// link are refused too, by both entry points, and a context kept from
// earlier files refuses them as a fresh call does.
TEST(ConvertSameFile, CompanionFilesAndLinksToTheInputAreRefused) {
  test::TempDrives drives;
  const fs::path data = drives.Drive('c') / "DATA";
  test::WriteDztFixture(data / "LINE.DZT", SmallDzt(32));
  test::WriteFileText(data / "line.gps", "the track");
  fs::create_symlink(data / "LINE.DZT", drives.Drive('c') / "LINK.DZT");
  // A hard link is a second name of equal standing, with no path leading back to LINE.DZT. Only
  // the identity of the file on disk gives it away, while a symbolic link can be resolved by its
  // path.
  fs::create_hard_link(data / "LINE.DZT", drives.Drive('c') / "HARD.DZT");
  const std::string dzt = ReadFileText(data / "LINE.DZT");
  ConvertContext kept(1);
  // Gives the kept context a successful conversion of LINE.DZT first, so the refusals below run
  // with whatever it holds from earlier files.
  ASSERT_TRUE(ConvertGprFile("c:\\DATA\\LINE.DZT", "c:\\FIRST.DZT", nullptr, &kept).ok());
  test::WriteDztFixture(drives.Drive('c') / "ROOT.DZT", SmallDzt(16));
  // An .hd file beside a DZT is protected as well, although the DZT carries its own header.
  test::WriteFileText(drives.Drive('c') / "root.hd", "its header");
  // A name with the drive and no folder keeps its companions beside it.
  EXPECT_EQ(ConvertGprFile("c:ROOT.DZT", "c:\\ROOT.HD", nullptr, &kept).status, ConvertStatus::kSameFile);
  EXPECT_EQ(ReadFileText(drives.Drive('c') / "root.hd"), "its header");
  // In turn the track file in another letter case, the symbolic link and the hard link. Each is
  // tried with a fresh call, with the kept context and through the channel entry point.
  for (const char* out : {"c:\\DATA\\LINE.GPS", "c:\\LINK.DZT", "c:\\HARD.DZT"}) {
    EXPECT_EQ(ConvertGprFile("c:\\DATA\\LINE.DZT", out).status, ConvertStatus::kSameFile) << out;
    EXPECT_EQ(ConvertGprFile("c:\\DATA\\LINE.DZT", out, nullptr, &kept).status, ConvertStatus::kSameFile) << out;
    EXPECT_EQ(ConvertGprChannels("c:\\DATA\\LINE.DZT", {{1, out}}, nullptr, &kept).status, ConvertStatus::kSameFile)
        << out;
  }
  // Writing through either link would have changed this content, so the comparison covers LINK.DZT
  // and HARD.DZT too.
  EXPECT_EQ(ReadFileText(data / "LINE.DZT"), dzt);
  EXPECT_EQ(ReadFileText(data / "line.gps"), "the track");
}

}  // namespace
}  // namespace karvel
