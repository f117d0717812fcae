// Trace reversal of a GSSI DZT file: the channel headers are copied with a
// new modification date (and, in the first, a comment line naming the
// reversal), then the scan groups follow in reverse order, each group's
// scans kept together and in channel order.
#include <algorithm>
#include <vector>

#include "core/formats/byte_order.h"
#include "core/formats/dzt/dzt_header_reader.h"
#include "core/formats/reverse_run.h"
#include "core/formats/dzt/dzt_header_field_writer.h"
#include "core/formats/text/string_printf.h"

namespace karvel {
namespace {

constexpr size_t kCommentLimit = 399;
// The reversal line is appended only while the comment stays shorter.
constexpr size_t kCommentWithLineLimit = 398;

// End of the used part of the variable area (range gain, comment, history).
long VariableAreaEnd(const DztHeader& header) {
  long end = static_cast<long>(dzt::kVariableArea);
  const auto extend = [&end](long offset, long size) {
    if (offset >= static_cast<long>(dzt::kVariableArea) && size > 0) end = std::max(end, offset + size);
  };
  extend(header.rh_gain_offset(), header.rh_gain_size());
  extend(header.rh_text_offset(), header.rh_text_size());
  extend(header.rh_proc_offset(), header.rh_proc_size());
  return end;
}

// Whether a comment of `length` characters leaves the variable area inside
// the header's `header_bytes` and off its last 51 bytes: the blocks behind
// the comment move up with it, what is pushed past the end is lost, and
// readers tell the header size by those last bytes being zero.
bool CommentFits(const DztHeader& header, size_t length, int header_bytes) {
  constexpr long kZeroTail = 51;
  long offset = header.rh_text_offset();
  if (offset == 0) offset = header.rh_gain_offset() + header.rh_gain_size();
  if (offset == 0) offset = static_cast<long>(dzt::kVariableArea);
  const long old_size = header.rh_text_size();
  const long new_size = static_cast<long>(length) + 1;
  const long end = VariableAreaEnd(header);
  const long moved_end = end > offset + old_size ? end + new_size - old_size : end;
  return std::max(offset + new_size, moved_end) <= header_bytes - kZeroTail;
}

void AppendReversalComment(DztHeader& header, int header_bytes, const char* in_path) {
  std::string text = header.CommentText().substr(0, kCommentLimit);
  const std::string longer = text + ReversalLine(in_path);
  if (longer.size() < kCommentWithLineLimit && CommentFits(header, longer.size(), header_bytes)) text = longer;
  SetDztHeaderField(DZT_COMMENT_TEXT, text.c_str(), &header);
}

// With 512-byte headers a header's checksum covers the 1024 bytes from its
// start in the file, so also the header after it or the first scans, which
// are now others than in the input. The sums are taken again over the
// written file, from the last header down (each covers the next one's sum).
bool StampShortHeaderChecksums(std::FILE* out, int num_hdrs, int header_bytes) {
  const size_t covered = static_cast<size_t>((num_hdrs - 1) * header_bytes) + dzt::kHeaderSize;
  std::vector<uint8_t> bytes(covered, 0);  // a shorter file counts as zero-padded
  if (std::fflush(out) != 0 || !SeekTo(out, 0)) return false;
  if (std::fread(bytes.data(), 1, covered, out) < covered && std::ferror(out)) return false;
  for (int channel = num_hdrs - 1; channel >= 0; --channel) {
    const size_t at = static_cast<size_t>(channel * header_bytes);
    const std::span<const uint8_t, dzt::kHeaderSize> header(bytes.data() + at, dzt::kHeaderSize);
    StoreU16LE(bytes, at + dzt::kChecksum, DztChecksum(header));
    if (!SeekTo(out, static_cast<long long>(at + dzt::kChecksum)) ||
        std::fwrite(bytes.data() + at + dzt::kChecksum, 1, 2, out) != 2)
      return false;
  }
  return std::fflush(out) == 0;
}

}  // namespace

TraceFlipResult ReverseDzt(TraceFlipRun& run) {
  // The output is opened for update as well, so the checksums of 512-byte
  // headers can be taken over the written bytes.
  UniqueFile in;
  TraceFlipOutput out;
  if (auto failure = OpenTraceFlipStreams(run, "DZT", kTraceFlipNoHeader, "w+b", in, out)) return *failure;
  const auto close_both = [&in, &out] {
    in.reset();
    out.reset();
  };

  DztHeader header;
  int num_hdrs = 0, num_traces = 0, header_bytes = 0;
  if (const ReadDztHeaderStatus status =
          ReadOneDztHeader(run.in_path(), &num_hdrs, &num_traces, 0, &header_bytes, &header);
      status != kDztHeaderRead) {
    // Warnings stop the reversal too: a modified header, a wrong ID or a
    // wrong checksum.
    close_both();
    return run.FailInBox(kTraceFlipBadHeader, StringPrintf("\n%s\n", ReadOneDztHeaderMessage(status)));
  }
  const int nchan = header.rh_nchan();
  TraceLayout layout;
  layout.unit = static_cast<long long>(nchan) * header.rh_nsamp() * (header.rh_bits() / 8);
  layout.front = static_cast<long long>(nchan) * header_bytes;
  layout.data = TraceFlipStreamSize(in.get()) - layout.front;
  CopyBlock block;
  if (auto failure = PrepareCopyBlock(run, layout, block)) return *failure;

  const uint32_t modified = PackedDateTime::Now().value;
  for (int channel = 0; channel < nchan; ++channel) {
    if (ReadOneDztHeader(run.in_path(), &num_hdrs, &num_traces, channel, nullptr, &header) != kDztHeaderRead) {
      close_both();
      return run.FailInBox(kTraceFlipBadHeader,
                           StringPrintf("\nTRACEFLIP: ERROR - short count from fread() of file %s\n", run.in_path()));
    }
    // Only the header's own bytes are edited and kept; for channel 0 of a
    // file with 512-byte headers the buffer's second half holds what follows.
    std::fill(header.bytes.begin() + header_bytes, header.bytes.end(), 0);
    SetDztHeaderField(DZT_RHB_MODIFIED, &modified, &header);
    if (channel == 0) AppendReversalComment(header, header_bytes, run.in_path());
    if (std::fwrite(header.bytes.data(), 1, static_cast<size_t>(header_bytes), out->file()) !=
        static_cast<size_t>(header_bytes)) {
      close_both();
      return run.FailInBox(kTraceFlipBadHeader,
                           StringPrintf("\nTRACEFLIP: ERROR - short count from fwrite() to file %s\n", run.out_path()));
    }
  }

  run.Print("TRACEFLIP: Reversing scan order ");
  // DZT scans are copied unchanged.
  ReverseCopyResult copy = ReverseCopy(in.get(), out->file(), layout, block, nullptr, run.console());
  if (!copy.io_error && header_bytes < static_cast<int>(dzt::kHeaderSize) &&
      !StampShortHeaderChecksums(out->file(), nchan, header_bytes)) {
    std::clearerr(out->file());
    copy.io_error = true;
  }
  static constexpr TraceFlipEndTexts kEndTexts = {
      "    WARNING: Reverse operation may not be complete!\n", false,
      "\nTRACEFLIP - ERROR: Sizes of input and output files do not match.  WARNING: Reverse operation may not be "
      "complete!",
      true, "trace chunks", false};
  return EndTraceFlip(run, in, block, out, copy, kEndTexts);
}

}  // namespace karvel
