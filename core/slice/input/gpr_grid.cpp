#include "core/slice/input/gpr_grid.h"

#include <algorithm>
#include <atomic>
#include <bit>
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

// Bytes of a piece of a load of `bytes` bytes: a piece for every thread, of
// whole 64 KB blocks from 256 KB to 1 MB. A profile is a few megabytes, and
// fewer pieces than threads leave threads idle while it is read.
std::size_t PieceBytes(std::size_t bytes) {
  constexpr std::size_t kBlock = std::size_t{64} << 10;
  const std::size_t share = (bytes / std::max(1u, ParallelThreads()) + kBlock - 1) / kBlock * kBlock;
  return std::clamp(share, 4 * kBlock, 16 * kBlock);
}

// Reads `bytes` bytes from byte `offset` of `file`: done, the end of the
// file when it ends first, or a read error.
GprGridStatus ReadFully(std::FILE* file, unsigned char* out, std::size_t bytes, int64_t offset) {
  switch (ReadExactlyAt(file, std::span<uint8_t>(out, bytes), offset)) {
    case ReadAtOutcome::kRead: return GprGridStatus::kDone;
    case ReadAtOutcome::kEndOfFile: return GprGridStatus::kEndOfFile;
    case ReadAtOutcome::kFailed: return GprGridStatus::kReadError;
  }
  return GprGridStatus::kReadError;
}

// A failed load leaves no grid behind.
GprGridStatus Fail(LargeVector<uint16_t>& grid, GprGridStatus status) {
  grid.clear();
  return status;
}

}  // namespace

GridLoad::GridLoad(SliceRun& run) : run_(run) {}

GridLoad::~GridLoad() = default;

GprGridStatus GridLoad::Start(int fileIndex) {
  pieces_ = 0;
  if (run_.file.grid_allocated == 1 || !run_.file.grid.empty()) return GprGridStatus::kAlreadyLoaded;
  if (!AcceptedFileType(run_.file.file_type)) return GprGridStatus::kUnknownFileType;
  if (run_.file.input_datatype == ELEM_FLOAT || run_.file.input_datatype == ELEM_DOUBLE)
    return GprGridStatus::kFloatingPoint;
  const int elementSize = GridElementSize(run_.file.input_datatype);
  if (elementSize == 0) return GprGridStatus::kBadElementType;
  if (run_.file.trace_hdr_bytes < 0 || run_.file.trace_hdr_bytes % elementSize != 0)
    return GprGridStatus::kTraceHeaderMisfit;
  if (fileIndex < 0 || fileIndex >= static_cast<int>(run_.job.data_infilenames.size()))
    return GprGridStatus::kCannotOpen;

  run_.file.grid_rows = run_.file.num_samples;
  rows_ = static_cast<std::size_t>(run_.file.grid_rows > 0 ? run_.file.grid_rows : 0);
  const auto cols = static_cast<std::size_t>(run_.file.grid_cols > 0 ? run_.file.grid_cols : 0);
  // The grid is read in place; its storage may remain from the previous file.
  LargeVector<uint16_t>& grid = run_.file.grid;
  try {
    grid.resize(cols * rows_);
  } catch (const std::bad_alloc&) {
    return Fail(grid, GprGridStatus::kNoStorage);
  } catch (const std::length_error&) {
    return Fail(grid, GprGridStatus::kNoStorage);
  }
  // Traces follow the file headers; a scan group holds one trace per channel,
  // and the grid takes the first channel's.
  const int64_t channels = run_.file.num_channels > 1 ? run_.file.num_channels : 1;
  const int64_t headers = run_.file.num_hdrs > 1 ? run_.file.num_hdrs : 1;
  traceBytes_ = run_.file.trace_hdr_bytes + static_cast<int64_t>(rows_) * elementSize;
  groupBytes_ = channels * traceBytes_;
  // Single-channel 16-bit traces without trace headers are laid out in the
  // file exactly as the grid holds them: on a little-endian machine they are
  // read straight into it.
  direct_ = run_.file.input_datatype == ELEM_USHORT && run_.file.trace_hdr_bytes == 0 && channels == 1 &&
            std::endian::native == std::endian::little;

  file_ = OpenUniqueFile(run_.job.data_infilenames[fileIndex], "rb");
  if (!file_) return Fail(grid, GprGridStatus::kCannotOpen);
  start_ = headers * run_.file.header_bytes + static_cast<int64_t>(run_.file.first_trace) * groupBytes_;
  if (start_ < 0 || fseeko(file_.get(), static_cast<off_t>(start_), SEEK_SET) != 0)
    return Fail(grid, GprGridStatus::kReadError);

  if (direct_) {
    // The background's row figures are gathered on the way (see RemoveBackground).
    figures_ = nullptr;
    if (run_.job.background == 1 && rows_ > 0) {
      try {
        run_.file.row_statistics.Start(rows_);
        figures_ = &run_.file.row_statistics;
      } catch (const std::bad_alloc&) {
        run_.file.row_statistics.Clear();  // taken from the grid instead
      }
    }
    bytes_ = grid.size() * sizeof(uint16_t);
    piece_ = PieceBytes(bytes_);
    pieces_ = (bytes_ + piece_ - 1) / piece_;
  } else {
    // Pieces of whole scan groups, each read into a buffer of its own and
    // converted trace by trace.
    const auto group = static_cast<std::size_t>(std::max<int64_t>(groupBytes_, 1));
    piece_ = std::max<std::size_t>(1, PieceBytes(cols * group) / group);  // traces a piece
    pieces_ = (cols + piece_ - 1) / piece_;
  }
  status_.assign(pieces_, GprGridStatus::kDone);
  figuresLost_ = false;
  return GprGridStatus::kDone;
}

