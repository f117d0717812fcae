/*
 * Runs ReadOneDztHeader on files built from a fixture and checks the status, the figures and the
 * header bytes it gives back. A case can step in twice: setup changes the fixture before the
 * file's bytes are made, and damage changes the finished bytes. Status 0 is success, 1 to 8 are
 * errors, 9 to 15 are warnings and 16 is a file too large to count. The tests of the message table
 * and of DztHeaderChecked rest on the same ranges.
 */
#include "core/formats/dzt/dzt_header_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "formats/case_name.h"
#include "support/gpr_writers.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

using test::Bytes;
using test::DztFixture;

struct ReadCase {
  const char* name;
  std::function<void(DztFixture&)> setup;  // changes to the default fixture
  // Runs after the checksum has been stored, so a change here can leave the sum wrong. A change
  // made through edit_header is covered by the sum, which is why a wrong ID alone gives 9 and not
  // 14.
  std::function<void(Bytes&)> damage;      // changes to the written bytes
  int channel;
  int status;
  // Equals the number of channels in the file, not the number of the channel asked for.
  int num_hdrs;     // checked when status is 0 or a warning
  int num_traces;
  int header_bytes;
};

// The ID is the first 16-bit word of a header. Only channel 0 is changed, so the headers of
// further channels keep their own IDs.
void SetFirstId(DztFixture& f, uint16_t id) {
  f.edit_header = [id](int channel, Bytes& header) {
    if (channel == 0) test::PutU16LE(header, 0, id);
  };
}

// The 16-bit checksum is stored at byte 126. XOR with a non-zero value always changes the byte,
// whatever the sum was.
void BreakChecksum(Bytes& bytes) { bytes[126] ^= 0x5A; }

// Three checks can warn, and each combination has its own status: 9 for the ID, 10 for the
// checksum, 11 for nsamp, 12 for nsamp and ID, 13 for nsamp and checksum, 14 for ID and checksum,
// 15 for all three. Warnings still deliver the figures, so their rows expect 100 scans; rows with
// errors carry zeros that are not compared.
const ReadCase kReadCases[] = {
    {"clean one-channel header", nullptr, nullptr, 0, 0, 1, 100, 1024},
    {"second header ID in the first header warns", [](DztFixture& f) { SetFirstId(f, 0x01FF); },
     nullptr, 0, 9, 1, 100, 1024},
    {"wrong checksum warns", nullptr, BreakChecksum, 0, 10, 1, 100, 1024},
    {"ID 0x0700 skips the checksum test", [](DztFixture& f) { SetFirstId(f, 0x0700); },
     BreakChecksum, 0, 0, 1, 100, 1024},
    {"nsamp not a power of two warns",
     [](DztFixture& f) { f.samples = 500; }, nullptr, 0, 11, 1, 100, 1024},
    {"nsamp and wrong ID",
     [](DztFixture& f) { f.samples = 500; SetFirstId(f, 0x1234); }, nullptr, 0, 12, 1, 100, 1024},
    {"nsamp and wrong checksum still count the scans",
     [](DztFixture& f) { f.samples = 500; }, BreakChecksum, 0, 13, 1, 100, 1024},
    {"wrong ID and wrong checksum", [](DztFixture& f) { SetFirstId(f, 0x1234); }, BreakChecksum, 0,
     14, 1, 100, 1024},
    {"all three warnings",
     [](DztFixture& f) { f.samples = 500; SetFirstId(f, 0x1234); }, BreakChecksum, 0, 15, 1, 100, 1024},
    {"rh_bits 12 is refused", [](DztFixture& f) { f.bits = 12; f.samples = 256; }, nullptr, 0, 5, 0, 0, 0},
    {"rh_nchan 5 is refused", [](DztFixture& f) { f.channels = 5; }, nullptr, 0, 7, 0, 0, 0},
    {"rh_nchan 0 is refused",
     [](DztFixture& f) {
       // rh_nchan is the 16-bit word at offset 52.
       f.edit_header = [](int, Bytes& header) { test::PutU16LE(header, 52, 0); };
     },
     nullptr, 0, 7, 0, 0, 0},
    {"two channels, channel 1", [](DztFixture& f) { f.channels = 2; }, nullptr, 1, 0, 2, 100, 1024},
    {"two channels, channel 2 is invalid", [](DztFixture& f) { f.channels = 2; }, nullptr, 2, 4, 0, 0, 0},
    {"negative channel is invalid", nullptr, nullptr, -1, 4, 0, 0, 0},
    {"512-byte headers", [](DztFixture& f) { f.header_bytes = 512; }, nullptr, 0, 0, 1, 100, 512},
    {"two channels with 512-byte headers, channel 1",
     [](DztFixture& f) { f.channels = 2; f.header_bytes = 512; }, nullptr, 1, 0, 2, 100, 512},
    {"non-zero bytes where both header sizes end",
     [](DztFixture& f) { f.header_bytes = 512; },
     [](Bytes& b) { b[500] = 7; }, 0, 8, 0, 0, 0},
    {"file shorter than one header", nullptr, [](Bytes& b) { b.resize(1000); }, 0, 3, 0, 0, 0},
    {"rh_nsamp 0 cannot count scans",
     [](DztFixture& f) {
       // rh_nsamp is the word at offset 4. A value such as 500 only warns, but 0 gives a scan no
       // size to divide the data by, so it is an error.
       f.edit_header = [](int, Bytes& header) { test::PutU16LE(header, 4, 0); };
     },
     nullptr, 0, 6, 0, 0, 0},
    {"channel header with rh_bits 4 is refused",
     [](DztFixture& f) {
       f.channels = 2;
       // Only the second header gets the bad rh_bits, at offset 6. The first stays valid, so the
       // error shows that the header of the requested channel is checked too.
       f.edit_header = [](int channel, Bytes& header) {
         if (channel == 1) test::PutU16LE(header, 6, 4);
       };
     },
     nullptr, 1, 5, 0, 0, 0},
    {"8-bit samples", [](DztFixture& f) { f.bits = 8; }, nullptr, 0, 0, 1, 100, 1024},
    {"32-bit samples, four channels",
     [](DztFixture& f) { f.bits = 32; f.channels = 4; }, nullptr, 3, 0, 4, 100, 1024},
    {"a partial scan at the end is not counted", nullptr,
     [](Bytes& b) { b.resize(b.size() + 1000); }, 0, 0, 1, 100, 1024},
};

