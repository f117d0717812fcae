/*
 * Wraps stdio streams so that short reads and failed seeks come back as plain values the caller
 * can test.
 */
#include "core/formats/file_stream.h"

#include <sys/types.h>

#include "platform/path.h"

namespace karvel {

UniqueFile OpenUniqueFile(std::string_view name, const char* mode) {
  return UniqueFile(OpenFile(name, mode));
}

bool ReadExactly(std::FILE* file, std::span<uint8_t> bytes) {
  // An item size of 1 makes fread count bytes; an empty span succeeds.
  return std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool SeekTo(std::FILE* file, long long offset) {
  return offset >= 0 && fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

long long StreamSize(std::FILE* file) {
  if (fseeko(file, 0, SEEK_END) != 0) return -1;
  return static_cast<long long>(ftello(file));
}

}  // namespace karvel
