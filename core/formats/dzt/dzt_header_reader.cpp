/*
 * Reads one channel's header from a DZT file, checks it and works out the number of traces from
 * the file size. The first error ends the call, while three milder conditions are noted on the way
 * and merged into one warning at the end. The file's first header is read whatever the channel,
 * because it supplies the channel count and those three conditions; for a later channel the buffer
 * is then overwritten with that channel's header. ProbeDztHeaderSize supplies the header size, on
 * which both the seek and the trace count depend.
 */
#include "core/formats/dzt/dzt_header_reader.h"

#include <iterator>

#include "core/formats/dzt/dzt_probe.h"
#include "core/formats/file_stream.h"

namespace karvel {
namespace {

constexpr const char* kMessages[] = {
    "ReadOneDztHeader(): No errors.",
    "ReadOneDztHeader() ERROR: Function argument list contains a NULL pointer.",
    "ReadOneDztHeader() ERROR: fopen() failed.",
    "ReadOneDztHeader() ERROR: Short count from fread().",
    "ReadOneDztHeader() ERROR: Invalid channel selected.",
    "ReadOneDztHeader() ERROR: Invalid DZT header format - rh_bits not 8,16,32.",
    "ReadOneDztHeader() ERROR: Invalid DZT header format - rh_nsamp not 2**i.",
    "ReadOneDztHeader() ERROR: Invalid DZT header format - rh_nchan not 1,2,3,4.",
    "ReadOneDztHeader() ERROR: Invalid DZT header format - last 50 bytes != 0.",
    "ReadOneDztHeader() WARNING: Header ID is incorrect (not 0x0nFF).",
    "ReadOneDztHeader() WARNING: Possible header corruption -- checksum is wrong.",
    "ReadOneDztHeader() WARNING: Possible modified DZT header - rh_nsamp not 2**i.",
    "ReadOneDztHeader() WARNING: rh_nsamp not 2**i and header ID is incorrect.",
    "ReadOneDztHeader() WARNING: rh_nsamp not 2**i and checksum is wrong.",
    "ReadOneDztHeader() WARNING: header ID is incorrect and checksum is wrong.",
    "ReadOneDztHeader() WARNING: rh_nsamp not 2**i, header ID incorrect, checksum wrong.",
    "ReadOneDztHeader() ERROR: File of 2 GB or more is not supported.",
};
// A status is used directly as the row number. The assertion catches a missing or extra row but
// not rows in the wrong order.
static_assert(std::size(kMessages) == kDztHeaderFileTooLarge + 1, "one message per outcome");

constexpr uint16_t kChannel0Id = 0x00FF;
constexpr uint16_t kUncheckedId = 0x0700;  // accepted without a checksum test

bool IsDztBits(unsigned bits) { return bits == 8 || bits == 16 || bits == 32; }

// The warning status for the noted conditions.
ReadDztHeaderStatus WarningStatus(bool modified, bool wrong_id, bool wrong_checksum) {
  // Combinations are tested before single conditions, which would otherwise hide them.
  if (modified && wrong_id && wrong_checksum) return kDztHeaderModifiedWrongIdAndChecksum;
  if (wrong_id && wrong_checksum) return kDztHeaderWrongIdAndChecksum;
  if (modified && wrong_checksum) return kDztHeaderModifiedWrongChecksum;
  if (modified && wrong_id) return kDztHeaderModifiedWrongId;
  if (modified) return kDztHeaderModified;
  if (wrong_checksum) return kDztHeaderWrongChecksum;
  if (wrong_id) return kDztHeaderWrongId;
  return kDztHeaderRead;
}

}  // namespace

bool DztHeaderChecked(int status) {
  // Depends on the numbering: the warnings 9 to 15 and the too-large status 16 form one unbroken
  // range.
  return status == kDztHeaderRead || (status >= kDztHeaderWrongId && status <= kDztHeaderFileTooLarge);
}

ReadDztHeaderStatus ReadOneDztHeader(const char* path, int* num_hdrs, int* num_traces, int channel,
                                     int* header_bytes, DztHeader* header) {
  if (!path || !num_hdrs || !num_traces || !header) return kDztHeaderNullArgument;
  UniqueFile file = OpenUniqueFile(path, "rb");
  if (!file) return kDztHeaderNotOpened;

  if (header_bytes) *header_bytes = 1024;
  if (!ReadExactly(file.get(), header->bytes)) return kDztHeaderShortRead;
  if (!IsDztBits(header->rh_bits())) return kDztHeaderBadBits;
  // Noted now because the buffer may later be replaced; the warning describes the first header.
  const bool modified = !IsDztPowerOfTwo(header->rh_nsamp());

  *num_hdrs = header->rh_nchan();
  if (*num_hdrs < 1 || *num_hdrs > 4) return kDztHeaderBadNchan;
  // Can only be tested once the first header has given the channel count.
  if (channel < 0 || channel >= *num_hdrs) return kDztHeaderBadChannel;

  const uint16_t id = header->rh_id();
  const bool wrong_id = id != kChannel0Id && id != kUncheckedId;
  // The sum covers the 1024 bytes read, also when the headers are shorter.
  const bool wrong_checksum = id != kUncheckedId && !DztChecksumValid(*header);

  // The probe moves the file position, so the read below seeks from the start of the file.
  const DztProbeResult probe = ProbeDztHeaderSize(file.get(), *num_hdrs);
  if (probe == DztProbeResult::kShortRead) return kDztHeaderShortRead;
  if (probe == DztProbeResult::kNotDzt) return kDztHeaderBadTail;
  const int bytes_per_header = probe == DztProbeResult::k512 ? 512 : 1024;
  if (header_bytes) *header_bytes = bytes_per_header;

  if (channel >= 1) {
    // A 512-byte header fills only half the buffer, and the rest must not keep bytes of the first
    // header.
    header->bytes.fill(0);
    if (!SeekTo(file.get(), static_cast<long long>(channel) * bytes_per_header) ||
        !ReadExactly(file.get(), std::span(header->bytes).first(static_cast<size_t>(bytes_per_header))))
      return kDztHeaderShortRead;
    // The scans are counted with this header's figures: refuse the ones
    // that would divide by zero or count nonsense.
    if (!IsDztBits(header->rh_bits())) return kDztHeaderBadBits;
  }
  // Zero samples would make scan_bytes zero, the divisor below.
  if (header->rh_nsamp() == 0) return kDztHeaderBadNsamp;

  const long long size = StreamSize(file.get());
  if (size < 0) return kDztHeaderShortRead;
  // A scan can be as small as one byte, so this limit also keeps the trace count within an int.
  if (size > kMaxDescribableFileSize) return kDztHeaderFileTooLarge;
  // With 2 channels, 512 samples of 16 bits and 1024-byte headers, a scan takes 1024 bytes. A file
  // of 206848 bytes then holds 204800 data bytes, 200 scans, or 100 per channel. An incomplete
  // scan at the end is dropped by the integer division.
  const long long scan_bytes = static_cast<long long>(header->rh_nsamp()) * (header->rh_bits() / 8);
  const long long data_bytes = size - static_cast<long long>(*num_hdrs) * bytes_per_header;
  *num_traces = static_cast<int>(data_bytes / scan_bytes / *num_hdrs);

  return WarningStatus(modified, wrong_id, wrong_checksum);
}

const char* ReadOneDztHeaderMessage(int status) {
  // Guards the table lookup, since any int can be passed in.
  if (status < 0 || status >= static_cast<int>(std::size(kMessages)))
    return "ReadOneDztHeader() ERROR: Unknown status.";
  return kMessages[status];
}

}  // namespace karvel
