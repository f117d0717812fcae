#include "core/convert/sample_format.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/formats/byte_order.h"

namespace karvel {
namespace {

// IBM System/360 single precision: sign bit, 7-bit excess-64 exponent of
// 16, 24-bit fraction.
double IbmFloat(uint32_t word) {
  const uint32_t fraction = word & 0x00FFFFFFu;
  if (fraction == 0) return 0.0;
  const int exponent = static_cast<int>((word >> 24) & 0x7F) - 64;
  const double value = std::ldexp(static_cast<double>(fraction), 4 * exponent - 24);
  return (word & 0x80000000u) ? -value : value;
}

double IeeeFloat(uint32_t word) {
  const double value = std::bit_cast<float>(word);
  return std::isfinite(value) ? value : 0.0;
}

// Signed samples are sign-extended; unsigned ones have the sign bit of
// their width flipped, which subtracts the zero level 2^(bits - 1).
template <int Size, bool BigEndian, bool Signed>
void DecodeIntegers(const uint8_t* bytes, int count, int32_t* out) {
  constexpr int kShift = 32 - 8 * Size;
  constexpr uint32_t kSignBit = uint32_t{1} << (8 * Size - 1);
  for (int d = 0; d < count; ++d) {
    const uint32_t word = DecodeWord<Size, BigEndian>(bytes + d * Size) ^ (Signed ? 0u : kSignBit);
    out[d] = static_cast<int32_t>(word << kShift) >> kShift;
  }
}

template <bool BigEndian, bool Signed>
void DecodeBySize(const uint8_t* bytes, int count, int size, int32_t* out) {
  if (size == 1) return DecodeIntegers<1, BigEndian, Signed>(bytes, count, out);
  if (size == 2) return DecodeIntegers<2, BigEndian, Signed>(bytes, count, out);
  DecodeIntegers<4, BigEndian, Signed>(bytes, count, out);
}

template <bool BigEndian>
void DecodeFloats(const uint8_t* bytes, int count, bool ibm, double* out) {
  for (int d = 0; d < count; ++d) {
    const uint32_t word = DecodeWord<4, BigEndian>(bytes + 4 * d);
    out[d] = ibm ? IbmFloat(word) : IeeeFloat(word);
  }
}

}  // namespace

void DecodeIntegerSamples(const uint8_t* bytes, int count, const SampleFormat& format, int32_t* out) {
  const bool is_signed = format.kind == SampleFormat::kSigned;
  if (format.big_endian) {
    is_signed ? DecodeBySize<true, true>(bytes, count, format.bytes, out)
              : DecodeBySize<true, false>(bytes, count, format.bytes, out);
  } else {
    is_signed ? DecodeBySize<false, true>(bytes, count, format.bytes, out)
              : DecodeBySize<false, false>(bytes, count, format.bytes, out);
  }
}

void DecodeFloatSamples(const uint8_t* bytes, int count, const SampleFormat& format, double* out) {
  const bool ibm = format.kind == SampleFormat::kIbmFloat;
  if (format.big_endian) DecodeFloats<true>(bytes, count, ibm, out);
  else DecodeFloats<false>(bytes, count, ibm, out);
}

FloatSampleDecoder::FloatSampleDecoder(const SampleFormat& format, int samples)
    : format_(format),
      samples_(samples),
      integers_(static_cast<std::size_t>(format.IsInteger() ? samples : 0)),
      reals_(static_cast<std::size_t>(format.IsInteger() ? 0 : samples)) {}

void FloatSampleDecoder::Decode(const uint8_t* bytes, std::span<float> out) {
  if (format_.IsInteger()) {
    DecodeIntegerSamples(bytes, samples_, format_, integers_.data());
    std::copy(integers_.begin(), integers_.end(), out.begin());
  } else {
    DecodeFloatSamples(bytes, samples_, format_, reals_.data());
    std::transform(reals_.begin(), reals_.end(), out.begin(), [](double v) { return static_cast<float>(v); });
  }
}

}  // namespace karvel
