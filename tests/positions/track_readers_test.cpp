// The DZG, S&S GPS and CSV track readers on small fixtures and on the real
// field files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/positions/track_readers.h"
#include "support/real_data.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

using test::TempDrives;

constexpr const char* kFix1 = "$GPGGA,221032.00,4820.91568462,N,12102.76481022,W,1,07,1.4,2063.963,M,-16.478,M,,*67";
constexpr const char* kFix2 = "$GPGGA,221033.00,4820.91568195,N,12102.76481070,W,1,07,1.4,2063.953,M,-16.478,M,,*6F";
// The field after the W is the fix quality, 0 here and 1 in the other sentences; the altitude is
// empty as well.
constexpr const char* kNoFix = "$GPGGA,000320,4739.2552,N,12218.5815,W,0,00,,,M,,M,,*46";
constexpr const char* kBadSum = "$GPGGA,221035.00,4820.91565955,N,12102.76479503,W,1,07,1.4,2063.917,M,-16.478,M,,*67";

TEST(DzgTrack, TiesEachFixToTheScanLineBeforeIt) {
  // A scan line serves only the first GGA sentence after it, even when that sentence is refused:
  // the fix following the bad checksum may not take scan 71. Nor may a fix after a broken scan
  // line fall back on an earlier scan, since that would place it at the wrong trace.
  const std::string text = std::string("$GSSIS,23,-1\r\n") + kFix1 + "\r\n\r\n" +
                           "$GSSIS,47,-1\r\n" + kNoFix + "\r\n" +      // quality 0
                           "$GSSIS,71,-1\r\n" + kBadSum + "\r\n" +     // bad checksum
                           kFix2 + "\r\n" +                            // no scan line of its own
                           "$GSSIS,x,-1\r\n" + kFix2 + "\r\n" +        // broken scan line
                           "$GSSIS,95,-1\r\n$GPGGA,221033.00,4820.91\r\n" +  // broken off
                           "$GSSIS,119,-1\n" + kFix2 + "\n";
  const Track track = ParseDzgTrack(text);
  EXPECT_TRUE(track.geographic);
  ASSERT_EQ(track.fixes.size(), 2u);
  EXPECT_EQ(track.fixes[0].trace, 23);
  EXPECT_EQ(track.fixes[1].trace, 119);
  EXPECT_EQ(track.lines, (std::vector<int>{2, 14}));  // where each fix stands in the file
  // 4820.91568462 means 48 degrees and 20.91568462 minutes, and the letter W makes the longitude
  // negative.
  EXPECT_NEAR(track.fixes[0].y, 48 + 20.91568462 / 60, 1e-12);
  EXPECT_NEAR(track.fixes[0].x, -(121 + 2.76481022 / 60), 1e-12);
  EXPECT_DOUBLE_EQ(track.fixes[0].z, 2063.963);
  // The five are the sentence of quality 0, the bad checksum, the fix without a scan line, the one
  // after the broken scan line and the one broken off.
  EXPECT_EQ(track.skipped, 5);
}

TEST(GpsTrack, CountsTracesFromOneAsTheUnitDoes) {
  const std::string text = std::string("Trace #1 at position 0.000000\r\n") + kFix1 + "\r\n" +
                           "Trace #11 at position 10.000000\r\n" + kBadSum + "\r\n" +
                           "Trace #0 at position 0.0\r\n" + kFix1 + "\r\n" +  // no trace 0 in these files
                           "Trace #21 at position 20.000000\r\n" + kFix2 + "\r\n";
  // Trace #n in the file becomes trace n - 1, so #1 and #21 give 0 and 20. Trace #0 would become
  // -1 and is skipped, as is the bad checksum at #11.
  const Track track = ParseGpsTrack(text);
  ASSERT_EQ(track.fixes.size(), 2u);
  EXPECT_EQ(track.fixes[0].trace, 0);
  EXPECT_EQ(track.fixes[1].trace, 20);
  EXPECT_EQ(track.skipped, 2);
}

