// The sample encodings the converter reads, and their amplitudes: the
// signed distance of a sample from the zero level of its encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace karvel {

struct SampleFormat {
  enum Kind { kUnsigned, kSigned, kIbmFloat, kIeeeFloat };
  Kind kind = kUnsigned;
  int bytes = 2;            // 1, 2 or 4
  bool big_endian = false;

  bool IsInteger() const { return kind == kUnsigned || kind == kSigned; }
  // Whether samples are 16-bit integers, which the output keeps as they are.
  bool IsSixteenBit() const { return bytes == 2 && IsInteger(); }
};

// The amplitudes of `count` samples at `bytes` (count * format.bytes bytes)
// into `out`: unsigned samples less their zero level 2^(bits - 1), signed
// samples as they are (integer formats only). The encoding is chosen once
// per call, so the loop over the samples is plain.
void DecodeIntegerSamples(const uint8_t* bytes, int count, const SampleFormat& format, int32_t* out);

// Writes a 16-bit output level little-endian at `out` (2 bytes).
inline void PutLevel(uint16_t level, uint8_t* out) {
  out[0] = static_cast<uint8_t>(level & 0xFF);
  out[1] = static_cast<uint8_t>(level >> 8);
}

// Widens [low, high] to take in the amplitudes of `count` integer samples.
void WidenIntegerRange(const uint8_t* bytes, int count, const SampleFormat& format, int32_t& low, int32_t& high);

// An integer amplitude times 2^exponent, rounded half away from zero.
int64_t ScaledAmplitude(int64_t value, int exponent);

// The converter's 16-bit levels of `count` integer samples at `bytes`: each
// amplitude's ScaledAmplitude kept within -32768..32767, plus the zero level
// 32768, written little-endian at `out` (2 * count bytes), decoded and
// scaled in one plain loop.
void PutIntegerLevels(const uint8_t* bytes, int count, const SampleFormat& format, int exponent, uint8_t* out);

// The same for floating-point formats: IBM floats are decoded by their
// hexadecimal exponent; a NaN or infinite IEEE float counts as 0.
void DecodeFloatSamples(const uint8_t* bytes, int count, const SampleFormat& format, double* out);

// Traces of `samples` samples of one encoding decoded into floats, by the
// two routines above: for the readers that process or draw whole profiles.
class FloatSampleDecoder {
 public:
  FloatSampleDecoder(const SampleFormat& format, int samples);
  // `out` holds the trace's `samples` amplitudes.
  void Decode(const uint8_t* bytes, std::span<float> out);

 private:
  SampleFormat format_;
  int samples_;
  std::vector<int32_t> integers_;
  std::vector<double> reals_;
};

}  // namespace karvel
