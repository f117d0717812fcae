// NMEA checksums and GGA fixes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/positions/nmea.h"

namespace karvel {
namespace {

// The sentence with its correct checksum appended.
std::string Checksummed(const std::string& body) {
  unsigned sum = 0;
  // Skips the leading dollar sign; an empty body would make substr() throw. The cast keeps bytes
  // above 0x7F from being sign-extended, which would print more than two digits.
  for (char c : body.substr(1)) sum ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X", sum);
  return body + tail;
}

TEST(NmeaChecksum, MatchesTheXorOfTheBytesBetweenDollarAndStar) {
  // One sentence with its checksum right, off by one, not hexadecimal and cut to one digit. A
  // sentence with no star at all passes, as there is nothing to contradict it, but a missing
  // dollar sign fails.
  struct Case {
    const char* sentence;
    bool ok;
  } cases[] = {
      {"$GPGGA,000320,4739.2552,N,12218.5815,W,0,00,,,M,,M,,*46", true},  // as a SIR-4000 writes it
      {"$GPGGA,000320,4739.2552,N,12218.5815,W,0,00,,,M,,M,,*47", false},
      {"$GPGGA,000320,4739.2552,N,12218.5815,W,0,00,,,M,,M,,*4g", false},
      {"$GPGGA,000320,4739.2552,N,12218.5815,W,0,00,,,M,,M,,*4", false},  // cut short
      {"$GPGGA,000320,4739.2552,N,12218.5815,W,0,00,,,M,,M,,", true},     // no checksum
      {"GPGGA,000320*46", false},
  };
  for (const Case& c : cases) EXPECT_EQ(NmeaChecksumOk(c.sentence), c.ok) << c.sentence;
}

TEST(ParseGga, ReadsDegreesAndMinutesWithTheirHemispheres) {
  const auto fix = ParseGga("$GPGGA,221032.00,4820.91568462,N,12102.76481022,W,1,07,1.4,2063.963,M,-16.478,M,,*67");
  ASSERT_TRUE(fix);
  // The last two digits before the point begin the minutes: 4820.9157 is 48 degrees and 20.9157
  // minutes, about 48.3486. West turns the sign, so the longitude is about -121.0461.
  EXPECT_NEAR(fix->latitude, 48 + 20.91568462 / 60, 1e-12);
  EXPECT_NEAR(fix->longitude, -(121 + 2.76481022 / 60), 1e-12);
  EXPECT_DOUBLE_EQ(fix->altitude, 2063.963);

  // Another talker prefix, GN in place of GP, and the opposite hemispheres: 3352.5 south is
  // -33.875 and 15112.6 east is 151.21. The altitude field is empty and reads as 0 instead of
  // spoiling the fix.
  const auto south = ParseGga(Checksummed("$GNGGA,1,3352.5000,S,15112.6000,E,4,12,0.8,,M,,M,,"));
  ASSERT_TRUE(south);
  EXPECT_NEAR(south->latitude, -(33 + 52.5 / 60), 1e-12);
  EXPECT_NEAR(south->longitude, 151 + 12.6 / 60, 1e-12);
  EXPECT_EQ(south->altitude, 0);
}

TEST(ParseGga, RefusesSentencesWithoutAUsablePosition) {
  // The first has a correct checksum and fails on its quality alone. The second is the sentence
  // accepted above with 67 changed to 68, so only the checksum can refuse it.
  const char* cases[] = {
      "$GPGGA,000320,4739.2552,N,12218.5815,W,0,00,,,M,,M,,*46",  // quality 0
      "$GPGGA,221032.00,4820.91568462,N,12102.76481022,W,1,07,1.4,2063.963,M,-16.478,M,,*68",  // checksum
  };
  for (const char* sentence : cases) EXPECT_FALSE(ParseGga(sentence)) << sentence;
  // Bodies without a checksum; the loop adds the correct one, so each is refused for the flaw
  // noted beside it. Minutes must stay below 60, and 9100.0 means 91 degrees of latitude.
  const std::string bodies[] = {
      "$GPGGA,1,,N,12102.7,W,1,07,1.4,2.0,M,,M,,",         // empty latitude
      "$GPGGA,1,4820.9,N,,W,1,07,1.4,2.0,M,,M,,",          // empty longitude
      "$GPGGA,1,4820.9,N,12102.7,W,,07,1.4,2.0,M,,M,,",    // no quality
      "$GPGGA,1,4860.0,N,12102.7,W,1,07,1.4,2.0,M,,M,,",   // 60 minutes
      "$GPGGA,1,9100.0,N,12102.7,W,1,07,1.4,2.0,M,,M,,",   // beyond the pole
      "$GPGGA,1,4820.9,X,12102.7,W,1,07,1.4,2.0,M,,M,,",   // no hemisphere
      "$GPGGA,1,48x0.9,N,12102.7,W,1,07,1.4,2.0,M,,M,,",   // not a number
      "$GPGGA,1,4820.9,N,12102.7",                          // broken off
      "$GPRMC,1,A,4820.9,N,12102.7,W,0.0,0.0,010203,,",     // not a GGA sentence
  };
  for (const std::string& body : bodies) EXPECT_FALSE(ParseGga(Checksummed(body))) << body;
}

}  // namespace
}  // namespace karvel
