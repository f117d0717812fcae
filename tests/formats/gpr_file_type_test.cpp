/*
 * Checks GetGprFileType, which recognises DZT, DT1 and SEG-Y files and reports their figures. Each
 * table row writes its files into a temporary drive c, calls the function with the path as the
 * program names it, and compares the status and then the figures. Separate tests cover what the
 * table cannot express: null arguments, figures left over from a failed attempt, long paths, the
 * size limit and the texts for codes. A file that fits no type is still examined successfully,
 * with FILE_UNKNOWN as its type.
 */
#include "core/formats/gpr_file_type.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "formats/case_name.h"
#include "support/gpr_writers.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

struct TypeCase {
  const char* name;
  const char* path;                             // as the program names it
  std::function<void(const fs::path& c)> make;  // writes the files below drive c
  int status;
  // Left empty in rows that expect an error, since the comparison stops at the status there.
  GprFileInfo expected;  // all nine figures checked when status is 0...
  // Set for unrecognised files, whose other figures may be left over from an attempt that failed.
  bool only_file_type;   // ...or only file_type
};

// Writes a DZT file of 100 scans. `setup` changes the fixture before it is written; through
// edit_header it can also alter raw header bytes.
void WriteDzt(const fs::path& path, const std::function<void(test::DztFixture&)>& setup = nullptr) {
  test::DztFixture fixture;
  fixture.scans = 100;
  if (setup) setup(fixture);
  test::WriteDztFixture(path, fixture);
}

void WriteHd(const fs::path& path, const std::function<void(test::HdFixture&)>& setup = nullptr) {
  test::HdFixture fixture;
  if (setup) setup(fixture);
  const std::string text = test::HdFileText(fixture);
  test::WriteBytes(path, Bytes(text.begin(), text.end()));
}

void WriteSegy(const fs::path& path, const std::function<void(test::SegyFixture&)>& setup = nullptr) {
  test::SegyFixture fixture;
  if (setup) setup(fixture);
  test::WriteSegyFixture(path, fixture);
}

// Expected figures, in the table's order.
GprFileInfo Info(int32_t header_bytes, int32_t num_hdrs, int32_t trace_hdr_bytes, int32_t num_samples,
                 int32_t num_channels, int32_t num_traces, int32_t input_datatype, int32_t total_time_ns,
                 int32_t file_type) {
  return {header_bytes, num_hdrs, trace_hdr_bytes, num_samples, num_channels,
          num_traces,   input_datatype, total_time_ns, file_type};
}

GprFileInfo Unknown() { return Info(0, 0, 0, 0, 0, 0, 0, 0, FILE_UNKNOWN); }

