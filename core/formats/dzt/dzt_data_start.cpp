/*
 * Works out the byte where the scans begin from the first header and, from that, whether they
 * follow the headers directly. DztFileNeedsConversion reads the header from disk and answers by
 * the same calculation.
 */
#include "core/formats/dzt/dzt_data_start.h"

#include "core/formats/file_stream.h"

namespace karvel {

long long DztDataStart(const DztHeader& first, int header_bytes) {
  const long long headers_end = static_cast<long long>(first.rh_nchan()) * header_bytes;
  const unsigned offset = first.rh_data_offset();
  // These cases ignore the field: with two channels, an offset of 1024 still gives 2048.
  if (header_bytes != static_cast<int>(dzt::kHeaderSize) || offset == 0 || offset == 512 ||
      offset == dzt::kHeaderSize)
    return headers_end;
  if (offset < dzt::kHeaderSize) return static_cast<long long>(offset) * static_cast<long long>(dzt::kHeaderSize);
  return offset;
}

bool DztDataFollowsHeaders(const DztHeader& first, int header_bytes) {
  // Compares bytes, so with two channels a block offset of 2 also counts as following.
  return DztDataStart(first, header_bytes) == static_cast<long long>(first.rh_nchan()) * header_bytes;
}

bool DztFileNeedsConversion(std::string_view name, int header_bytes) {
  UniqueFile file = OpenUniqueFile(name, "rb");
  DztHeader header;
  if (!file || !ReadExactly(file.get(), header.bytes)) return false;
  return !DztDataFollowsHeaders(header, header_bytes);
}

std::string DztNeedsConversionMessage(std::string_view file) {
  return std::string(file) +
         ": its scans follow an extended header, which this reader does not skip. Convert it first "
         "(Rename and Convert, or karvel-cli convert).";
}

}  // namespace karvel
