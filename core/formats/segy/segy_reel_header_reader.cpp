/*
 * Reads a reel header from disk, brings its binary part into little-endian order and counts the
 * traces behind it from the file size. The byte order is settled before any other field is read,
 * so everything after the swap can use the little-endian loaders.
 */
#include <iterator>

#include "core/formats/byte_order.h"
#include "core/formats/file_stream.h"
#include "core/formats/segy/segy_reel_header.h"
#include "platform/files.h"

namespace karvel {
namespace {

constexpr const char* kMessages[] = {
    "ReadSegyReelHdr(): No errors.",
    "ReadSegyReelHdr() ERROR: NULL pointer in parameter list.",
    "ReadSegyReelHdr() ERROR: Opening file.  File or path name not found.",
    "ReadSegyReelHdr() ERROR: Opening file.  Read Access denied.",
    "ReadSegyReelHdr() ERROR: Opening file.  Unknown access error.",
    "ReadSegyReelHdr() ERROR: Short count from fread().",
    "ReadSegyReelHdr() WARNING: ftell() returned error.",
    "ReadSegyReelHdr() ERROR: Header format is not standard SEG-Y.",
};
// Catches an outcome added without a message, but not rows in the wrong order. An outcome added
// behind the last one must also replace the name used here.
static_assert(std::size(kMessages) == kSegyReelNotStandard + 1, "one message per outcome");

}  // namespace

void SwapSegyBinaryHeader(SegyReelHeader* reel_hdr) {
  SegyReelHeader& reel = *reel_hdr;
  for (size_t offset : {segy::kJobId, segy::kLineNumber, segy::kReelNumber}) ReverseFieldBytes(reel, offset, 4);
  // The 32-bit frequency at 3594 is handled as two separate words, so its value is only readable
  // again after a second swap.
  for (size_t offset = segy::kTracesPerRecord; offset < segy::kReelHeaderSize; offset += 2)
    ReverseFieldBytes(reel, offset, 2);
}

ReadSegyReelHdrStatus ReadSegyReelHdr(const char* path, int* swap_bytes, int* num_traces, SegyReelHeader* reel_hdr) {
  if (!path || !swap_bytes || !num_traces || !reel_hdr) return kSegyReelNullArgument;
  UniqueFile file = OpenUniqueFile(path, "rb");
  if (!file) {
    switch (ExplainOpenFailure(path)) {
      case OpenFailure::kNotFound: return kSegyReelNotFound;
      case OpenFailure::kAccessDenied: return kSegyReelAccessDenied;
      case OpenFailure::kOther: return kSegyReelNotOpened;
    }
  }
  SegyReelHeader& reel = *reel_hdr;
  if (std::fread(reel.data(), 1, reel.size(), file.get()) != reel.size()) return kSegyReelShortRead;
  *swap_bytes = LoadI16LE(reel, segy::kFormat) > 255 ? 1 : 0;
  if (*swap_bytes) SwapSegyBinaryHeader(&reel);

  const int16_t format = LoadI16LE(reel, segy::kFormat);
  const int16_t samples = LoadI16LE(reel, segy::kSamples);
  // On this return swap_bytes and the reel header are already filled, while num_traces still holds
  // the caller's value.
  if (format < 1 || format > 4) return kSegyReelNotStandard;
  // The count is read as signed, so more than 32767 samples appear negative and are refused here
  // too.
  if (samples < 1) return kSegyReelNotStandard;

  *num_traces = -1;
  // Exactly 3600 bytes have been read, so this is where the first trace starts.
  const long long position = ftello(file.get());
  const long long size = StreamSize(file.get());
  if (position < 0 || size < 0 || size > kMaxDescribableFileSize) return kSegyReelSizeUnknown;
  // With 512 samples of format 3 a trace takes 240 + 512 * 2 = 1264 bytes, and a file of 130000
  // bytes holds (130000 - 3600) / 1264 = 100 traces. The division drops an incomplete last trace.
  const long long trace_bytes =
      static_cast<long long>(segy::kTraceHeaderSize) + static_cast<long long>(samples) * (format == 3 ? 2 : 4);
  *num_traces = static_cast<int>((size - position) / trace_bytes);
  return kSegyReelRead;
}

const char* ReadSegyReelHdrMessage(int status) {
  if (status < 0 || status >= static_cast<int>(std::size(kMessages)))
    return "ReadSegyReelHdr() ERROR: Unknown status.";
  return kMessages[status];
}

}  // namespace karvel
