// A radar profile drawn as a picture: traces from left to right, time
// downwards, each sample's amplitude on a colour map. Used by the profile
// preview of the processing form, `karvel-cli process --plot` and the
// radargram viewer.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/viewer/colour_map.h"

namespace karvel {

// Pixels row after row from the top, 4 bytes (R, G, B, A) a pixel.
struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

struct RadargramStyle {
  ColourMap map = ColourMap::kGrey;
  // Display gain: the colour scale spans the profile's largest magnitude
  // divided by it, so a gain of 4 shows weak reflections four times
  // stronger and saturates the strong ones. Values of 0 or less count as 1.
  double gain = 1;
};

// `samples` values a trace, trace after trace, as a picture of one pixel a
// sample. Signed data are centred: 0 at the middle of the map, the
// largest magnitude at its ends; data with no negative value (an envelope)
// run from 0 at the map's start. A profile of zeros is drawn at the
// middle, or start, of the map. NaN is drawn as 0. Values beyond
// traces × samples are ignored; a profile too short for that is drawn
// with the missing samples as 0.
RgbaPicture RenderRadargram(std::span<const float> values, int traces, int samples, const RadargramStyle& style = {});

// `picture` within `width` × `height` pixels, each axis shrunk by a whole
// factor (every n-th pixel kept) and never enlarged.
RgbaPicture Shrink(const RgbaPicture& picture, int width, int height);

// `left` and `right` side by side, `gap` transparent columns between them,
// the lower one padded transparent at its foot.
RgbaPicture SideBySide(const RgbaPicture& left, const RgbaPicture& right, int gap = 8);

}  // namespace karvel