// The rows can reuse the same paths because each runs on its own drive. Where a DT1 row expects an
// unknown type, the file was turned down as DT1 and did not pass as SEG-Y either.
const TypeCase kTypeCases[] = {
    {"one-channel 16-bit DZT", "c:\\DATA\\FILE1.DZT",
     [](const fs::path& c) { WriteDzt(c / "DATA/FILE1.DZT"); }, 0,
     Info(1024, 1, 0, 512, 1, 100, ELEM_USHORT, 50, FILE_DZT), false},
    {"DZT with 512-byte headers", "c:\\DATA\\FILE1.DZT",
     [](const fs::path& c) { WriteDzt(c / "DATA/FILE1.DZT", [](auto& f) { f.header_bytes = 512; }); }, 0,
     Info(512, 1, 0, 512, 1, 100, ELEM_USHORT, 50, FILE_DZT), false},
    {"DZT with nsamp 500 skips the probe", "c:\\DATA\\FILE1.DZT",
     [](const fs::path& c) {
       // The non-zero byte at 1000 would count against a 1024-byte header if it were probed. With
       // 500 samples it makes no difference, and the type becomes FILE_MOD_DZT.
       WriteDzt(c / "DATA/FILE1.DZT", [](auto& f) {
         f.samples = 500;
         f.edit_header = [](int, Bytes& h) { h[1000] = 9; };
       });
     },
     0, Info(1024, 1, 0, 500, 1, 100, ELEM_USHORT, 50, FILE_MOD_DZT), false},
    {"two-channel 8-bit DZT counts scans per channel", "c:\\DATA\\FILE1.DZT",
     [](const fs::path& c) {
       // One scan of both channels takes 2 x 512 x 1 = 1024 bytes, so the count stays 100 and is
       // not doubled. The range of 99.9 is cut to 99, not rounded.
       WriteDzt(c / "DATA/FILE1.DZT", [](auto& f) {
         f.channels = 2;
         f.bits = 8;
         f.range_ns = 99.9f;
       });
     },
     0, Info(1024, 2, 0, 512, 2, 100, ELEM_UCHAR, 99, FILE_DZT), false},
    {"32-bit DZT with 16 channels", "c:\\DATA\\FILE1.DZT",
     [](const fs::path& c) {
       // Sixteen channels are still accepted, while the row with 17 is not. One scan takes 16 x 64
       // x 4 = 4096 bytes.
       WriteDzt(c / "DATA/FILE1.DZT", [](auto& f) {
         f.channels = 16;
         f.bits = 32;
         f.samples = 64;
         f.scans = 3;
       });
     },
     0, Info(1024, 16, 0, 64, 16, 3, ELEM_ULONG, 50, FILE_DZT), false},
    {"DZT with rh_bits 12 is not recognised", "c:\\DATA\\FILE1.DZT",
     [](const fs::path& c) { WriteDzt(c / "DATA/FILE1.DZT", [](auto& f) { f.bits = 12; f.samples = 256; }); },
     0, Unknown(), true},
    {"DZT with rh_nchan 17 is not recognised", "c:\\DATA\\FILE1.DZT",
     [](const fs::path& c) {
       WriteDzt(c / "DATA/FILE1.DZT",
                [](auto& f) { f.edit_header = [](int, Bytes& h) { test::PutU16LE(h, 52, 17); }; });
     },
     0, Unknown(), true},
    {"DZT with rh_nsamp 0 is not recognised", "c:\\DATA\\FILE1.DZT",
     [](const fs::path& c) {
       WriteDzt(c / "DATA/FILE1.DZT",
                [](auto& f) { f.edit_header = [](int, Bytes& h) { test::PutU16LE(h, 4, 0); }; });
     },
     0, Unknown(), true},
    {"DZT with non-zero bytes where both header sizes end", "c:\\DATA\\FILE1.DZT",
     [](const fs::path& c) {
       // One mark falls near the end of a 512-byte header and the other near the end of a
       // 1024-byte one, so neither size can be settled on.
       WriteDzt(c / "DATA/FILE1.DZT", [](auto& f) { f.edit_header = [](int, Bytes& h) { h[480] = 1; h[1000] = 1; }; });
     },
     0, Unknown(), true},
    {"file shorter than 1024 bytes", "c:\\DATA\\LINE01.DT1",
     [](const fs::path& c) {
       // With a 128-byte trace header and 256 two-byte samples, one trace comes to 640 bytes, less
       // than the 1024 needed. The HD file is written too, so that status 5 comes from the size
       // and not from a missing companion.
       test::Dt1Fixture small;
       small.traces = 1;
       test::WriteDt1Fixture(c / "DATA/LINE01.DT1", small);
       WriteHd(c / "DATA/LINE01.HD");
     },
     5, {}, false},
    {"missing file", "c:\\DATA\\NONE.DZT", [](const fs::path&) {}, 2, {}, false},
    {"DT1 with its HD file", "C:\\DATA\\LINE01.DT1",
     [](const fs::path& c) {
       test::WriteDt1Fixture(c / "DATA/LINE01.DT1", {});
       WriteHd(c / "DATA/LINE01.HD");
     },
     0, Info(0, 0, 128, 256, 1, 10, ELEM_SHORT, 50, FILE_DT1), false},
    {"lower-case dt1 is not tried as DT1", "C:\\DATA\\line01.dt1",
     [](const fs::path& c) {
       // The HD file is present, so the lower-case extension alone keeps this from being taken as
       // DT1.
       test::WriteDt1Fixture(c / "DATA/line01.dt1", {});
       WriteHd(c / "DATA/line01.HD");
     },
     0, Unknown(), true},
    {"info file name is cut at the first dot of the file name, not of a folder", "C:\\GPR.SET\\LINE01.A.DT1",
     [](const fs::path& c) {
       // Three dots compete here. Cutting at the first dot of the file name leads to LINE01.HD
       // with 77 traces; cutting at the folder's dot would lead to GPR.HD, whose 5 traces would
       // give the mistake away.
       test::WriteDt1Fixture(c / "GPR.SET/LINE01.A.DT1", {});
       WriteHd(c / "GPR.SET/LINE01.HD", [](auto& hd) { hd.num_traces = 77; });
       WriteHd(c / "GPR.HD", [](auto& hd) { hd.num_traces = 5; });
     },
     0, Info(0, 0, 128, 256, 1, 77, ELEM_SHORT, 50, FILE_DT1), false},
    {"DT1 from a current unit: samples in float 2, sample bytes in float 5", "C:\\home\\.local\\LINE1.DT1",
     [](const fs::path& c) {
       // The usual trace number check would fail on the 50 at byte 24. The 2 at byte 20, float 5
       // counting from 0, gives the bytes per sample and lets the file through. The folder .local
       // also starts with a dot, which must not cut the path.
       test::Dt1Fixture dt1;
       dt1.edit_trace_header = [](int, Bytes& h) {
         test::PutF32LE(h, 20, 2.0f);
         test::PutF32LE(h, 24, 50.0f);  // the time window, not a trace number
       };
       test::WriteDt1Fixture(c / "home/.local/LINE1.DT1", dt1);
       WriteHd(c / "home/.local/LINE1.HD");
     },
     0, Info(0, 0, 128, 256, 1, 10, ELEM_SHORT, 50, FILE_DT1), false},
    {"DT1 from a current unit whose size is not whole traces goes on to SEG-Y", "C:\\DATA\\LINE01.DT1",
     [](const fs::path& c) {
       // The extra byte leaves a remainder when the size is divided into traces, and this layout
       // is accepted only for whole traces.
       test::Dt1Fixture dt1;
       dt1.edit_trace_header = [](int, Bytes& h) {
         test::PutF32LE(h, 20, 2.0f);
         test::PutF32LE(h, 24, 50.0f);
       };
       Bytes bytes = test::Dt1FileBytes(dt1);
       bytes.push_back(0);
       test::WriteBytes(c / "DATA/LINE01.DT1", bytes);
       WriteHd(c / "DATA/LINE01.HD");
     },
     0, Unknown(), true},
    {"DT1 from a current unit whose float 2 differs from the HD goes on to SEG-Y", "C:\\DATA\\LINE01.DT1",
     [](const fs::path& c) {
       // The HD file says 128 samples, which disagrees with the count in the trace header, so the
       // two files do not belong together.
       test::Dt1Fixture dt1;
       dt1.edit_trace_header = [](int, Bytes& h) {
         test::PutF32LE(h, 20, 2.0f);
         test::PutF32LE(h, 24, 50.0f);
       };
       test::WriteDt1Fixture(c / "DATA/LINE01.DT1", dt1);
       WriteHd(c / "DATA/LINE01.HD", [](auto& hd) { hd.num_samples = 128; });
     },
     0, Unknown(), true},
    {"DT1 without its HD file", "C:\\DATA\\LINE01.DT1",
     [](const fs::path& c) { test::WriteDt1Fixture(c / "DATA/LINE01.DT1", {}); }, 6, {}, false},
    {"HD values without blanks or with decimals", "C:\\DATA\\LINE01.DT1",
     [](const fs::path& c) {
       // The 120 traces are taken from the HD file and not worked out from the size of the DT1
       // file. The window of 50.5 is cut to 50.
       test::WriteDt1Fixture(c / "DATA/LINE01.DT1", {});
       test::WriteTextLines(c / "DATA/LINE01.HD",
                            {"NUMBER OF TRACES=120", "NUMBER OF PTS/TRC\t= 256", "TOTAL TIME WINDOW     = 50.5"});
     },
     0, Info(0, 0, 128, 256, 1, 120, ELEM_SHORT, 50, FILE_DT1), false},
    {"HD keywords are exact and the later line wins", "C:\\DATA\\LINE01.DT1",
     [](const fs::path& c) {
       // Of the trace lines, 7 wins: it comes after 6, while the lower-case line and TRACESX do
       // not match the keyword. A value that is no number gives 0, and so does a keyword without
       // "=".
       test::WriteDt1Fixture(c / "DATA/LINE01.DT1", {});
       test::WriteTextLines(c / "DATA/LINE01.HD",
                            {"number of traces = 5", "NUMBER OF TRACES = 6", "NUMBER OF TRACES = 7",
                             "NUMBER OF PTS/TRC = abc", "TOTAL TIME WINDOW", "NUMBER OF TRACESX = 8"},
                            "\n");
     },
     0, Info(0, 0, 128, 0, 1, 7, ELEM_SHORT, 0, FILE_DT1), false},
    {"HD figures missing from the file are 0", "C:\\DATA\\LINE01.DT1",
     [](const fs::path& c) {
       // An HD file without the expected keywords is not an error; the type is still DT1.
       test::WriteDt1Fixture(c / "DATA/LINE01.DT1", {});
       test::WriteTextLines(c / "DATA/LINE01.HD", {"SURVEY MODE = Reflection"});
     },
     0, Info(0, 0, 128, 0, 1, 0, ELEM_SHORT, 0, FILE_DT1), false},
    {"HD lines are read in pieces of 79 characters", "C:\\DATA\\LINE01.DT1",
     [](const fs::path& c) {
       // The 79 dashes fill the first piece, so the keyword behind them begins the second and is
       // found as if on a line of its own. The other line is 17 + 50 + 5 = 72 characters long and
       // fits in one piece.
       test::WriteDt1Fixture(c / "DATA/LINE01.DT1", {});
       test::WriteTextLines(c / "DATA/LINE01.HD",
                            {std::string(79, '-') + "NUMBER OF TRACES = 9",
                             "NUMBER OF PTS/TRC" + std::string(50, ' ') + "= 128"});
     },
     0, Info(0, 0, 128, 128, 1, 9, ELEM_SHORT, 0, FILE_DT1), false},
    {"DT1 whose trace numbers differ goes on to SEG-Y", "C:\\DATA\\LINE01.DT1",
     [](const fs::path& c) {
       // The value 99 matches no trace, and byte 20 is left alone, so the layout of current units
       // does not apply either.
       test::Dt1Fixture dt1;
       dt1.edit_trace_header = [](int, Bytes& h) { test::PutF32LE(h, 24, 99.0f); };
       test::WriteDt1Fixture(c / "DATA/LINE01.DT1", dt1);
       WriteHd(c / "DATA/LINE01.HD");
     },
     0, Unknown(), true},
    {"little-endian SEG-Y format 3", "c:\\DATA\\LINE.SGY",
     [](const fs::path& c) { WriteSegy(c / "DATA/LINE.SGY"); }, 0,
     Info(3600, 1, 240, 512, 1, 10, ELEM_SHORT, 51, FILE_SEGY), false},
    {"big-endian SEG-Y format 1", "c:\\DATA\\LINE.SGY",
     [](const fs::path& c) {
       // The time window is 256 x 400 / 1000 = 102.4, reported as 102.
       WriteSegy(c / "DATA/LINE.SGY", [](auto& f) {
         f.big_endian = true;
         f.format = 1;
         f.samples = 256;
         f.interval = 400;
         f.traces = 7;
       });
     },
     0, Info(3600, 1, 240, 256, 1, 7, ELEM_FLOAT, 102, FILE_SEGY), false},
    {"SEG-Y format 2", "c:\\DATA\\LINE.SGY",
     [](const fs::path& c) { WriteSegy(c / "DATA/LINE.SGY", [](auto& f) { f.format = 2; }); }, 0,
     Info(3600, 1, 240, 512, 1, 10, ELEM_LONG, 51, FILE_SEGY), false},
    {"big-endian SEG-Y format 4", "c:\\DATA\\LINE.SGY",
     [](const fs::path& c) {
       WriteSegy(c / "DATA/LINE.SGY", [](auto& f) { f.format = 4; f.big_endian = true; });
     },
     0, Info(3600, 1, 240, 512, 1, 10, ELEM_LONG, 51, FILE_SEGY), false},
    {"SEG-Y format 5 is not recognised", "c:\\DATA\\LINE.SGY",
     [](const fs::path& c) { WriteSegy(c / "DATA/LINE.SGY", [](auto& f) { f.format = 5; }); }, 0,
     Unknown(), true},
    {"big-endian SEG-Y format 5 is not recognised", "c:\\DATA\\LINE.SGY",
     [](const fs::path& c) {
       WriteSegy(c / "DATA/LINE.SGY", [](auto& f) { f.format = 5; f.big_endian = true; });
     },
     0, Unknown(), true},
    {"SEG-Y without samples is not recognised", "c:\\DATA\\LINE.SGY",
     [](const fs::path& c) { WriteSegy(c / "DATA/LINE.SGY", [](auto& f) { f.samples = 0; }); }, 0,
     Unknown(), true},
    {"SEG-Y with a negative sample count is not recognised", "c:\\DATA\\LINE.SGY",
     [](const fs::path& c) {
       // Stored as 65416, the count is -120 when read as signed 16-bit. With two-byte samples a
       // trace would take 240 - 240 = 0 bytes, a size by which the file length cannot be divided.
       WriteSegy(c / "DATA/LINE.SGY", [](auto& f) {
         f.traces = 0;
         f.edit_reel = [](Bytes& reel) { test::PutU16LE(reel, 3220, static_cast<uint16_t>(-120)); };
       });
     },
     0, Unknown(), true},
};

