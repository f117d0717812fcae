// The reel header's figures that tell a SEG-Y file, read in the byte order
// its format code shows; shared by the identification (GetGprFileType) and
// the converter (OpenGprSource), which take different format codes.
#pragma once

#include <optional>

#include "core/formats/segy/segy_reel_header.h"

namespace karvel {

struct SegyReelFigures {
  bool big_endian = false;
  int format = 0;    // the sample format code
  int samples = 0;   // per trace, a count of 0 to 65535
  int interval = 0;  // sample interval (picoseconds in GPR files)
};

// Empty when the format code is none of the standard's, 1 to 16.
std::optional<SegyReelFigures> IdentifySegy(const SegyReelHeader& reel);

}  // namespace karvel
