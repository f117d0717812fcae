// The converter's 16-bit levels of integer samples, decoded and scaled in
// one loop, against the plain arithmetic they stand for: the amplitude times
// 2^exponent rounded half away from zero (exact in a long double), kept
// within -32768..32767, plus 32768, little-endian.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/convert/sample_format.h"

namespace karvel {
namespace {

uint16_t ExpectedLevel(int64_t amplitude, int exponent) {
  const long double scaled = std::ldexp(static_cast<long double>(amplitude), exponent);
  const long long rounded = std::llround(scaled);
  return static_cast<uint16_t>(std::clamp<long long>(rounded, -32768, 32767) + 32768);
}

// The bytes of `amplitude` in `format`: unsigned samples carry it above the
// zero level 2^(bits - 1).
void Encode(int64_t amplitude, const SampleFormat& format, std::vector<uint8_t>& bytes) {
  const int bits = 8 * format.bytes;
  const uint64_t word = static_cast<uint64_t>(
      format.kind == SampleFormat::kSigned ? amplitude : amplitude + (int64_t{1} << (bits - 1)));
  for (int i = 0; i < format.bytes; ++i) {
    const int shift = 8 * (format.big_endian ? format.bytes - 1 - i : i);
    bytes.push_back(static_cast<uint8_t>(word >> shift));
  }
}

// Amplitudes where rounding or the range turns: each width's extremes, and
// the values on, just below and just above every halfway point of a shift.
std::vector<int64_t> Amplitudes(const SampleFormat& format) {
  const int bits = 8 * format.bytes;
  const int64_t lowest = -(int64_t{1} << (bits - 1)), highest = (int64_t{1} << (bits - 1)) - 1;
  std::vector<int64_t> values = {0, 1, -1, 2, -2, 3, -3, lowest, lowest + 1, highest, highest - 1, 32767, -32768};
  for (int shift = 1; shift < bits; ++shift) {
    const int64_t half = int64_t{1} << (shift - 1), whole = int64_t{1} << shift;
    for (const int64_t base : {half, whole + half, 3 * whole + half}) {
      for (const int64_t near : {base - 1, base, base + 1}) {
        values.push_back(near);
        values.push_back(-near);
      }
    }
  }
  values.erase(std::remove_if(values.begin(), values.end(), [&](int64_t v) { return v < lowest || v > highest; }),
               values.end());
  return values;
}

struct Encoding {
  const char* name;
  SampleFormat format;
};

const Encoding kEncodings[] = {
    {"8-bit unsigned", {SampleFormat::kUnsigned, 1, false}},
    {"16-bit unsigned", {SampleFormat::kUnsigned, 2, false}},
    {"16-bit signed", {SampleFormat::kSigned, 2, false}},
    {"16-bit signed big-endian", {SampleFormat::kSigned, 2, true}},
    {"32-bit unsigned", {SampleFormat::kUnsigned, 4, false}},
    {"32-bit signed", {SampleFormat::kSigned, 4, false}},
    {"32-bit signed big-endian", {SampleFormat::kSigned, 4, true}},
};

// Scales up (small amplitudes), none, the shifts of 32-bit data, the
// largest a 32-bit shift takes and those beyond it.
const int kExponents[] = {14, 3, 0, -1, -2, -7, -16, -17, -30, -31, -32, -33, -40, -62, -70};

TEST(IntegerSampleLevels, AreTheRoundedScaledAmplitudesForEveryEncodingAndScale) {
  for (const Encoding& encoding : kEncodings) {
    const std::vector<int64_t> amplitudes = Amplitudes(encoding.format);
    std::vector<uint8_t> bytes;
    for (const int64_t amplitude : amplitudes) Encode(amplitude, encoding.format, bytes);
    const int count = static_cast<int>(amplitudes.size());
    for (const int exponent : kExponents) {
      std::vector<uint8_t> out(2 * amplitudes.size(), 0xAB);
      PutIntegerLevels(bytes.data(), count, encoding.format, exponent, out.data());
      for (size_t i = 0; i < amplitudes.size(); ++i) {
        const uint16_t level = static_cast<uint16_t>(out[2 * i] | (out[2 * i + 1] << 8));
        ASSERT_EQ(level, ExpectedLevel(amplitudes[i], exponent))
            << encoding.name << ", amplitude " << amplitudes[i] << " x 2^" << exponent;
      }
    }
  }
}

TEST(IntegerSampleLevels, RangeTakesInEveryAmplitudeOfEveryEncoding) {
  for (const Encoding& encoding : kEncodings) {
    const std::vector<int64_t> amplitudes = Amplitudes(encoding.format);
    std::vector<uint8_t> bytes;
    for (const int64_t amplitude : amplitudes) Encode(amplitude, encoding.format, bytes);
    int32_t low = 0, high = 0;
    WidenIntegerRange(bytes.data(), static_cast<int>(amplitudes.size()), encoding.format, low, high);
    EXPECT_EQ(low, *std::min_element(amplitudes.begin(), amplitudes.end())) << encoding.name;
    EXPECT_EQ(high, *std::max_element(amplitudes.begin(), amplitudes.end())) << encoding.name;
    // A range already wider stays as it was.
    int32_t wide_low = -(1 << 30), wide_high = 1 << 30;
    WidenIntegerRange(bytes.data(), 1, encoding.format, wide_low, wide_high);
    EXPECT_EQ(wide_low, -(1 << 30)) << encoding.name;
    EXPECT_EQ(wide_high, 1 << 30) << encoding.name;
  }
}

}  // namespace
}  // namespace karvel
