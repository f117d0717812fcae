#include "core/slice/input/gpr_grid.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <new>
#include <span>
#include <vector>

#include "core/formats/byte_order.h"
#include "core/formats/file_stream.h"
#include "core/formats/gpr_file_type.h"
#include "platform/parallel/parallel_for.h"
#include "core/slice/input/row_statistics.h"

namespace karvel {
namespace {

bool AcceptedFileType(int fileType) {
  return fileType == FILE_DZT || fileType == FILE_DT1 || fileType == FILE_SEGY || fileType == FILE_MOD_DZT ||
         fileType == FILE_UNKNOWN;
}

// Converts the little-endian samples of `type` in `in` to the 16-bit scale,
// one per place in `out`.
void ConvertSamples(int type, std::span<const uint8_t> in, std::span<uint16_t> out) {
  const std::size_t count = out.size();
  CheckField(in.size(), 0, count * static_cast<std::size_t>(GridElementSize(type)));
  switch (type) {
    case ELEM_UCHAR:
      for (std::size_t d = 0; d < count; ++d) out[d] = static_cast<uint16_t>(in[d] << 8);
      break;
    case ELEM_USHORT:
      for (std::size_t d = 0; d < count; ++d) out[d] = static_cast<uint16_t>(DecodeWord<2>(in.data() + 2 * d));
      break;
    case ELEM_ULONG:
      for (std::size_t d = 0; d < count; ++d) out[d] = static_cast<uint16_t>(DecodeWord<4>(in.data() + 4 * d) >> 16);
      break;
    case ELEM_SHORT:  // -32768 .. 32767 shifted to 0 .. 65535: flip the sign bit
      for (std::size_t d = 0; d < count; ++d) out[d] = static_cast<uint16_t>(DecodeWord<2>(in.data() + 2 * d) ^ 0x8000u);
      break;
    case ELEM_LONG:  // (value + 2^31) / 2^16: flip the sign bit, keep the upper half
      for (std::size_t d = 0; d < count; ++d) out[d] = static_cast<uint16_t>((DecodeWord<4>(in.data() + 4 * d) ^ 0x80000000u) >> 16);
      break;
    default:
      break;
  }
}

// The grid's storage is kept for the next file's load of the run (the grid
// itself is empty); FreeSliceRun gives it back.
GprGridStatus Release(FileInProgress& file) {
  if (file.grid_allocated == 0) return GprGridStatus::kNotLoaded;
  file.grid.clear();
  file.row_statistics.Clear();
  file.grid_allocated = 0;
  return GprGridStatus::kDone;
}

// Reads `bytes` bytes from byte `offset` of the open file `fd` into the grid
// values `out`, in pieces spread over the cores; `alongside` (when given) is
// one more piece of work, handed out first. When `rowFigures` is given
// (started with `rows` rows), each piece's values are added to the figures of
// their rows as soon as it is read, while the piece is still in the cache.
// Returns done, the end of the file when it ends first, or a read error (the
// piece nearest the start decides).
GprGridStatus ReadAt(int fd, uint16_t* values, std::size_t bytes, int64_t offset, std::size_t rows,
                     RowStatistics* rowFigures, const std::function<void()>& alongside) {
  auto* out = reinterpret_cast<unsigned char*>(values);
  std::mutex merge;
  std::atomic<bool> figuresLost{false};
  // A piece for every thread, of whole 64 KB blocks from 256 KB to 1 MB: a
  // profile is a few megabytes, and fewer pieces than threads leave threads
  // idle while it is read.
  constexpr std::size_t kBlock = std::size_t{64} << 10;
  const std::size_t share = (bytes / std::max(1u, ParallelThreads()) + kBlock - 1) / kBlock * kBlock;
  const std::size_t piece = std::clamp(share, 4 * kBlock, 16 * kBlock);
  const std::size_t pieces = (bytes + piece - 1) / piece;
  const std::size_t extra = alongside && pieces > 0 ? 1 : 0;
  std::vector<GprGridStatus> status(pieces, GprGridStatus::kDone);
  ParallelFor(extra + pieces, 1, [&](std::size_t begin, std::size_t end) {
    for (std::size_t task = begin; task < end; ++task) {
      if (task < extra) {
        alongside();
        continue;
      }
      const std::size_t at = task - extra;
      std::size_t done = at * piece;
      const std::size_t stop = std::min(bytes, done + piece);
      while (done < stop) {
        const ssize_t got = ::pread(fd, out + done, stop - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
          status[at] = got == 0 ? GprGridStatus::kEndOfFile : GprGridStatus::kReadError;
          break;
        }
        done += static_cast<std::size_t>(got);
      }
      if (rowFigures && status[at] == GprGridStatus::kDone) {
        // A piece starts at an even byte, so on a value.
        const std::size_t first = at * piece / sizeof(uint16_t);
        try {
          RowStatistics figures;
          figures.Start(rows);
          AddRowStatistics(values + first, (stop - at * piece) / sizeof(uint16_t), first % rows, rows, figures);
          std::lock_guard<std::mutex> lock(merge);
          rowFigures->Merge(figures);
        } catch (const std::bad_alloc&) {
          figuresLost = true;
        }
      }
    }
  });
  // Figures that could not all be gathered are left to be taken from the grid.
  if (figuresLost) rowFigures->Clear();
  for (GprGridStatus code : status) {
    if (code != GprGridStatus::kDone) return code;
  }
  return GprGridStatus::kDone;
}

// A failed load leaves no grid behind.
GprGridStatus Fail(LargeVector<uint16_t>& grid, GprGridStatus status) {
  grid.clear();
  return status;
}

GprGridStatus Load(int fileIndex, SliceRun& run, const std::function<void()>& alongside) {
  if (run.file.grid_allocated == 1 || !run.file.grid.empty()) return GprGridStatus::kAlreadyLoaded;
  if (!AcceptedFileType(run.file.file_type)) return GprGridStatus::kUnknownFileType;
  if (run.file.input_datatype == ELEM_FLOAT || run.file.input_datatype == ELEM_DOUBLE)
    return GprGridStatus::kFloatingPoint;
  const int elementSize = GridElementSize(run.file.input_datatype);
  if (elementSize == 0) return GprGridStatus::kBadElementType;
  if (run.file.trace_hdr_bytes < 0 || run.file.trace_hdr_bytes % elementSize != 0)
    return GprGridStatus::kTraceHeaderMisfit;
  if (fileIndex < 0 || fileIndex >= static_cast<int>(run.job.data_infilenames.size()))
    return GprGridStatus::kCannotOpen;

  run.file.grid_rows = run.file.num_samples;
  const auto rows = static_cast<std::size_t>(run.file.grid_rows > 0 ? run.file.grid_rows : 0);
  const auto cols = static_cast<std::size_t>(run.file.grid_cols > 0 ? run.file.grid_cols : 0);
  // The grid is read in place; its storage may remain from the previous file.
  LargeVector<uint16_t>& grid = run.file.grid;
  try {
    grid.resize(cols * rows);
  } catch (const std::bad_alloc&) {
    return Fail(grid, GprGridStatus::kNoStorage);
  } catch (const std::length_error&) {
    return Fail(grid, GprGridStatus::kNoStorage);
  }
  // Traces follow the file headers; a scan group holds one trace per channel,
  // and the grid takes the first channel's.
  const int64_t channels = run.file.num_channels > 1 ? run.file.num_channels : 1;
  const int64_t headers = run.file.num_hdrs > 1 ? run.file.num_hdrs : 1;
  const int64_t traceBytes = run.file.trace_hdr_bytes + static_cast<int64_t>(rows) * elementSize;
  const int64_t groupBytes = channels * traceBytes;
  // Single-channel 16-bit traces without trace headers are laid out in the
  // file exactly as the grid holds them: on a little-endian machine they are
  // read straight into it.
  const bool direct = run.file.input_datatype == ELEM_USHORT && run.file.trace_hdr_bytes == 0 && channels == 1 &&
                      std::endian::native == std::endian::little;
  std::vector<unsigned char> buffer;
  try {
    if (!direct) buffer.resize(static_cast<std::size_t>(traceBytes));
  } catch (const std::bad_alloc&) {
    return Fail(grid, GprGridStatus::kNoTraceStorage);
  }

  UniqueFile file = OpenUniqueFile(run.job.data_infilenames[fileIndex], "rb");
  if (!file) return Fail(grid, GprGridStatus::kCannotOpen);
  const int64_t start = headers * run.file.header_bytes + static_cast<int64_t>(run.file.first_trace) * groupBytes;
  if (start < 0 || fseeko(file.get(), static_cast<off_t>(start), SEEK_SET) != 0)
    return Fail(grid, GprGridStatus::kReadError);

  if (direct) {
    // The background's row figures are gathered on the way (see RemoveBackground).
    RowStatistics* figures = nullptr;
    if (run.job.background == 1 && rows > 0) {
      try {
        run.file.row_statistics.Start(rows);
        figures = &run.file.row_statistics;
      } catch (const std::bad_alloc&) {
        run.file.row_statistics.Clear();  // taken from the grid instead
      }
    }
    const GprGridStatus status =
        ReadAt(fileno(file.get()), grid.data(), grid.size() * sizeof(uint16_t), start, rows, figures, alongside);
    if (status != GprGridStatus::kDone) {
      run.file.row_statistics.Clear();
      return Fail(grid, status);
    }
  } else {
    std::setvbuf(file.get(), nullptr, _IOFBF, 1 << 20);
    // Trace by trace on one thread; `alongside` on another.
    const auto readTraces = [&] {
      for (std::size_t i = 0; i < cols; ++i) {
        if (std::fread(buffer.data(), 1, buffer.size(), file.get()) != buffer.size()) {
          return std::feof(file.get()) ? GprGridStatus::kEndOfFile : GprGridStatus::kReadError;
        }
        ConvertSamples(run.file.input_datatype,
                       std::span<const uint8_t>(buffer).subspan(static_cast<std::size_t>(run.file.trace_hdr_bytes)),
                       std::span<uint16_t>(grid.data() + i * rows, rows));
        if (channels > 1 && i + 1 < cols &&
            fseeko(file.get(), static_cast<off_t>(groupBytes - traceBytes), SEEK_CUR) != 0)
          return GprGridStatus::kReadError;
      }
      return GprGridStatus::kDone;
    };
    GprGridStatus status = GprGridStatus::kDone;
    const bool beside = alongside && cols > 0;
    ParallelFor(beside ? 2 : 1, 1, [&](std::size_t begin, std::size_t end) {
      for (std::size_t task = begin; task < end; ++task) {
        if (beside && task == 0) alongside();
        else status = readTraces();
      }
    });
    if (status != GprGridStatus::kDone) return Fail(grid, status);
  }
  run.file.grid_allocated = 1;
  return GprGridStatus::kDone;
}

}  // namespace

int GridElementSize(int inputDatatype) {
  switch (inputDatatype) {
    case ELEM_UCHAR: return 1;
    case ELEM_USHORT:
    case ELEM_SHORT: return 2;
    case ELEM_ULONG:
    case ELEM_LONG: return 4;
    default: return 0;
  }
}

GprGridStatus GetGprDataAsGridU16(GridMode mode, int fileIndex, SliceRun& run, const std::function<void()>& alongside) {
  return mode == GridMode::kRelease ? Release(run.file) : Load(fileIndex, run, alongside);
}

const char* Message(GprGridStatus status) {
  switch (status) {
    case GprGridStatus::kDone: return "GetGprDataAsGridU16(): No errors.";
    case GprGridStatus::kNotLoaded:
      return "GetGprDataAsGridU16() ERROR: Attemp made to de-allocate storage before allocating.";
    case GprGridStatus::kAlreadyLoaded:
      return "GetGprDataAsGridU16() ERROR: Attemp made to re-allocate storage.  De-allocate first.";
    case GprGridStatus::kBadElementType: return "GetGprDataAsGridU16() ERROR: Invalid input data element type .";
    case GprGridStatus::kUnknownFileType:
      return "GetGprDataAsGridU16() ERROR: No recognized data/info input files specified.";
    case GprGridStatus::kNoStorage: return "GetGprDataAsGridU16() ERROR: Not able to allocate storage for grid.";
    case GprGridStatus::kTraceHeaderMisfit:
      return "GetGprDataAsGridU16() ERROR: Trace header size must be integer multiple of sample bytes.";
    case GprGridStatus::kNoTraceStorage:
      return "GetGprDataAsGridU16() ERROR: Not able to allocate storage for one trace.";
    case GprGridStatus::kCannotOpen: return "GetGprDataAsGridU16() ERROR: Unable to open input data file.";
    case GprGridStatus::kReadError: return "GetGprDataAsGridU16() ERROR: fread() of data file returned an error.";
    case GprGridStatus::kEndOfFile: return "GetGprDataAsGridU16() ERROR: End of File found.";
    case GprGridStatus::kFloatingPoint: return "GetGprDataAsGridU16() ERROR: Floating point types not supported.";
    case GprGridStatus::kTooFewTraces:
      return "GetGprDataAsGridU16() ERROR: Number of traces read less than number of grid columns.";
  }
  return "";
}

}  // namespace karvel
