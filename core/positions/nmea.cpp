/*
 * Takes position fixes out of GGA sentences. ParseGga tests the sentence type and checksum before
 * it splits the fields, then checks fix quality, angles and hemisphere letters in turn, and the
 * first failure yields nothing. No state is kept between calls.
 */
#include "core/positions/nmea.h"

#include <cmath>
#include <vector>

#include "core/formats/text/text_fields.h"

namespace karvel {
namespace {

// GGA fields after the sentence name.
constexpr size_t kLatitude = 2, kNorthSouth = 3, kLongitude = 4, kEastWest = 5, kQuality = 6, kAltitude = 9;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// An angle written as degrees and decimal minutes (ddmm.mmmm, dddmm.mmmm),
// in degrees; nothing when malformed or the minutes reach 60.
std::optional<double> DegreesMinutes(std::string_view field, double maxDegrees) {
  const std::optional<double> value = FieldDouble(field);
  if (!value || *value < 0 || !std::isfinite(*value)) return std::nullopt;
  // The last two digits before the point belong to the minutes: 4807.038 gives 48 degrees and
  // 7.038 minutes, which is 48.1173 degrees.
  const double degrees = std::floor(*value / 100);
  const double minutes = *value - degrees * 100;
  if (minutes >= 60) return std::nullopt;
  const double angle = degrees + minutes / 60;
  if (angle > maxDegrees) return std::nullopt;
  return angle;
}

}  // namespace

bool IsGgaSentence(std::string_view line) {
  // The length test comes first, as substr and the index need those characters.
  return line.size() >= 6 && line[0] == '$' && line.substr(3, 3) == "GGA" && (line.size() == 6 || line[6] == ',');
}

bool NmeaChecksumOk(std::string_view sentence) {
  if (sentence.empty() || sentence.front() != '$') return false;
  const size_t star = sentence.find('*');
  if (star == std::string_view::npos) return true;
  // Exactly two characters must follow the star, so a trailing carriage return or blank fails the
  // check; callers have to strip line ends first.
  if (star + 3 != sentence.size()) return false;
  const int high = HexDigit(sentence[star + 1]), low = HexDigit(sentence[star + 2]);
  if (high < 0 || low < 0) return false;
  unsigned sum = 0;
  for (size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(sentence[i]);
  return sum == static_cast<unsigned>(high * 16 + low);
}

std::optional<GeoFix> ParseGga(std::string_view sentence) {
  if (!IsGgaSentence(sentence) || !NmeaChecksumOk(sentence)) return std::nullopt;
  // Cutting at the star keeps the checksum out of the last field; without a star, find returns
  // npos and the whole sentence is kept.
  const std::vector<std::string_view> fields = SplitFields(sentence.substr(0, sentence.find('*')), ',');
  // Covers every index read below except the altitude, which has its own size test because it may
  // be missing.
  if (fields.size() <= kQuality) return std::nullopt;
  const std::optional<long long> quality = FieldInteger(fields[kQuality]);
  if (!quality || *quality <= 0) return std::nullopt;
  std::optional<double> latitude = DegreesMinutes(fields[kLatitude], 90);
  std::optional<double> longitude = DegreesMinutes(fields[kLongitude], 180);
  if (!latitude || !longitude) return std::nullopt;
  const std::string_view ns = fields[kNorthSouth], ew = fields[kEastWest];
  if ((ns != "N" && ns != "S") || (ew != "E" && ew != "W")) return std::nullopt;
  GeoFix fix;
  fix.latitude = ns == "S" ? -*latitude : *latitude;
  fix.longitude = ew == "W" ? -*longitude : *longitude;
  if (fields.size() > kAltitude) fix.altitude = FieldDouble(fields[kAltitude]).value_or(0);
  return fix;
}

}  // namespace karvel