TEST(CsvTrack, ReadsEverySeparatorWithOrWithoutAHeader) {
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"comma with header", "trace,x,y,z\n0,10.5,20.25,101.5\n40,12.5,20.75,101.25\n"},
      {"semicolon, decimal commas", "0;10,5;20,25;101,5\r\n40;12,5;20,75;101,25\r\n"},
      {"tab", "Trace\tEasting\tNorthing\tElev\n0\t10.5\t20.25\t101.5\n40\t12.5\t20.75\t101.25\n"},
      {"blanks", "  0   10.5  20.25 101.5\n\n40 12.5 20.75   101.25  \n"},
  };
  // Each text holds the same two fixes. With semicolons between the fields the comma is the
  // decimal sign, so 10,5 reads as 10.5.
  for (const Case& c : cases) {
    const Track track = ParseCsvTrack(c.text);
    EXPECT_FALSE(track.geographic);
    ASSERT_EQ(track.fixes.size(), 2u) << c.name;
    // Neither a header nor an empty line counts as a skipped row.
    EXPECT_EQ(track.skipped, 0) << c.name;
    EXPECT_EQ(track.fixes[1].trace, 40) << c.name;
    EXPECT_DOUBLE_EQ(track.fixes[0].x, 10.5) << c.name;
    EXPECT_DOUBLE_EQ(track.fixes[0].y, 20.25) << c.name;
    EXPECT_DOUBLE_EQ(track.fixes[1].z, 101.25) << c.name;
  }
}

TEST(CsvTrack, SkipsAndCountsRowsThatDoNotRead) {
  const Track track = ParseCsvTrack(
      "trace,x,y\n"
      "0,1,2\n"
      "5,1.5\n"         // no Y
      "6,abc,2\n"       // X not a number
      "7.5,1,2\n"       // trace not a whole number
      "-1,1,2\n"        // negative trace
      "8,1,2,3,4\n"     // too many fields
      "9,,2\n"          // empty field
      "11,inf,2\n"      // not a finite number
      "# a comment\n"
      "10,3,4\n");
  ASSERT_EQ(track.fixes.size(), 2u);
  // A row without an elevation gets 0.
  EXPECT_EQ(track.fixes[0].z, 0);
  EXPECT_EQ(track.fixes[1].trace, 10);
  // Seven rows are refused, from trace 5 to trace 11; the header and the comment are passed over
  // without being counted.
  EXPECT_EQ(track.skipped, 7);
}

TEST(ReadTrack, RefusesAFileWithFewerThanTwoUsableFixesNamingIt) {
  TempDrives drives;
  // Only the first row reads, one short of the two that a track needs. The file is asked for in
  // capitals below, and the message must repeat the name as it was asked for.
  test::WriteFileText(drives.Drive() / "one.csv", "0,1,2\n1,x,y\n");
  Track track;
  const std::string message = ReadTrack(TrackFormat::kCsv, "c:\\ONE.CSV", track);
  EXPECT_NE(message.find("c:\\ONE.CSV"), std::string::npos) << message;
  EXPECT_NE(message.find("holds 1 usable"), std::string::npos) << message;
  EXPECT_NE(ReadTrack(TrackFormat::kCsv, "c:\\missing.csv", track).find("Unable to read"), std::string::npos);
}

TEST(RealTracks, TheSir4000DzgHoldsNoUsableFix) {
  KARVEL_REQUIRE_REALDATA("gssi_sir4000.DZG");
  Track track;
  const std::string name = (test::RealDataFolder() / "gssi_sir4000.DZG").string();
  const std::string message = ReadTrack(TrackFormat::kDzg, name, track);
  EXPECT_NE(message.find("holds 0 usable"), std::string::npos) << message;
  EXPECT_NE(message.find(name), std::string::npos) << message;
  // Shows that the file did hold sentences and that they were refused, which an empty file would
  // not.
  EXPECT_GT(track.skipped, 0);
}

TEST(RealTracks, ThePulseEkkoGpsFileGivesAFixEveryTenTraces) {
  KARVEL_REQUIRE_REALDATA("pulseekko_track.GPS");
  Track track;
  ASSERT_EQ(ReadTrack(TrackFormat::kGps, (test::RealDataFolder() / "pulseekko_track.GPS").string(), track), "");
  // One fix every 10 traces from 0 to 2770 makes 277 steps and so 278 fixes.
  ASSERT_EQ(track.fixes.size(), 278u);
  EXPECT_EQ(track.skipped, 0);
  EXPECT_EQ(track.fixes.front().trace, 0);
  EXPECT_EQ(track.fixes.back().trace, 2770);
  EXPECT_NEAR(track.fixes.front().y, 48.349, 0.001);
  EXPECT_NEAR(track.fixes.front().x, -121.046, 0.001);
}

TEST(TrackFormat, NamesAndExtensions) {
  EXPECT_EQ(ParseTrackFormat("DzG"), TrackFormat::kDzg);
  EXPECT_EQ(ParseTrackFormat("gps"), TrackFormat::kGps);
  EXPECT_EQ(ParseTrackFormat("CSV"), TrackFormat::kCsv);
  // An unknown name gives an empty result instead of falling back on some format.
  EXPECT_FALSE(ParseTrackFormat("txt"));
  EXPECT_STREQ(TrackExtension(TrackFormat::kGps), ".GPS");
}

}  // namespace
}  // namespace karvel