// googletest builds a new fixture object per row, so files written by one row are gone or out of
// sight for the next.
class GetGprFileTypeTest : public testing::TestWithParam<TypeCase> {
 protected:
  test::TempDrives drives_;
};

TEST_P(GetGprFileTypeTest, IdentifiesTheFile) {
  const TypeCase& c = GetParam();
  c.make(drives_.Drive('c'));
  GprFileInfo info;
  const int status = GetGprFileType(c.path, &info);
  ASSERT_EQ(status, c.status) << GetGprFileTypeMessage(status);
  // After a failure the figures carry no meaning and the row gives none to compare.
  if (status != kGprFileTypeExamined) return;
  const GprFileInfo& e = c.expected;
  // Making one side a std::string compares the names by content instead of by pointer, and a
  // mismatch prints names rather than bare codes.
  EXPECT_EQ(FileTypeName(info.file_type), std::string(FileTypeName(e.file_type)));
  if (c.only_file_type) return;
  EXPECT_EQ(info.header_bytes, e.header_bytes);
  EXPECT_EQ(info.num_hdrs, e.num_hdrs);
  EXPECT_EQ(info.trace_hdr_bytes, e.trace_hdr_bytes);
  EXPECT_EQ(info.num_samples, e.num_samples);
  EXPECT_EQ(info.num_channels, e.num_channels);
  EXPECT_EQ(info.num_traces, e.num_traces);
  EXPECT_EQ(ElemTypeName(info.input_datatype), std::string(ElemTypeName(e.input_datatype)));
  EXPECT_EQ(info.total_time_ns, e.total_time_ns);
}

