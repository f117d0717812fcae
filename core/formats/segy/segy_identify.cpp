/*
 * Works out the byte order of a SEG-Y reel header from its format code and reads the figures in
 * that order.
 */
#include "core/formats/segy/segy_identify.h"

#include "core/formats/byte_order.h"

namespace karvel {

std::optional<SegyReelFigures> IdentifySegy(const SegyReelHeader& reel) {
  SegyReelFigures figures;
  // A format code read little-endian beyond 255 was written big-endian.
  figures.big_endian = LoadU16LE(reel, segy::kFormat) > 255;
  // Format 3 stored as bytes 00 03 reads little-endian as 768, above 255, so it is loaded again
  // big-endian as 3.
  figures.format = LoadI16(reel, segy::kFormat, figures.big_endian);
  // Loaded unsigned, so 40000 samples stay 40000 instead of turning negative.
  figures.samples = LoadU16(reel, segy::kSamples, figures.big_endian);
  figures.interval = LoadI16(reel, segy::kInterval, figures.big_endian);
  if (figures.format < 1 || figures.format > 16) return std::nullopt;
  return figures;
}

}  // namespace karvel
