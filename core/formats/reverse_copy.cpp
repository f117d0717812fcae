#include "core/formats/reverse_copy.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/formats/file_stream.h"

namespace karvel {
namespace {

constexpr long long kDotsPerCopy = 10;

// The reversed units are gathered into a large block that goes to the output
// in one write: unit by unit through the stream's buffer they would cost a
// system call every few kilobytes.
constexpr long long kOutputBlockBytes = 1LL << 20;

// Units on their way to the output, in the order they are written. Without
// storage for the block, each unit goes to the stream at once.
class OutputBlock {
 public:
  // `capacity` need be no more than the bytes to be written.
  OutputBlock(std::FILE* out, size_t capacity)
      : out_(out), capacity_(capacity), bytes_(new (std::nothrow) uint8_t[capacity]) {}

  // Adds one unit; false when a write failed.
  bool Write(std::span<const uint8_t> unit) {
    if (!bytes_ || unit.size() > capacity_) {
      if (!Flush() || std::fwrite(unit.data(), 1, unit.size(), out_) != unit.size()) return false;
      ++written_;
      return true;
    }
    if (used_ + unit.size() > capacity_ && !Flush()) return false;
    std::memcpy(bytes_.get() + used_, unit.data(), unit.size());
    used_ += unit.size();
    ++held_;
    return true;
  }

  // Writes the units the block holds; false on a short write.
  bool Flush() {
    if (used_ > 0 && std::fwrite(bytes_.get(), 1, used_, out_) != used_) return false;
    written_ += held_;
    used_ = 0;
    held_ = 0;
    return true;
  }

  // Units the output stream has taken.
  long Written() const { return written_; }

 private:
  std::FILE* out_;
  size_t capacity_;
  std::unique_ptr<uint8_t[]> bytes_;
  size_t used_ = 0;
  long held_ = 0;
  long written_ = 0;
};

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
  OutputBlock output(out, static_cast<size_t>(std::clamp<long long>(layout.data, 1, kOutputBlockBytes)));
  // On an error the units gathered so far are still written when possible.
  auto fail = [&] {
    output.Flush();
    result.units = output.Written();
    return IoError(in, out, result);
  };
  // The block read next starts here; the first one ends at the file's end.
  long long start = layout.front + layout.data - size;
  for (long long i = 0; i < chunks; ++i) {
    result.chunk = static_cast<int>(i);
    if (i % dot_every == 0) {
      std::fputc('.', console);
      std::fflush(console);
    }
    const std::span<uint8_t> bytes(block.bytes.get(), static_cast<size_t>(size));
    if (!SeekTo(in, start) || !ReadExactly(in, bytes)) return fail();
    // Units are counted back from the block's end.
    for (size_t end = bytes.size(); end >= unit; end -= unit) {
      const std::span<uint8_t> one = bytes.subspan(end - unit, unit);
      if (update) update(one, result.units);
      if (!output.Write(one)) return fail();
      ++result.units;
    }
    // The first block goes out at once, so an output that takes nothing is
    // found at the first chunk; the rest leaves in large writes.
    if ((i == 0 || i + 1 == chunks) && !output.Flush()) return fail();
    if (std::ferror(in) || std::ferror(out)) return fail();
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
