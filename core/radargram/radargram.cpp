/*
 * Paints amplitudes through a colour table into an RGBA buffer, and shrinks or joins such buffers
 * for display. Values arrive trace after trace but pixels are stored row after row, so rendering
 * swaps the two orders. Each function returns a new picture and leaves its input unchanged.
 */
#include "core/radargram/radargram.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace karvel {

RgbaPicture RenderRadargram(std::span<const float> values, int traces, int samples, const RadargramStyle& style) {
  RgbaPicture picture;
  if (traces <= 0 || samples <= 0) return picture;
  const std::size_t count = std::min(values.size(), static_cast<std::size_t>(traces) * static_cast<std::size_t>(samples));
  const auto value = [&](std::size_t at) {
    const float v = at < count ? values[at] : 0.0f;
    return std::isfinite(v) ? double{v} : 0.0;
  };
  double peak = 0;
  bool signedData = false;
  for (std::size_t at = 0; at < count; ++at) {
    peak = std::max(peak, std::fabs(value(at)));
    signedData = signedData || value(at) < 0;
  }
  // A peak of 8 with gain 4 gives a span of 2, and anything beyond it is clamped to the end of the
  // map. A peak of 0 uses 1, so the scale keeps a width.
  const double span = peak > 0 ? peak / (style.gain > 0 ? style.gain : 1) : 1;
  const double low = signedData || peak == 0 ? -span : 0;

  // Colours of 256 steps of the scale, looked up per sample.
  constexpr int kSteps = 256;
  Rgb table[kSteps];
  // Filled once, so MapColour runs 256 times and not once a sample.
  for (int step = 0; step < kSteps; ++step) table[step] = MapColour(style.map, step / double(kSteps - 1));

  picture.width = traces;
  picture.height = samples;
  picture.rgba.resize(static_cast<std::size_t>(traces) * static_cast<std::size_t>(samples) * 4);
  for (int trace = 0; trace < traces; ++trace) {
    for (int sample = 0; sample < samples; ++sample) {
      const double share =
          std::clamp(RangeShare(value(static_cast<std::size_t>(trace) * samples + sample), low, span), 0.0, 1.0);
      const Rgb& colour = table[static_cast<int>(std::lround(share * (kSteps - 1)))];
      // The sample picks the row and the trace the column: with 100 traces, sample 2 of trace 5 is
      // pixel 205, at byte 820.
      uint8_t* pixel = &picture.rgba[(static_cast<std::size_t>(sample) * traces + trace) * 4];
      std::copy(colour.begin(), colour.end(), pixel);
      pixel[3] = 255;
    }
  }
  return picture;
}

RgbaPicture Shrink(const RgbaPicture& picture, int width, int height) {
  // Rounded up so the result fits: 1000 pixels into 300 need a factor of 4, giving 250. A picture
  // that already fits keeps factor 1.
  const int across = std::max(1, (picture.width + std::max(width, 1) - 1) / std::max(width, 1));
  const int down = std::max(1, (picture.height + std::max(height, 1) - 1) / std::max(height, 1));
  RgbaPicture shrunk;
  // Rounding up keeps a partial last step, and the source column stays inside: 1001 pixels at
  // factor 4 give 251, the last read from column 1000.
  shrunk.width = (picture.width + across - 1) / across;
  shrunk.height = (picture.height + down - 1) / down;
  shrunk.rgba.resize(static_cast<std::size_t>(shrunk.width) * static_cast<std::size_t>(shrunk.height) * 4);
  for (int y = 0; y < shrunk.height; ++y) {
    for (int x = 0; x < shrunk.width; ++x) {
      const auto from = picture.rgba.begin() +
                        static_cast<std::ptrdiff_t>((static_cast<std::size_t>(y) * down * picture.width + x * across) * 4);
      std::copy(from, from + 4,
                shrunk.rgba.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(y) * shrunk.width + x) * 4));
    }
  }
  return shrunk;
}

RgbaPicture SideBySide(const RgbaPicture& left, const RgbaPicture& right, int gap) {
  RgbaPicture both;
  gap = std::max(gap, 0);
  both.width = left.width + gap + right.width;
  both.height = std::max(left.height, right.height);
  // Zero bytes are transparent, so the gap and the foot of the lower picture need no further
  // drawing.
  both.rgba.assign(static_cast<std::size_t>(both.width) * static_cast<std::size_t>(both.height) * 4, 0);
  const auto place = [&](const RgbaPicture& part, int x0) {
    for (int y = 0; y < part.height; ++y) {
      const auto from = part.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * part.width * 4);
      // Copies a row at a time, since the joined picture has a different row length from its
      // parts.
      std::copy(from, from + static_cast<std::ptrdiff_t>(part.width) * 4,
                both.rgba.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(y) * both.width + x0) * 4));
    }
  };
  place(left, 0);
  place(right, left.width + gap);
  return both;
}

}  // namespace karvel
