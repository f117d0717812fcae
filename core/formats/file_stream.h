// Small helpers over C file streams for the binary readers: a stream that
// closes itself on every path out, exact reads, and 64-bit positions.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string_view>

namespace karvel {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens a program file name through the path resolver.
UniqueFile OpenUniqueFile(std::string_view name, const char* mode);

// Reads exactly bytes.size() bytes; false on a short read.
bool ReadExactly(std::FILE* file, std::span<uint8_t> bytes);

// Outcome of a positioned read.
enum class ReadAtOutcome { kRead, kEndOfFile, kFailed };

// Reads exactly bytes.size() bytes from byte `offset` of the stream's file,
// with pread, so that threads may read pieces of one open file at once (the
// stream's position is neither used nor moved). kEndOfFile when the file
// ends first, as one cut short while it is read does.
ReadAtOutcome ReadExactlyAt(std::FILE* file, std::span<uint8_t> bytes, long long offset);

// Moves to byte `offset` from the start; false when that fails.
bool SeekTo(std::FILE* file, long long offset);

// Size of the stream in bytes (the position after seeking to its end), or
// -1 when it cannot be told. Leaves the position at the end.
long long StreamSize(std::FILE* file);

// The largest file size the 32-bit figures of the readers can describe;
// files of 2 GB or more are refused.
inline constexpr long long kMaxDescribableFileSize = 0x7FFFFFFFLL;

}  // namespace karvel
