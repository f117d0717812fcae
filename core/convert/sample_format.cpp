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
  // The factor 4 turns powers of 16 into powers of 2, and -24 makes the integer a fraction below
  // 1: 0x42640000 has exponent 2 and fraction 0x640000, so 0.390625 * 256 = 100.
  const double value = std::ldexp(static_cast<double>(fraction), 4 * exponent - 24);
  return (word & 0x80000000u) ? -value : value;
}

double IeeeFloat(uint32_t word) {
  const double value = std::bit_cast<float>(word);
  return std::isfinite(value) ? value : 0.0;
}

// One sample's amplitude. Signed samples are sign-extended; unsigned ones
// have the sign bit of their width flipped, which subtracts the zero level
// 2^(bits - 1).
template <int Size, bool BigEndian, bool Signed>
struct IntegerWord {
  static constexpr int kSize = Size;
  static int32_t At(const uint8_t* bytes) {
    constexpr int kShift = 32 - 8 * Size;
    constexpr uint32_t kSignBit = uint32_t{1} << (8 * Size - 1);
    const uint32_t word = DecodeWord<Size, BigEndian>(bytes) ^ (Signed ? 0u : kSignBit);
    return static_cast<int32_t>(word << kShift) >> kShift;
  }
};

template <bool BigEndian, bool Signed, class Use>
void BySize(int size, Use&& use) {
  if (size == 1) return use(IntegerWord<1, BigEndian, Signed>());
  if (size == 2) return use(IntegerWord<2, BigEndian, Signed>());
  use(IntegerWord<4, BigEndian, Signed>());
}

// Calls `use(word)` with the IntegerWord of `format`'s encoding, chosen once
// so that the loop `use` runs over the samples is plain.
template <class Use>
void WithIntegerWord(const SampleFormat& format, Use&& use) {
  const bool is_signed = format.kind == SampleFormat::kSigned;
  if (format.big_endian) {
    is_signed ? BySize<true, true>(format.bytes, use) : BySize<true, false>(format.bytes, use);
  } else {
    is_signed ? BySize<false, true>(format.bytes, use) : BySize<false, false>(format.bytes, use);
  }
}

// Writes the levels `level(amplitude)` of `count` samples little-endian.
template <class Word, class Level>
void PutLevels(const uint8_t* bytes, int count, Level level, uint8_t* out) {
  for (int d = 0; d < count; ++d) PutLevel(level(Word::At(bytes + d * Word::kSize)), out + 2 * d);
}

// A scaled amplitude as a level, kept within the 16-bit range.
template <class Int>
uint16_t Level(Int scaled) {
  return static_cast<uint16_t>(std::clamp<Int>(scaled, -32768, 32767) + 32768);
}

template <bool BigEndian>
void DecodeFloats(const uint8_t* bytes, int count, bool ibm, double* out) {
  for (int d = 0; d < count; ++d) {
    // The stride is four bytes whatever format.bytes says.
    const uint32_t word = DecodeWord<4, BigEndian>(bytes + 4 * d);
    out[d] = ibm ? IbmFloat(word) : IeeeFloat(word);
  }
}

}  // namespace

void DecodeIntegerSamples(const uint8_t* bytes, int count, const SampleFormat& format, int32_t* out) {
  WithIntegerWord(format, [&](auto word) {
    for (int d = 0; d < count; ++d) out[d] = word.At(bytes + d * word.kSize);
  });
}

void WidenIntegerRange(const uint8_t* bytes, int count, const SampleFormat& format, int32_t& low, int32_t& high) {
  WithIntegerWord(format, [&](auto word) {
    int32_t least = low, most = high;  // locals, which the loop keeps in registers
    for (int d = 0; d < count; ++d) {
      const int32_t value = word.At(bytes + d * word.kSize);
      least = std::min(least, value);
      most = std::max(most, value);
    }
    low = least;
    high = most;
  });
}

int64_t ScaledAmplitude(int64_t value, int exponent) {
  if (exponent >= 0) return value * (int64_t{1} << std::min(exponent, 32));
  const int shift = std::min(-exponent, 62);
  const int64_t half = int64_t{1} << (shift - 1);
  return value >= 0 ? (value + half) >> shift : -((-value + half) >> shift);
}

void PutIntegerLevels(const uint8_t* bytes, int count, const SampleFormat& format, int exponent, uint8_t* out) {
  WithIntegerWord(format, [&](auto word) {
    using Word = decltype(word);
    if (exponent >= 0 || exponent < -31) {
      const auto wide = [exponent](int32_t v) { return Level(ScaledAmplitude(v, exponent)); };
      return PutLevels<Word>(bytes, count, wide, out);
    }
    // In 32 bits, where the vector units take four samples at once: a
    // magnitude is at most 2^31 and half of 2^31 at most 2^30, so their sum
    // fits; a negative amplitude is rounded as its magnitude, then negated
    // by its sign mask, as ScaledAmplitude does by a branch.
    const int shift = -exponent;
    const uint32_t half = uint32_t{1} << (shift - 1);
    const auto narrow = [shift, half](int32_t v) {
      const int32_t sign = v >> 31;
      const uint32_t magnitude = (static_cast<uint32_t>(v) ^ static_cast<uint32_t>(sign)) - static_cast<uint32_t>(sign);
      const int32_t rounded = static_cast<int32_t>((magnitude + half) >> shift);
      return Level((rounded ^ sign) - sign);
    };
    PutLevels<Word>(bytes, count, narrow, out);
  });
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
