// Loading and storing binary fields at explicit byte offsets in an explicit
// byte order, so file layouts never depend on the host's struct packing or
// endianness.
//
// Every Load/Store call checks that the field lies inside the buffer, in
// every build: a field outside it is a fault in the caller's layout, and the
// program stops there rather than read or write past the buffer. The sample
// loops check a whole record once and then decode its words with DecodeWord.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace karvel {

// Reports a field outside its buffer on stderr and aborts.
[[noreturn]] void FieldOutOfRange(size_t offset, size_t width, size_t size);

inline void CheckField(size_t size, size_t offset, size_t width) {
  if (width > size || offset > size - width) [[unlikely]] FieldOutOfRange(offset, width, size);
}

// The `Size`-byte (1, 2 or 4) unsigned word at `bytes`. Unchecked: the caller
// has checked that the record holding it lies inside its buffer.
template <int Size, bool BigEndian = false>
constexpr uint32_t DecodeWord(const uint8_t* bytes) {
  static_assert(Size == 1 || Size == 2 || Size == 4);
  uint32_t value = 0;
  for (int i = 0; i < Size; ++i) value = (value << 8) | bytes[BigEndian ? i : Size - 1 - i];
  return value;
}

inline uint16_t LoadU16LE(std::span<const uint8_t> bytes, size_t offset) {
  CheckField(bytes.size(), offset, 2);
  return static_cast<uint16_t>(DecodeWord<2>(bytes.data() + offset));
}

inline int16_t LoadI16LE(std::span<const uint8_t> bytes, size_t offset) {
  return static_cast<int16_t>(LoadU16LE(bytes, offset));
}

// A 16-bit field in the byte order the caller has found its file to use.
inline uint16_t LoadU16(std::span<const uint8_t> bytes, size_t offset, bool big_endian) {
  CheckField(bytes.size(), offset, 2);
  const uint8_t* at = bytes.data() + offset;
  return static_cast<uint16_t>(big_endian ? DecodeWord<2, true>(at) : DecodeWord<2>(at));
}

inline int16_t LoadI16(std::span<const uint8_t> bytes, size_t offset, bool big_endian) {
  return static_cast<int16_t>(LoadU16(bytes, offset, big_endian));
}

inline uint32_t LoadU32LE(std::span<const uint8_t> bytes, size_t offset) {
  CheckField(bytes.size(), offset, 4);
  return DecodeWord<4>(bytes.data() + offset);
}

inline float LoadF32LE(std::span<const uint8_t> bytes, size_t offset) {
  return std::bit_cast<float>(LoadU32LE(bytes, offset));
}

inline void StoreU16LE(std::span<uint8_t> bytes, size_t offset, uint16_t value) {
  CheckField(bytes.size(), offset, 2);
  bytes[offset] = static_cast<uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

inline void StoreI16LE(std::span<uint8_t> bytes, size_t offset, int16_t value) {
  StoreU16LE(bytes, offset, static_cast<uint16_t>(value));
}

inline void StoreU32LE(std::span<uint8_t> bytes, size_t offset, uint32_t value) {
  CheckField(bytes.size(), offset, 4);
  for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

inline void StoreF32LE(std::span<uint8_t> bytes, size_t offset, float value) {
  StoreU32LE(bytes, offset, std::bit_cast<uint32_t>(value));
}

// Reverses the `width` bytes of one field in place (2 or 4 bytes), turning a
// big-endian field into a little-endian one and back.
inline void ReverseFieldBytes(std::span<uint8_t> bytes, size_t offset, size_t width) {
  CheckField(bytes.size(), offset, width);
  for (size_t i = 0; i < width / 2; ++i) {
    const uint8_t low = bytes[offset + i];
    bytes[offset + i] = bytes[offset + width - 1 - i];
    bytes[offset + width - 1 - i] = low;
  }
}

}  // namespace karvel
