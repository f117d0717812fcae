#include "core/survey/dzt_marks.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <new>

#include "core/formats/byte_order.h"
#include "core/formats/dzt/dzt_data_start.h"
#include "core/formats/dzt/dzt_header.h"
#include "core/formats/file_stream.h"

namespace karvel {
namespace {

// Stream buffer of the search: large reads from the disk, however small the
// records.
constexpr size_t kStreamBufferBytes = 1 << 20;

}  // namespace

bool IsMarkedScan(std::span<const uint8_t> record, int bits, int samples) {
  if (samples < 2) return false;
  switch (bits) {
    case 8: return record.size() >= 2 && (record[1] & 0x0F) == 0x08;
    case 16: return record.size() >= 4 && (LoadU16LE(record, 2) & 0x0F00) == 0x0800;
    case 32: return record.size() >= 8 && LoadU32LE(record, 4) == 0xE8000000u;
    default: return false;
  }
}

FindDztMarksStatus FindDztMarks(const std::string& dztName, int expectedMarks, std::vector<int32_t>& marks) {
  marks.clear();
  // Declared before the stream so that it outlives it.
  std::unique_ptr<char[]> streamBuffer;
  UniqueFile file = OpenUniqueFile(dztName, "rb");
  if (!file) return FindDztMarksStatus::kCannotOpen;
  // A large buffer saves system calls on a long file; a small file gets no
  // more than its own size.
  struct stat status {};
  const size_t bufferBytes =
      ::fstat(::fileno(file.get()), &status) == 0 && status.st_size >= 0
          ? std::min(kStreamBufferBytes, static_cast<size_t>(status.st_size) + 1)
          : kStreamBufferBytes;
  streamBuffer.reset(new (std::nothrow) char[bufferBytes]);
  if (!streamBuffer) return FindDztMarksStatus::kNoStorage;
  std::setvbuf(file.get(), streamBuffer.get(), _IOFBF, bufferBytes);

  DztHeader header;
  if (!ReadExactly(file.get(), header.bytes)) return FindDztMarksStatus::kShortRead;
  if (!DztDataFollowsHeaders(header, dzt::kHeaderSize)) return FindDztMarksStatus::kNeedsConversion;
  const int bits = header.rh_bits();
  const int samples = header.rh_nsamp();
  const long long dataStart = static_cast<long long>(header.rh_nchan()) * dzt::kHeaderSize;
  const size_t recordBytes = static_cast<size_t>(header.rh_nchan()) * samples * (bits / 8);

  // A record of no bytes holds no scan, and other sample widths carry no
  // marks: nothing to read.
  if (recordBytes == 0 || (bits != 8 && bits != 16 && bits != 32)) return FindDztMarksStatus::kSearched;
  const long long fileSize = StreamSize(file.get());
  if (fileSize < 0) return FindDztMarksStatus::kShortRead;
  // The header declares the record size; a record longer than the data that
  // follow the headers cannot be read whole, so the file holds no scan and
  // no buffer is sized from the declaration.
  const long long scansInFile = std::max(0LL, fileSize - dataStart) / static_cast<long long>(recordBytes);
  if (scansInFile == 0) return FindDztMarksStatus::kSearched;
  const long long room = std::min(2LL * std::max(expectedMarks, 0), scansInFile);

  std::vector<uint8_t> record;
  try {
    record.resize(recordBytes);
    marks.reserve(static_cast<size_t>(room));
  } catch (const std::bad_alloc&) {
    marks = {};
    return FindDztMarksStatus::kNoStorage;
  }
  if (!SeekTo(file.get(), dataStart)) return FindDztMarksStatus::kShortRead;

  try {
    // Scan numbers are 32-bit.
    for (long long scan = 0; scan <= INT32_MAX && ReadExactly(file.get(), record); ++scan) {
      if (IsMarkedScan(record, bits, samples)) marks.push_back(static_cast<int32_t>(scan));
    }
  } catch (const std::bad_alloc&) {
    marks = {};
    return FindDztMarksStatus::kNoStorage;
  }
  if (std::ferror(file.get())) {
    marks.clear();
    return FindDztMarksStatus::kShortRead;
  }
  return FindDztMarksStatus::kSearched;
}

// A switch without default: -Werror=switch makes a new outcome name its text here.
std::string Message(FindDztMarksStatus status, std::string_view dztName) {
  switch (status) {
    case FindDztMarksStatus::kSearched: return "FindDztMarks() No errors.";
    case FindDztMarksStatus::kCannotOpen: return "\nERROR: Unable to open DZT file. See ERROR OUTPUT box.";
    case FindDztMarksStatus::kShortRead: return "short count from fread() of file.See ERROR OUTPUT box.";
    case FindDztMarksStatus::kNoStorage:
      return "ERROR: Unable to allocate temporary storage. May need to create more space.";
    case FindDztMarksStatus::kNeedsConversion: return DztNeedsConversionMessage(dztName);
  }
  return {};
}

}  // namespace karvel
