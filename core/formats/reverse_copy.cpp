#include "core/formats/reverse_copy.h"

#include <algorithm>
#include <new>

#include "core/formats/file_stream.h"

namespace karvel {
namespace {

constexpr long long kDotsPerCopy = 10;

ReverseCopyResult IoError(std::FILE* in, std::FILE* out, ReverseCopyResult result) {
  std::clearerr(in);
  std::clearerr(out);
  result.io_error = true;
  return result;
}

}  // namespace

long long ChunkSizeFor(const TraceLayout& layout) {
  if (layout.data < kTraceFlipBlockLimit) return layout.data;
  return layout.unit > 0 ? kTraceFlipBlockLimit / layout.unit * layout.unit : 0;
}

CopyBlock AllocateCopyBlock(const TraceLayout& layout) {
  CopyBlock block;
  if (layout.unit <= 0) return block;
  for (long long size = ChunkSizeFor(layout); size >= layout.unit; size -= layout.unit) {
    block.bytes.reset(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
    if (block.bytes) {
      block.size = size;
      break;
    }
  }
  return block;
}

ReverseCopyResult ReverseCopy(std::FILE* in, std::FILE* out, const TraceLayout& layout, CopyBlock& block,
                              const UnitUpdate& update, std::FILE* console) {
  ReverseCopyResult result;
  const auto unit = static_cast<size_t>(layout.unit);
  long long size = block.size;
  const long long chunks = (layout.data + size - 1) / size;
  const long long dot_every = std::max(1LL, chunks / kDotsPerCopy);
  // The block read next starts here; the first one ends at the file's end.
  long long start = layout.front + layout.data - size;
  for (long long i = 0; i < chunks; ++i) {
    result.chunk = static_cast<int>(i);
    if (i % dot_every == 0) {
      std::fputc('.', console);
      std::fflush(console);
    }
    const std::span<uint8_t> bytes(block.bytes.get(), static_cast<size_t>(size));
    if (!SeekTo(in, start) || !ReadExactly(in, bytes)) return IoError(in, out, result);
    // Units are counted back from the block's end.
    for (size_t end = bytes.size(); end >= unit; end -= unit) {
      const std::span<uint8_t> one = bytes.subspan(end - unit, unit);
      if (update) update(one, result.units);
      if (std::fwrite(one.data(), 1, unit, out) != unit) return IoError(in, out, result);
      ++result.units;
    }
    if (std::ferror(in) || std::ferror(out)) return IoError(in, out, result);
    // The last block takes whatever lies between the front bytes and the
    // block just read.
    if (start - size < layout.front) {
      size = start - layout.front;
      start = layout.front;
    } else {
      start -= size;
    }
  }
  result.chunk = static_cast<int>(chunks);
  return result;
}

}  // namespace karvel
