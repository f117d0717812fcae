// NMEA 0183 sentences as GPS receivers write them: "$" + talker and type,
// comma-separated fields, and "*" + two hex digits, the XOR of every byte
// between "$" and "*".
#pragma once

#include <optional>
#include <string_view>

namespace karvel {

// A position fix of a GGA sentence, WGS 84 degrees (north and east
// positive) and the antenna's height above mean sea level in metres.
struct GeoFix {
  double latitude = 0;
  double longitude = 0;
  double altitude = 0;
};

// Whether `line` is a GGA sentence of any talker ("$GPGGA", "$GNGGA", ...).
bool IsGgaSentence(std::string_view line);

// Whether the sentence's checksum matches its bytes. A sentence without a
// checksum passes: some loggers drop it, and the field checks still apply.
bool NmeaChecksumOk(std::string_view sentence);

// The fix of a GGA sentence, or nothing when it holds no usable position:
// a bad checksum, a fix quality of 0 or missing, an empty or malformed
// latitude or longitude, or one out of range. A missing altitude reads as 0.
std::optional<GeoFix> ParseGga(std::string_view sentence);

}  // namespace karvel