// RowName makes the sentences valid test names, for example one_channel_16_bit_DZT. Names must
// stay unique, so two rows may not differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(Cases, GetGprFileTypeTest, testing::ValuesIn(kTypeCases), test::RowName());

TEST(GetGprFileType, MissingArgumentsGiveStatus1) {
  GprFileInfo info;
  EXPECT_EQ(GetGprFileType(nullptr, &info), 1);
  EXPECT_EQ(GetGprFileType("x", nullptr), 1);
}

// The 20 channels written at byte 52 are too many for a DZT, but the count has already reached
// num_hdrs by then and is not taken back. Callers must look at file_type before using the other
// figures.
TEST(GetGprFileType, FigureLeftFromAFailedDztAttemptStaysWithUnknownFiles) {
  test::TempDrives drives;
  WriteDzt(drives.Drive('c') / "X.DZT",
           [](auto& f) { f.edit_header = [](int, Bytes& h) { test::PutU16LE(h, 52, 20); }; });
  GprFileInfo info;
  // A value no step would produce by chance, to show that the field is not written.
  info.num_traces = 1234;
  ASSERT_EQ(GetGprFileType("c:\\X.DZT", &info), kGprFileTypeExamined);
  EXPECT_EQ(info.file_type, FILE_UNKNOWN);
  EXPECT_EQ(info.num_hdrs, 20);
  EXPECT_EQ(info.header_bytes, -1);
  EXPECT_EQ(info.num_traces, 1234) << "left as the caller had it";
}

