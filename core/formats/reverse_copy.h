// The backwards copy under the trace reversal: a file's trace data are read
// from their end in blocks of whole trace units and written out unit by unit
// in reverse order, so a file of any length is reversed through one small
// buffer and two sequential streams (the output is written strictly
// forwards).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>

namespace karvel {

// The largest copy block, and the stream buffer size of both files.
inline constexpr long long kTraceFlipBlockLimit = 32768;

// Where the traces of a file lie: `front` bytes in front of them (headers),
// then `data` bytes made of trace units of `unit` bytes each (a unit is
// moved as a whole: one trace, or one scan of every channel).
struct TraceLayout {
  long long unit = 0;
  long long front = 0;
  long long data = 0;

  // Whether the data are a whole number of units (none counts as whole).
  bool WholeUnits() const { return unit > 0 && data >= 0 && data % unit == 0; }
};

// The copy block: a whole number of units, at most kTraceFlipBlockLimit bytes.
struct CopyBlock {
  std::unique_ptr<uint8_t[]> bytes;
  long long size = 0;  // 0 when no block could be had
};

// The block size to ask for: all the data when they are shorter than the
// limit, else the largest multiple of the unit not above it.
long long ChunkSizeFor(const TraceLayout& layout);

// Allocates the block, lowering it by one unit after each failed allocation
// down to a single unit. The result has size 0 when no block of at least
// one unit was obtained (also when the data are shorter than one unit, or
// when a unit is larger than the limit and the data are not shorter).
CopyBlock AllocateCopyBlock(const TraceLayout& layout);

// Changes one unit before it is written; `index` counts the units written,
// from 0.
using UnitUpdate = std::function<void(std::span<uint8_t> unit, long index)>;

struct ReverseCopyResult {
  bool io_error = false;  // a short read or write, a failed seek, or a stream error
  int chunk = 0;          // block index at the error (the block count when done)
  long units = 0;         // units written
};

// Writes the units of `layout` from `in` to `out` (at its current position)
// in reverse order through `block`, applying `update` (when given) to every
// unit. The reversed units reach `out` in writes of about a megabyte.
// Writes a progress dot to `console` at every tenth of the blocks.
// On an I/O error the error states of both streams are cleared.
ReverseCopyResult ReverseCopy(std::FILE* in, std::FILE* out, const TraceLayout& layout, CopyBlock& block,
                              const UnitUpdate& update, std::FILE* console);

}  // namespace karvel
