/*
 * Thin helpers over C streams that report a short read, a negative offset or a failed seek through
 * the return value.
 */
#include "core/formats/file_stream.h"

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

#include "platform/path.h"

namespace karvel {

UniqueFile OpenUniqueFile(std::string_view name, const char* mode) {
  return UniqueFile(OpenFile(name, mode));
}

bool ReadExactly(std::FILE* file, std::span<uint8_t> bytes) {
  return std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

ReadAtOutcome ReadExactlyAt(std::FILE* file, std::span<uint8_t> bytes, long long offset) {
  const int fd = ::fileno(file);
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done,
                                static_cast<off_t>(offset) + static_cast<off_t>(done));
    // A signal can interrupt pread before it delivers a byte. The same piece is then asked for
    // again, so this test has to come before the general got < 0 one, which would report kFailed.
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) return ReadAtOutcome::kEndOfFile;
    if (got < 0) return ReadAtOutcome::kFailed;
    // pread may deliver less than asked; the next turn continues at offset + done.
    done += static_cast<size_t>(got);
  }
  return ReadAtOutcome::kRead;
}

bool SeekTo(std::FILE* file, long long offset) {
  return offset >= 0 && fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

long long StreamSize(std::FILE* file) {
  if (fseeko(file, 0, SEEK_END) != 0) return -1;
  return static_cast<long long>(ftello(file));
}

}  // namespace karvel