TEST(GetGprFileType, InfoFileNameLongerThan207CharactersIsHandled) {
  test::TempDrives drives;
  // The HD path comes to 3 + 220 + 1 + 9 = 233 characters, beyond the 207 in the test's name.
  const std::string folder(220, 'D');
  test::WriteDt1Fixture(drives.Drive('c') / folder / "LINE01.DT1", {});
  WriteHd(drives.Drive('c') / folder / "LINE01.HD");
  GprFileInfo info;
  ASSERT_EQ(GetGprFileType(("c:\\" + folder + "\\LINE01.DT1").c_str(), &info), kGprFileTypeExamined);
  EXPECT_EQ(info.file_type, FILE_DT1);
  EXPECT_EQ(info.num_traces, 10);
}

TEST(GetGprFileType, FileOf2GbOrMoreIsRefused) {
  test::TempDrives drives;
  const auto path = drives.Drive('c') / "BIG.DZT";
  WriteDzt(path);
  // 0x80000000 is one more than a signed 32-bit number can hold, which makes it the smallest size
  // refused.
  fs::resize_file(path, 0x80000000ULL);  // sparse
  GprFileInfo info;
  const int status = GetGprFileType("c:\\BIG.DZT", &info);
  EXPECT_EQ(status, 9);
  EXPECT_STREQ(GetGprFileTypeMessage(status), "GetGprFileType() ERROR: File of 2 GB or more is not supported.");
  fs::resize_file(path, 0x7FFFFFFFULL);
  EXPECT_EQ(GetGprFileType("c:\\BIG.DZT", &info), kGprFileTypeExamined);
  // Scans of 512 two-byte samples take 1024 bytes, which gives 2097150 whole ones; the incomplete
  // scan at the end is dropped.
  EXPECT_EQ(info.num_traces, (0x7FFFFFFF - 1024) / 1024);
}