void GridLoad::Read(std::size_t piece) {
  if (!direct_) {
    status_[piece] = ReadTraces(piece);
    return;
  }
  const std::size_t stop = std::min(bytes_, (piece + 1) * piece_);
  status_[piece] = ReadFully(file_.get(), reinterpret_cast<unsigned char*>(run_.file.grid.data()) + piece * piece_,
                             stop - piece * piece_, start_ + static_cast<int64_t>(piece * piece_));
  if (status_[piece] != GprGridStatus::kDone || !figures_) return;
  // Each piece's values are added to the figures of their rows as soon as
  // it is read, while the piece is still in the cache; a piece starts at an
  // even byte, so on a value.
  const std::size_t first = piece * piece_ / sizeof(uint16_t);
  try {
    RowStatistics figures;
    figures.Start(rows_);
    AddRowStatistics(run_.file.grid.data() + first, (stop - piece * piece_) / sizeof(uint16_t), first % rows_, rows_,
                     figures);
    std::lock_guard<std::mutex> lock(merge_);
    figures_->Merge(figures);
  } catch (const std::bad_alloc&) {
    figuresLost_ = true;
  }
}

GprGridStatus GridLoad::ReadTraces(std::size_t piece) {
  const auto cols = static_cast<std::size_t>(run_.file.grid_cols > 0 ? run_.file.grid_cols : 0);
  const std::size_t first = piece * piece_;
  const std::size_t count = std::min(cols, first + piece_) - first;
  const auto group = static_cast<std::size_t>(groupBytes_);
  const auto trace = static_cast<std::size_t>(traceBytes_);
  const auto header = static_cast<std::size_t>(run_.file.trace_hdr_bytes);
  // The last trace's group need not be whole: the file may end after its
  // first channel.
  std::vector<unsigned char> bytes;
  try {
    bytes.resize((count - 1) * group + trace);
  } catch (const std::bad_alloc&) {
    return GprGridStatus::kNoTraceStorage;
  }
  const GprGridStatus status = ReadFully(file_.get(), bytes.data(), bytes.size(),
                                         start_ + static_cast<int64_t>(first * group));
  if (status != GprGridStatus::kDone) return status;
  const std::span<const uint8_t> all(bytes);
  for (std::size_t i = 0; i < count; ++i) {
    ConvertSamples(run_.file.input_datatype, all.subspan(i * group + header, trace - header),
                   std::span<uint16_t>(run_.file.grid.data() + (first + i) * rows_, rows_));
  }
  return GprGridStatus::kDone;
}

GprGridStatus GridLoad::Finish() {
  file_.reset();
  // Figures that could not all be gathered are left to be taken from the grid.
  if (figuresLost_ && figures_) figures_->Clear();
  // The piece nearest the start decides.
  for (GprGridStatus code : status_) {
    if (code == GprGridStatus::kDone) continue;
    run_.file.row_statistics.Clear();
    return Fail(run_.file.grid, code);
  }
  run_.file.grid_allocated = 1;
  return GprGridStatus::kDone;
}

namespace {

GprGridStatus Load(int fileIndex, SliceRun& run, const std::function<void()>& alongside) {
  GridLoad load(run);
  if (const GprGridStatus status = load.Start(fileIndex); status != GprGridStatus::kDone) return status;
  // `alongside` is one more piece of work, handed out first.
  const std::size_t extra = alongside && load.Pieces() > 0 ? 1 : 0;
  ParallelFor(extra + load.Pieces(), 1, [&](std::size_t begin, std::size_t end) {
    for (std::size_t task = begin; task < end; ++task) {
      if (task < extra)
        alongside();
      else
        load.Read(task - extra);
    }
  });
  return load.Finish();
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
