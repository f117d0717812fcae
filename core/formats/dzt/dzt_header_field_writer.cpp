/*
 * Applies one coded change to a DZT header in memory, then stores a fresh checksum over the
 * result. A null value goes to the setters that need none, 4-byte fields are copied through an
 * offset lookup, and the other codes are checked one by one in a switch. Edits in the variable
 * area share ResizeBlock, which only moves bytes, so its callers must keep the offset and size
 * fields in step. On a blank header, gain points come before gain values, and a comment or gain
 * points before the history, because the earlier calls store the count and offsets that the later
 * ones read.
 */
#include "core/formats/dzt/dzt_header_field_writer.h"

#include <algorithm>
#include <cstring>

namespace karvel {
namespace {

constexpr long kEnd = static_cast<long>(dzt::kHeaderSize);
constexpr long kAreaStart = static_cast<long>(dzt::kVariableArea);
constexpr unsigned kMaxGainPoints = 8;

// Goes through memcpy so that the caller's pointer may have any alignment.
uint16_t ValueU16(const void* value) {
  uint16_t n;
  std::memcpy(&n, value, sizeof n);
  return n;
}

uint32_t Value4(const void* value) {
  uint32_t n;
  std::memcpy(&n, value, sizeof n);
  return n;
}

float ValueF32(const void* value) {
  float n;
  std::memcpy(&n, value, sizeof n);
  return n;
}

// Puts the first `limit` characters of `text` at `offset`, zero-padded to
// `limit` bytes.
void PutPaddedText(DztHeader& header, size_t offset, const char* text, size_t limit) {
  const size_t count = strnlen(text, limit);
  std::memcpy(header.bytes.data() + offset, text, count);
  std::memset(header.bytes.data() + offset + count, 0, limit - count);
}

void SetChanMask(DztHeader& header) {
  const uint16_t nchan = header.rh_nchan();
  // The low bits hold one bit per channel: 3 channels give (1 << 3) - 1 = 7, so the mask is
  // 0x5307. Any other channel count leaves the mask as it was.
  if (nchan >= 1 && nchan <= 4) header.SetU16(dzt::kChanMask, static_cast<uint16_t>(0x5300 | ((1 << nchan) - 1)));
}

// Gives the block at `offset` the new size `new_size` instead of `old_size`,
// moving everything behind it up to the header's end along.
void ResizeBlock(DztHeader& header, long offset, long old_size, long new_size) {
  auto& b = header.bytes;
  if (new_size > old_size) {
    const long shift = new_size - old_size;
    // Runs from the last byte down so that each byte is read before it is overwritten. Growing a
    // block at 128 from 10 to 18 bytes shifts by 8: byte 1023 takes byte 1015, and the last move
    // puts byte 138 at 146.
    for (long target = kEnd - 1; target - shift >= offset + old_size; --target)
      b[static_cast<size_t>(target)] = b[static_cast<size_t>(target - shift)];
  } else if (new_size < old_size) {
    const long shift = old_size - new_size;
    // Shrinking must run upwards for the same reason, as the source now lies behind the target.
    for (long source = offset + old_size; source < kEnd; ++source)
      b[static_cast<size_t>(source - shift)] = b[static_cast<size_t>(source)];
  }
}

// Resizes the text block at `offset_field` / `size_field` to hold `text`
// and a terminating zero, cutting the text to the room left in the header.
// False when nothing was stored (empty text, or no room).
bool StoreTextBlock(DztHeader& header, size_t offset_field, size_t size_field, const char* text) {
  const long offset = header.U16(offset_field);
  if (offset < kAreaStart) return false;  // would overwrite the fixed fields
  // The size counts the terminating zero. At offset 1000 there are 24 bytes left, so at most 23
  // characters are kept.
  const long size = std::min<long>(static_cast<long>(std::strlen(text)) + 1, kEnd - offset);
  if (size < 2) return false;
  // The size field must still hold the old size here, since it tells where the bytes to be moved
  // begin.
  ResizeBlock(header, offset, header.U16(size_field), size);
  header.SetU16(size_field, static_cast<uint16_t>(size));
  std::memcpy(header.bytes.data() + offset, text, static_cast<size_t>(size - 1));
  header.bytes[static_cast<size_t>(offset + size - 1)] = 0;
  return true;
}

void SetGainPoints(DztHeader& header, uint16_t count) {
  header.SetU16(dzt::kGainOffset, dzt::kVariableArea);
  if (count < 2 || count > kMaxGainPoints) return;
  // The block is a 2-byte count followed by 4 bytes per point, so its old size follows from the
  // count stored in it, which has to be read before the new one replaces it. Going from 2 to 8
  // points grows the block from 10 to 34 bytes and puts the text at 162.
  const long old_count = header.U16(dzt::kVariableArea);
  const auto new_size = static_cast<uint16_t>(4 * count + 2);
  ResizeBlock(header, kAreaStart, 4 * old_count + 2, new_size);
  header.SetU16(dzt::kVariableArea, count);
  header.SetU16(dzt::kGainSize, new_size);
  header.SetU16(dzt::kTextOffset, static_cast<uint16_t>(dzt::kVariableArea + new_size));
  // Relies on the text offset stored just above; the history follows directly behind the text.
  header.SetU16(dzt::kProcOffset, static_cast<uint16_t>(header.rh_text_offset() + header.rh_text_size()));
}

void SetGainValues(DztHeader& header, const void* values) {
  const long offset = header.rh_gain_offset();
  // Both count bytes must lie inside the header before they are read.
  if (offset < kAreaStart || offset + 2 > kEnd) return;
  const unsigned count = header.U16(static_cast<size_t>(offset));
  // A larger count is no valid gain block, and the caller's array holds at
  // most the points that block could have.
  if (count > kMaxGainPoints) return;
  // Whole values that fit behind the count: at offset 1000 this is (1024 - 1000 - 2) / 4 = 5.
  const auto room = static_cast<unsigned>((kEnd - offset - 2) / 4);
  const auto* source = static_cast<const uint8_t*>(values);
  for (unsigned i = 0; i < std::min(count, room); ++i)
    header.SetU32(static_cast<size_t>(offset + 2 + 4 * i), Value4(source + 4 * i));
}

void SetComment(DztHeader& header, const char* text) {
  // A zero offset means the comment has no place yet. It goes behind the gain block, for example
  // 128 + 34 = 162, or to the start of the variable area when the gain fields are zero too.
  if (header.rh_text_offset() == 0) {
    header.SetU16(dzt::kTextOffset, static_cast<uint16_t>(header.rh_gain_offset() + header.rh_gain_size()));
    if (header.rh_text_offset() == 0) header.SetU16(dzt::kTextOffset, dzt::kVariableArea);
  }
  // The history moved along with the resize, so its offset is updated only if the comment was
  // stored. Text "abc" at 162 takes 4 bytes and puts the history at 166.
  if (StoreTextBlock(header, dzt::kTextOffset, dzt::kTextSize, text))
    header.SetU16(dzt::kProcOffset, static_cast<uint16_t>(header.rh_text_offset() + header.rh_text_size()));
}

// Codes whose value is 4 bytes copied into the field at the given offset.
size_t CopiedFieldOffset(unsigned code) {
  switch (code) {
    case DZT_RHF_SCANS_PER_M: return dzt::kScansPerM;
    case DZT_RHF_M_PER_MARK: return dzt::kMPerMark;
    case DZT_RHF_POSITION_NS: return dzt::kPositionNs;
    case DZT_RHF_RANGE_NS: return dzt::kRangeNs;
    case DZT_RHB_CREATED: return dzt::kCreated;
    case DZT_RHB_MODIFIED: return dzt::kModified;
    case DZT_RHF_DIELECTRIC: return dzt::kDielectric;
    case DZT_RHF_TOP_M: return dzt::kTopM;
    case DZT_RHF_DEPTH_M: return dzt::kDepthM;
    // Zero tells SetField that the code is not a plain copy, so no copied field may have offset 0.
    default: return 0;
  }
}

// The codes that take no value.
void SetFieldWithoutValue(unsigned code, DztHeader& header) {
  switch (code) {
    case DZT_RH_DATA_OFFSET: header.SetU16(dzt::kDataOffset, 1024); break;
    case DZT_RH_ZERO_LEVEL:
      // The zero level is the middle of the unsigned sample range: 128 for 8 bits, 32768 for 16.
      // The middle of a 32-bit range would not fit this 16-bit field.
      if (header.rh_bits() == 8 || header.rh_bits() == 16)
        header.SetU16(dzt::kZeroLevel, static_cast<uint16_t>(1u << (header.rh_bits() - 1)));
      break;
    case DZT_RH_GAIN_OFFSET: header.SetU16(dzt::kGainOffset, dzt::kVariableArea); break;
    case DZT_RH_TEXT_OFFSET:
      // Without a described gain block the sum would not point behind one, so the old offset
      // stays.
      if (header.rh_gain_offset() != 0 && header.rh_gain_size() != 0)
        header.SetU16(dzt::kTextOffset, static_cast<uint16_t>(header.rh_gain_offset() + header.rh_gain_size()));
      break;
    case DZT_RH_PROC_OFFSET:
      if (header.rh_text_offset() != 0 && header.rh_text_size() != 0)
        header.SetU16(dzt::kProcOffset, static_cast<uint16_t>(header.rh_text_offset() + header.rh_text_size()));
      break;
    case DZT_RH_CHAN_MASK: SetChanMask(header); break;
    default: break;  // sizes, reserved, checksum and unknown codes: no change
  }
}

void SetField(unsigned code, const void* value, DztHeader& header) {
  if (!value) {
    SetFieldWithoutValue(code, header);
    return;
  }
  if (const size_t offset = CopiedFieldOffset(code); offset != 0) {
    // The bits are copied without conversion, which lets floats and packed dates share this path.
    header.SetU32(offset, Value4(value));
    return;
  }
  switch (code) {
    case DZT_RH_ID:
      // Turns a number from 0 to 3 into an ID whose low byte is 0xFF: 0 gives 0x00FF and 2 gives
      // 0x02FF.
      if (ValueU16(value) <= 3) header.SetU16(dzt::kId, static_cast<uint16_t>(ValueU16(value) * 256 + 255));
      break;
    case DZT_RH_NSAMP: {
      const uint16_t n = ValueU16(value);
      if (n == 256 || n == 512 || n == 1024) header.SetU16(dzt::kNsamp, n);
      break;
    }
    case DZT_RH_BITS: {
      const uint16_t bits = ValueU16(value);
      if (bits == 8 || bits == 16) {
        header.SetU16(dzt::kBits, bits);
        header.SetU16(dzt::kZeroLevel, static_cast<uint16_t>(1u << (bits - 1)));
      }
      break;
    }
    case DZT_RHF_SCANS_PER_SEC: {
      const float rate = ValueF32(value);
      // A NaN fails both comparisons and is therefore refused.
      if (rate >= 0.1 && rate <= 128) header.SetF32(dzt::kScansPerSec, rate);
      break;
    }
    case DZT_RH_NPASSES:
      if (ValueU16(value) >= 1) header.SetU16(dzt::kNpasses, ValueU16(value));
      break;
    case DZT_RH_NCHAN: {
      const uint16_t n = ValueU16(value);
      if (n >= 1 && n <= 4) {
        header.SetU16(dzt::kNchan, n);
        SetChanMask(header);
      }
      break;
    }
    case DZT_RH_ANTENNA:
      PutPaddedText(header, dzt::kAntenna, static_cast<const char*>(value), 13);
      // The padded text covers 13 bytes; this fourteenth one closes a parenthesis opened at the
      // ninth character, or ends the text with a zero.
      header.bytes[dzt::kAntenna + 13] = header.bytes[dzt::kAntenna + 8] == '(' ? ')' : 0;
      break;
    case DZT_RH_FILE_NAME: PutPaddedText(header, dzt::kFileName, static_cast<const char*>(value), 8); break;
    case DZT_GAIN_POINTS: SetGainPoints(header, ValueU16(value)); break;
    case DZT_GAIN_VALUES: SetGainValues(header, value); break;
    case DZT_COMMENT_TEXT: SetComment(header, static_cast<const char*>(value)); break;
    case DZT_PROC_HIST:
      StoreTextBlock(header, dzt::kProcOffset, dzt::kProcSize, static_cast<const char*>(value));
      break;
    default: SetFieldWithoutValue(code, header); break;
  }
}

}  // namespace

void SetDztHeaderField(unsigned code, const void* value, DztHeader* header) {
  if (!header) return;
  SetField(code, value, *header);
  header->SetU16(dzt::kChecksum, DztChecksum(*header));
}

}  // namespace karvel