TEST(GetGprFileType, MessagesFollowTheTable) {
  EXPECT_STREQ(GetGprFileTypeMessage(0), "GetGprFileType(): No errors.");
  EXPECT_STREQ(GetGprFileTypeMessage(4), "GetGprFileType() ERROR : Unable to open input GPR file.");
  EXPECT_STREQ(GetGprFileTypeMessage(5), "GetGprFileType() ERROR: Short count from fread().");
  EXPECT_STREQ(GetGprFileTypeMessage(6),
               "GetGprFileType() ERROR opening input *.HD file: file or path name not found.");
  EXPECT_STREQ(GetGprFileTypeMessage(8), "GetGprFileType() ERROR : Unable to open input info file.");
}

TEST(GprCodes, NamesAndSizes) {
  EXPECT_STREQ(FileTypeName(FILE_MOD_DZT), "FILE_MOD_DZT");
  // A code without a name gives "?" and not a null pointer, so the result can be printed as it is.
  EXPECT_STREQ(FileTypeName(5), "?");
  EXPECT_STREQ(ElemTypeName(ELEM_ULONG), "ELEM_ULONG");
  EXPECT_EQ(ElemTypeSize(ELEM_UCHAR), 1);
  EXPECT_EQ(ElemTypeSize(ELEM_USHORT), 2);
  EXPECT_EQ(ElemTypeSize(ELEM_FLOAT), 4);
  EXPECT_EQ(ElemTypeSize(ELEM_DOUBLE), 8);
  // ELEM_NONE has size 0, so a caller must rule it out before dividing by an element size.
  EXPECT_EQ(ElemTypeSize(ELEM_NONE), 0);
}

}  // namespace
}  // namespace karvel
