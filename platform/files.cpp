/*
 * Each call here resolves a program file name with ResolvePath and asks the file system afresh, so
 * nothing is cached between calls and an answer may be out of date by the time the caller acts on
 * it. Errors from std::filesystem go into error codes and end up in the returned value. The two
 * whole-file readers share one loop, and copying writes through AtomicOutput, so it also takes
 * part in an open OutputSet.
 */
#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/atomic_output.h"
#include "platform/path.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

// Takes ownership of `file` and closes it; null is accepted so that callers can pass an open's
// result straight in. On kTooLarge or kReadError `text` keeps the part read so far.
WholeFileRead ReadStream(std::FILE* file, std::string& text, size_t limit) {
  text.clear();
  if (!file) return WholeFileRead::kNotOpened;
  char buffer[1 << 16];
  WholeFileRead result = WholeFileRead::kRead;
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    text.append(buffer, got);
    // Exactly `limit` bytes still pass: with a limit of 10, a file of 10 bytes is read and one of
    // 11 is too large.
    if (text.size() > limit) {
      result = WholeFileRead::kTooLarge;
      break;
    }
  }
  // fread() returns 0 at the end of the file and on an error alike; only ferror() tells them
  // apart.
  if (result == WholeFileRead::kRead && std::ferror(file)) result = WholeFileRead::kReadError;
  std::fclose(file);
  return result;
}

}  // namespace

WholeFileRead ReadWholeFile(std::string_view name, std::string& text, size_t limit) {
  return ReadStream(OpenFile(name, "rb"), text, limit);
}

WholeFileRead ReadWholeNativeFile(const std::string& path, std::string& text, size_t limit) {
  return ReadStream(std::fopen(path.c_str(), "rb"), text, limit);
}

bool CopyFileReplace(std::string_view from, std::string_view to) {
  std::error_code ec;
  const fs::path source = ResolvePath(from);
  if (!fs::is_regular_file(source, ec)) return false;
  const fs::path target = ResolvePath(to);
  if (fs::exists(target, ec) && fs::equivalent(source, target, ec)) return true;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(source.c_str(), "rb"), &std::fclose);
  if (!in) return false;
  // The copy replaces the target only once it is whole: a failed copy leaves
  // the older file as it was.
  AtomicOutput out(to, "wb");
  if (!out.is_open()) return false;
  std::vector<char> buffer(size_t{1} << 16);
  for (size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), in.get())) > 0;) {
    // Returning early leaves `out` uncommitted, and its destructor then removes the temporary
    // file.
    if (std::fwrite(buffer.data(), 1, got, out.file()) != got) return false;
  }
  if (std::ferror(in.get())) return false;
  // The copy keeps the source's permissions (a program stays executable).
  struct stat status {};
  // Done before Commit(), which closes the file. The mask drops the file type bits: 0100755
  // becomes 0755.
  if (::fstat(::fileno(in.get()), &status) != 0 || ::fchmod(::fileno(out.file()), status.st_mode & 07777) != 0)
    return false;
  // While an OutputSet is open, true means the set holds the copy; the target changes when the set
  // commits.
  return out.Commit();
}

bool SameFile(std::string_view a, std::string_view b) {
  const fs::path first = ResolvePath(a), second = ResolvePath(b);
  std::error_code ec;
  // A file that exists is never one that does not (the common case of an
  // output not written yet, told without resolving either path further).
  std::error_code ec_first_exists, ec_second_exists;
  const bool first_exists = fs::exists(first, ec_first_exists);
  const bool second_exists = fs::exists(second, ec_second_exists);
  if (!ec_first_exists && !ec_second_exists && first_exists != second_exists) return false;
  // Matches links too, as it compares the files themselves and not their names.
  if (fs::equivalent(first, second, ec)) return true;
  // Absolute first: a relative name none of whose steps exists would stay
  // relative, and "OUT" would differ from "./OUT".
  std::error_code ec_first, ec_second;
  const fs::path canonical_first = fs::weakly_canonical(fs::absolute(first, ec_first), ec_first);
  const fs::path canonical_second = fs::weakly_canonical(fs::absolute(second, ec_second), ec_second);
  return !ec_first && !ec_second && canonical_first == canonical_second;
}

std::string FirstSameFile(std::string_view output, const std::vector<std::string>& inputs) {
  for (const std::string& input : inputs) {
    if (SameFile(output, input)) return input;
  }
  return "";
}

bool DeleteFileNamed(std::string_view name) {
  std::error_code ec;
  const fs::path target = ResolvePath(name);
  // fs::remove() would delete an empty folder.
  if (fs::is_directory(target, ec)) return false;
  // A file that was not there gives false, though `ec` stays clear.
  return fs::remove(target, ec) && !ec;
}

FoundKind FindName(std::string_view name) {
  if (name.empty() || name.back() == '\\' || name.back() == '/') return FoundKind::kNothing;
  std::error_code ec;
  const fs::file_status status = fs::status(ResolvePath(name), ec);
  if (ec || !fs::exists(status)) return FoundKind::kNothing;
  // A device or pipe counts as kFile.
  return fs::is_directory(status) ? FoundKind::kFolder : FoundKind::kFile;
}

bool PathExists(std::string_view name) {
  return !name.empty() && ::access(ResolvePath(name).c_str(), F_OK) == 0;
}

bool PathReadable(std::string_view name) {
  return !name.empty() && ::access(ResolvePath(name).c_str(), R_OK) == 0;
}

OpenFailure ExplainOpenFailure(std::string_view name) {
  // Existence comes first, since a missing file is unreadable as well.
  if (!PathExists(name)) return OpenFailure::kNotFound;
  if (!PathReadable(name)) return OpenFailure::kAccessDenied;
  return OpenFailure::kOther;
}

long long FileSize(std::string_view name) {
  std::error_code ec;
  const auto size = fs::file_size(ResolvePath(name), ec);
  return ec ? -1 : static_cast<long long>(size);
}

}  // namespace karvel
