/*
 * Checks where a DZT file's scans are taken to begin, and which files are reported as needing
 * conversion because of it.
 */
#include "core/formats/dzt/dzt_data_start.h"

#include <gtest/gtest.h>

#include "support/gpr_writers.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

TEST(DztDataStart, FollowsTheHeadersUnlessRhDataNamesAnotherPlace) {
  struct Case {
    unsigned channels, rh_data;
    int header_bytes;
    long long start;
  };
  // Small values count 1024-byte blocks, as 3 * 1024 = 3072, but 0 and 512 do not: they fall back
  // to the end of the headers. So does 1024 with two channels, which gives 2048 and not 1024.
  const Case cases[] = {
      {1, 1024, 1024, 1024},   // SIR-2000: 1024 in every header
      {2, 1024, 1024, 2048},
      {1, 0, 1024, 1024},      // not filled in
      {2, 512, 512, 1024},     // 512-byte headers
      {1, 512, 1024, 1024},    // 512 read with 1024-byte headers
      {1, 128, 1024, 131072},  // current units: 1024-byte blocks
      {2, 3, 1024, 3072},
      {1, 2, 1024, 2048},
      {1, 4096, 1024, 4096},   // from 1024 on, a byte offset
      {2, 2048, 1024, 2048},
  };
  for (const Case& c : cases) {
    DztHeader header;
    header.SetU16(dzt::kNchan, static_cast<uint16_t>(c.channels));
    header.SetU16(dzt::kDataOffset, static_cast<uint16_t>(c.rh_data));
    EXPECT_EQ(DztDataStart(header, c.header_bytes), c.start) << c.channels << " channels, rh_data " << c.rh_data;
    // Only the resulting place matters: with two channels, an rh_data of 2048 names the very byte
    // where the headers end, so the data still counts as following them.
    EXPECT_EQ(DztDataFollowsHeaders(header, c.header_bytes), c.start == c.channels * c.header_bytes)
        << c.channels << " channels, rh_data " << c.rh_data;
  }
}

TEST(DztFileNeedsConversion, TellsFilesOfCurrentUnitsAndNamesThemInItsMessage) {
  test::TempDrives drives;
  test::DztFixture fixture;
  fixture.bits = 32;
  test::WriteDztFixture(drives.Drive() / "OLD.DZT", fixture);
  // Same fixture as OLD.DZT, but in the current units' form, so only the layout tells the two
  // files apart.
  test::WriteBytes(drives.Drive() / "NEW.DZT", test::CurrentUnitDzt(fixture, 128));
  EXPECT_FALSE(DztFileNeedsConversion("c:\\OLD.DZT", 1024));
  EXPECT_TRUE(DztFileNeedsConversion("c:\\NEW.DZT", 1024));
  EXPECT_FALSE(DztFileNeedsConversion("c:\\NONE.DZT", 1024)) << "left to the readers, which report it";
  EXPECT_EQ(DztNeedsConversionMessage("c:\\NEW.DZT"),
            "c:\\NEW.DZT: its scans follow an extended header, which this reader does not skip. Convert it first "
            "(Rename and Convert, or karvel-cli convert).");
}

}  // namespace
}  // namespace karvel