class ReadOneDztHeaderTest : public testing::TestWithParam<ReadCase> {
 protected:
  test::TempDrives drives_;
};

TEST_P(ReadOneDztHeaderTest, ReportsStatusAndFigures) {
  const ReadCase& c = GetParam();
  DztFixture fixture;
  fixture.scans = 100;
  if (c.setup) c.setup(fixture);
  Bytes bytes = test::DztFileBytes(fixture);
  if (c.damage) c.damage(bytes);
  test::WriteBytes(drives_.Drive('c') / "DATA" / "FILE1.DZT", bytes);

  // Starting at -1 makes an output that was never written differ from every expected figure.
  int num_hdrs = -1, num_traces = -1, header_bytes = -1;
  DztHeader header;
  const int status =
      ReadOneDztHeader("c:\\DATA\\FILE1.DZT", &num_hdrs, &num_traces, c.channel, &header_bytes, &header);
  ASSERT_EQ(status, c.status) << ReadOneDztHeaderMessage(status);
  // After an error the figures and the header have no promised content, so nothing more is
  // compared.
  if (status != 0 && status < 9) return;
  EXPECT_EQ(num_hdrs, c.num_hdrs);
  EXPECT_EQ(num_traces, c.num_traces);
  EXPECT_EQ(header_bytes, c.header_bytes);
  if (c.channel >= 1) {
    // The ID of a further channel carries its number in the high byte: channel 1 gives 1 * 256 +
    // 255, which is 0x01FF.
    EXPECT_EQ(header.rh_id(), c.channel * 256 + 255);
    if (c.header_bytes == 512) {
      EXPECT_TRUE(std::all_of(header.bytes.begin() + 512, header.bytes.end(), [](uint8_t b) { return b == 0; }))
          << "only the channel's 512 bytes are read";
    }
  } else {
    // This holds for 512-byte headers as well, where the 1024 bytes run on into whatever follows
    // the first header in the file.
    EXPECT_EQ(0, std::memcmp(header.bytes.data(), bytes.data(), 1024)) << "channel 0 keeps the first 1024 bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOneDztHeaderTest, testing::ValuesIn(kReadCases), test::RowName());

TEST(ReadOneDztHeader, MissingArgumentsGiveStatus1) {
  int n = 0, t = 0, hb = 0;
  DztHeader header;
  EXPECT_EQ(ReadOneDztHeader(nullptr, &n, &t, 0, &hb, &header), 1);
  EXPECT_EQ(ReadOneDztHeader("x.dzt", nullptr, &t, 0, &hb, &header), 1);
  EXPECT_EQ(ReadOneDztHeader("x.dzt", &n, nullptr, 0, &hb, &header), 1);
  EXPECT_EQ(ReadOneDztHeader("x.dzt", &n, &t, 0, &hb, nullptr), 1);
}

TEST(ReadOneDztHeader, MissingFileGivesStatus2) {
  test::TempDrives drives;
  int n = 0, t = 0;
  DztHeader header;
  // The null here is the header-size pointer, which is optional: the result is 2 for the missing
  // file, not 1 for a missing argument.
  EXPECT_EQ(ReadOneDztHeader("c:\\DATA\\NONE.DZT", &n, &t, 0, nullptr, &header), 2);
}

TEST(ReadOneDztHeader, FileOf2GbOrMoreIsRefused) {
  test::TempDrives drives;
  const auto path = drives.Drive('c') / "BIG.DZT";
  test::WriteDztFixture(path, DztFixture{});
  // 0x80000000 is 2^31 bytes, one more than a signed 32-bit number can hold and the smallest size
  // that counts as 2 GB.
  std::filesystem::resize_file(path, 0x80000000ULL);  // sparse
  int n = 0, t = 0;
  DztHeader header;
  const int status = ReadOneDztHeader("c:\\BIG.DZT", &n, &t, 0, nullptr, &header);
  EXPECT_EQ(status, 16);
  EXPECT_STREQ(ReadOneDztHeaderMessage(status),
               "ReadOneDztHeader() ERROR: File of 2 GB or more is not supported.");
}

TEST(ReadOneDztHeader, MessagesFollowTheTable) {
  EXPECT_STREQ(ReadOneDztHeaderMessage(0), "ReadOneDztHeader(): No errors.");
  EXPECT_STREQ(ReadOneDztHeaderMessage(6),
               "ReadOneDztHeader() ERROR: Invalid DZT header format - rh_nsamp not 2**i.");
  EXPECT_STREQ(ReadOneDztHeaderMessage(15),
               "ReadOneDztHeader() WARNING: rh_nsamp not 2**i, header ID incorrect, checksum wrong.");
  // Callers tell errors from warnings by these ranges, so the wording must change exactly between
  // 8 and 9.
  for (int status = 1; status <= 8; ++status)
    EXPECT_NE(std::string(ReadOneDztHeaderMessage(status)).find("() ERROR"), std::string::npos) << status;
  for (int status = 9; status <= 15; ++status)
    EXPECT_NE(std::string(ReadOneDztHeaderMessage(status)).find("WARNING"), std::string::npos) << status;
}

}  // namespace
}  // namespace karvel

namespace karvel {
namespace {

// The header may be shown after success, a warning or a file too large to
// count, never after an error that left it unread or unchecked.
TEST(DztHeaderChecked, OnlyAfterSuccessWarningsAndATooLargeFile) {
  // The loop goes one past the known statuses at both ends, so that -1 and 17 are shown to count
  // as unchecked.
  for (int status = -1; status <= 17; ++status) {
    const bool checked = status == 0 || (status >= 9 && status <= 16);
    EXPECT_EQ(DztHeaderChecked(status), checked) << status << " " << ReadOneDztHeaderMessage(status);
  }
}

}  // namespace
}  // namespace karvel
