#include "core/convert/sample_format.h"

#include <bit>
#include <cmath>

namespace karvel {
namespace {

uint32_t LoadWord(const uint8_t* bytes, int size, bool big_endian) {
  uint32_t value = 0;
  for (int i = 0; i < size; ++i) {
    const int at = big_endian ? i : size - 1 - i;
    value = (value << 8) | bytes[at];
  }
  return value;
}

// IBM System/360 single precision: sign bit, 7-bit excess-64 exponent of
// 16, 24-bit fraction.
double IbmFloat(uint32_t word) {
  const uint32_t fraction = word & 0x00FFFFFFu;
  if (fraction == 0) return 0.0;
  const int exponent = static_cast<int>((word >> 24) & 0x7F) - 64;
  const double value = std::ldexp(static_cast<double>(fraction), 4 * exponent - 24);
  return (word & 0x80000000u) ? -value : value;
}

}  // namespace

double SampleAmplitude(const uint8_t* bytes, const SampleFormat& format) {
  const uint32_t word = LoadWord(bytes, format.bytes, format.big_endian);
  const int bits = 8 * format.bytes;
  switch (format.kind) {
    case SampleFormat::kUnsigned: return static_cast<double>(word) - std::ldexp(1.0, bits - 1);
    case SampleFormat::kSigned: {
      // Sign-extend from the sample's width.
      const int64_t value = static_cast<int64_t>(word) - ((word >> (bits - 1)) & 1 ? (int64_t{1} << bits) : 0);
      return static_cast<double>(value);
    }
    case SampleFormat::kIbmFloat: return IbmFloat(word);
    case SampleFormat::kIeeeFloat: {
      const double value = std::bit_cast<float>(word);
      return std::isfinite(value) ? value : 0.0;
    }
  }
  return 0.0;
}

}  // namespace karvel
