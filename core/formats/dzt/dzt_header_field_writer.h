// Changing one field of a DZT header by its code, keeping the variable area
// (range gain, comment text, processing history) packed and the checksum
// right.
#pragma once

#include "core/formats/dzt/dzt_header.h"

namespace karvel {

// Field codes, in the order of the header fields. `value` points to what
// each code takes: a u16 (uint16_t) for the ID number, nsamp, bits, npasses,
// nchan and gain-point count; a float for scans per second; 4 bytes (a float
// or a PackedDateTime / uint32_t) for the copied fields; a zero-terminated
// text for the antenna, file name, comment and history; an array of 4-byte
// values (floats) for the gain values. Codes marked "none" ignore `value`.
inline constexpr unsigned DZT_RH_ID = 0, DZT_RH_DATA_OFFSET = 1 /* none */, DZT_RH_NSAMP = 2,
                          DZT_RH_BITS = 3, DZT_RH_ZERO_LEVEL = 4 /* none */,
                          DZT_RHF_SCANS_PER_SEC = 5, DZT_RHF_SCANS_PER_M = 6,
                          DZT_RHF_M_PER_MARK = 7, DZT_RHF_POSITION_NS = 8, DZT_RHF_RANGE_NS = 9,
                          DZT_RH_NPASSES = 10, DZT_RHB_CREATED = 11, DZT_RHB_MODIFIED = 12,
                          DZT_RH_GAIN_OFFSET = 13 /* none */, DZT_RH_GAIN_SIZE = 14 /* none */,
                          DZT_RH_TEXT_OFFSET = 15 /* none */, DZT_RH_TEXT_SIZE = 16 /* none */,
                          DZT_RH_PROC_OFFSET = 17 /* none */, DZT_RH_PROC_SIZE = 18 /* none */,
                          DZT_RH_NCHAN = 19, DZT_RHF_DIELECTRIC = 20, DZT_RHF_TOP_M = 21,
                          DZT_RHF_DEPTH_M = 22, DZT_RESERVED = 23 /* none */, DZT_RH_ANTENNA = 24,
                          DZT_RH_CHAN_MASK = 25 /* none */, DZT_RH_FILE_NAME = 26,
                          DZT_RH_CHECKSUM = 27 /* none */, DZT_GAIN_POINTS = 28,
                          DZT_GAIN_VALUES = 29, DZT_COMMENT_TEXT = 30, DZT_PROC_HIST = 31;

// Sets the field of `code` from `value`. It never reports failure: a value
// it does not accept (or a null `value`) leaves the field unchanged. After
// every call, whatever the code, rh_checksum is recomputed and stored.
//
// Growing or shrinking the range-gain block, comment or history moves
// everything behind it up to byte 1023 (bytes pushed past the end are
// lost). A block is never written outside the variable area (128..1023): a
// comment or history that does not fit behind its offset is cut to the room
// left, a block whose offset lies below 128 is not written, and the gain
// values are only copied for a count of at most 8 and as far as they fit.
void SetDztHeaderField(unsigned code, const void* value, DztHeader* header);

}  // namespace karvel
