#include "fuzz/fuzz_scratch.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_map>

#include "platform/path.h"

namespace fs = std::filesystem;

namespace karvel::fuzz {

const std::string& ScratchDrives() {
  static const std::string folder = [] {
    // Memory-backed when the system has it: the targets write a file per run.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path drives = base / ("karvel-fuzz-" + std::to_string(::getpid()));
    for (const char* sub : {"c/FUZZ", "c/GPR_Input", "c/GPR_OUTPUT", "c/GPR_working", "c/GPR_Data"})
      fs::create_directories(drives / sub);
    ::setenv("KARVEL_DRIVES", drives.c_str(), 1);
    // Names without a drive resolve here too, not in whatever folder the
    // fuzzer was started from (looking up a missing name lists its folder).
    if (::chdir(drives.c_str()) != 0) std::abort();
    // Memory-backed folders outlive the process: removed when it ends
    // normally (a crash leaves its inputs there to look at).
    // (The name is kept where the end of the process cannot destroy it first.)
    static const fs::path* const removed = new fs::path(drives);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(*removed, ignored);
    });
    return drives.string();
  }();
  return folder;
}

namespace {

// The host path of a program file name, looked up once: the harness's own
// writes need not pay for the lookup the routines under test make.
const std::string& HostPath(std::string_view name) {
  ScratchDrives();
  static std::unordered_map<std::string, std::string> paths;
  auto [at, added] = paths.try_emplace(std::string(name));
  if (added) at->second = ResolvePath(name);
  return at->second;
}

}  // namespace

void WriteScratch(std::string_view name, std::string_view bytes) {
  std::FILE* file = std::fopen(HostPath(name).c_str(), "wb");
  if (!file) std::abort();  // the scratch folder must take every input
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

void RemoveScratch(std::string_view name) {
  ::unlink(HostPath(name).c_str());
}

std::FILE* DiscardingStream() {
  cookie_io_functions_t discard{};
  discard.write = [](void*, const char*, size_t size) -> ssize_t { return static_cast<ssize_t>(size); };
  std::FILE* stream = fopencookie(nullptr, "w", discard);
  if (!stream) std::abort();
  return stream;
}

std::pair<std::string_view, std::string_view> SplitInput(std::string_view input, std::string_view separator) {
  const size_t at = input.find(separator);
  if (at == std::string_view::npos) return {input, {}};
  return {input.substr(0, at), input.substr(at + separator.size())};
}

void SilentUi::ExitProcess(int status) {
  // No routine under fuzzing may end the process.
  std::fprintf(stderr, "ExitProcess(%d) called\n", status);
  std::abort();
}

}  // namespace karvel::fuzz
