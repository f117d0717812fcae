// The sample encodings the converter reads, and their amplitudes: the
// signed distance of a sample from the zero level of its encoding.
#pragma once

#include <cstddef>
#include <cstdint>

namespace karvel {

struct SampleFormat {
  enum Kind { kUnsigned, kSigned, kIbmFloat, kIeeeFloat };
  Kind kind = kUnsigned;
  int bytes = 2;            // 1, 2 or 4
  bool big_endian = false;

  // Whether samples are 16-bit integers, which the output keeps as they are.
  bool IsSixteenBit() const { return bytes == 2 && (kind == kUnsigned || kind == kSigned); }
};

// The amplitude of the sample at `bytes` (at least format.bytes long):
// unsigned samples less their zero level 2^(bits - 1), signed and floating
// samples as they are. IBM floats are decoded by their hexadecimal
// exponent; a NaN or infinite IEEE float counts as 0.
double SampleAmplitude(const uint8_t* bytes, const SampleFormat& format);

}  // namespace karvel
