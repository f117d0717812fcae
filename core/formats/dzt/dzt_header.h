// The 1024-byte GSSI DZT header and its packed date-time.
//
// A DZT file holds one header per channel (channel 0 first), then the scans:
// for every position one scan per channel, each rh_nsamp samples of rh_bits
// bits. DztHeader keeps the header as its exact little-endian bytes; the
// fields are read and written at their offsets, so a header can be copied to
// and from a file unchanged on any host.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/formats/byte_order.h"

namespace karvel {

// Byte offsets of the header fields (u16 unless noted).
namespace dzt {
inline constexpr size_t kHeaderSize = 1024;
inline constexpr size_t kId = 0;
inline constexpr size_t kDataOffset = 2;
inline constexpr size_t kNsamp = 4;
inline constexpr size_t kBits = 6;
inline constexpr size_t kZeroLevel = 8;
inline constexpr size_t kScansPerSec = 10;   // f32
inline constexpr size_t kScansPerM = 14;     // f32
inline constexpr size_t kMPerMark = 18;      // f32
inline constexpr size_t kPositionNs = 22;    // f32
inline constexpr size_t kRangeNs = 26;       // f32
inline constexpr size_t kNpasses = 30;
inline constexpr size_t kCreated = 32;       // PackedDateTime
inline constexpr size_t kModified = 36;      // PackedDateTime
inline constexpr size_t kGainOffset = 40;
inline constexpr size_t kGainSize = 42;
inline constexpr size_t kTextOffset = 44;
inline constexpr size_t kTextSize = 46;
inline constexpr size_t kProcOffset = 48;
inline constexpr size_t kProcSize = 50;
inline constexpr size_t kNchan = 52;
inline constexpr size_t kDielectric = 54;    // f32
inline constexpr size_t kTopM = 58;          // f32
inline constexpr size_t kDepthM = 62;        // f32
inline constexpr size_t kReserved = 66;      // 32 bytes
inline constexpr size_t kAntenna = 98;       // 14 bytes of text
inline constexpr size_t kAntennaSize = 14;
inline constexpr size_t kChanMask = 112;
inline constexpr size_t kFileName = 114;     // 12 bytes of text
inline constexpr size_t kFileNameSize = 12;
inline constexpr size_t kChecksum = 126;
inline constexpr size_t kVariableArea = 128;  // range gain, comment, history
}  // namespace dzt

// Date and time packed into 32 bits, least significant first: seconds / 2
// (5 bits), minutes (6), hours (5), day (5), month (4), year - 1980 (7).
struct PackedDateTime {
  uint32_t value = 0;

  static PackedDateTime FromParts(int year, int month, int day, int hour, int minute, int second);
  // The local time now (see LocalTimeNow), as files written now carry it.
  static PackedDateTime Now();
  int second() const { return static_cast<int>(value & 0x1F) * 2; }
  int minute() const { return static_cast<int>((value >> 5) & 0x3F); }
  int hour() const { return static_cast<int>((value >> 11) & 0x1F); }
  int day() const { return static_cast<int>((value >> 16) & 0x1F); }
  int month() const { return static_cast<int>((value >> 21) & 0x0F); }
  int year() const { return 1980 + static_cast<int>(value >> 25); }
};

struct DztHeader {
  std::array<uint8_t, dzt::kHeaderSize> bytes{};

  uint16_t U16(size_t offset) const { return LoadU16LE(bytes, offset); }
  uint32_t U32(size_t offset) const { return LoadU32LE(bytes, offset); }
  float F32(size_t offset) const { return LoadF32LE(bytes, offset); }
  void SetU16(size_t offset, uint16_t value) { StoreU16LE(bytes, offset, value); }
  void SetU32(size_t offset, uint32_t value) { StoreU32LE(bytes, offset, value); }
  void SetF32(size_t offset, float value) { StoreF32LE(bytes, offset, value); }

  uint16_t rh_id() const { return U16(dzt::kId); }
  uint16_t rh_data_offset() const { return U16(dzt::kDataOffset); }
  uint16_t rh_nsamp() const { return U16(dzt::kNsamp); }
  uint16_t rh_bits() const { return U16(dzt::kBits); }
  uint16_t rh_zero_level() const { return U16(dzt::kZeroLevel); }
  float rhf_scans_per_sec() const { return F32(dzt::kScansPerSec); }
  float rhf_scans_per_m() const { return F32(dzt::kScansPerM); }
  float rhf_m_per_mark() const { return F32(dzt::kMPerMark); }
  float rhf_position_ns() const { return F32(dzt::kPositionNs); }
  float rhf_range_ns() const { return F32(dzt::kRangeNs); }
  uint16_t rh_npasses() const { return U16(dzt::kNpasses); }
  PackedDateTime rhb_created() const { return {U32(dzt::kCreated)}; }
  PackedDateTime rhb_modified() const { return {U32(dzt::kModified)}; }
  uint16_t rh_gain_offset() const { return U16(dzt::kGainOffset); }
  uint16_t rh_gain_size() const { return U16(dzt::kGainSize); }
  uint16_t rh_text_offset() const { return U16(dzt::kTextOffset); }
  uint16_t rh_text_size() const { return U16(dzt::kTextSize); }
  uint16_t rh_proc_offset() const { return U16(dzt::kProcOffset); }
  uint16_t rh_proc_size() const { return U16(dzt::kProcSize); }
  uint16_t rh_nchan() const { return U16(dzt::kNchan); }
  float rhf_dielectric() const { return F32(dzt::kDielectric); }
  float rhf_top_m() const { return F32(dzt::kTopM); }
  float rhf_depth_m() const { return F32(dzt::kDepthM); }
  uint16_t rh_chan_mask() const { return U16(dzt::kChanMask); }
  uint16_t rh_checksum() const { return U16(dzt::kChecksum); }
  std::string rh_antenna() const { return Text(dzt::kAntenna, dzt::kAntennaSize); }
  std::string rh_file_name() const { return Text(dzt::kFileName, dzt::kFileNameSize); }

  // The text of `size` bytes at `offset`, up to its first zero byte; the
  // part outside the header is left out.
  std::string Text(size_t offset, size_t size) const;
  // The comment text and the processing history (rh_text_size, rh_proc_size
  // bytes at their offsets, up to the first zero; empty when either figure is
  // 0 or the block starts outside the variable area).
  std::string CommentText() const;
  std::string ProcessingHistory() const;
};

// The 16-bit wrapping sum of the header's 512 little-endian words, with the
// rh_checksum field counted as 0.
uint16_t DztChecksum(std::span<const uint8_t, dzt::kHeaderSize> bytes);
inline uint16_t DztChecksum(const DztHeader& header) { return DztChecksum(header.bytes); }

// Whether rh_checksum equals the sum.
inline bool DztChecksumValid(const DztHeader& header) {
  return header.rh_checksum() == DztChecksum(header);
}

// Whether n is 2^i for some i from 1 to 16 (a regular rh_nsamp).
bool IsDztPowerOfTwo(unsigned n);

}  // namespace karvel
