/*
 * Simulates a disk running out of room. Where mounting is permitted, a 1 MiB tmpfs over the folder
 * is filled for real; otherwise Fill() caps the size of each file the process writes. The
 * destructor undoes whichever took effect. Peak memory is measured here too.
 */
#include "support/full_disk.h"

#include <sys/mount.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <system_error>
#include <vector>

namespace karvel::test {

FullDisk::FullDisk(std::filesystem::path folder) : folder_(std::move(folder)) {
  mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=1m") == 0;
}

FullDisk::~FullDisk() {
  if (limited_) {
    ::setrlimit(RLIMIT_FSIZE, &oldLimit_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  // A lazy unmount works even while a file there is still open.
  if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

void FullDisk::Fill(long room) {
  if (mounted_) {
    const std::filesystem::path name = folder_ / "filler";
    std::FILE* filler = std::fopen(name.c_str(), "wb");
    if (!filler) return;
    std::vector<char> block(4096, 'x');
    // Without the flush, a full disk could go unnoticed in the stdio buffer.
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
    }
    std::fclose(filler);
    std::error_code ec;
    const auto size = std::filesystem::file_size(name, ec);
    // A filler of 1048576 bytes with room 8192 is cut to 1040384.
    if (!ec && room > 0) std::filesystem::resize_file(name, size > static_cast<uintmax_t>(room) ? size - room : 0, ec);
    return;
  }
  // Growing a file past the limit then fails with EFBIG instead of raising
  // SIGXFSZ, which would end the process.
  oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  ::getrlimit(RLIMIT_FSIZE, &oldLimit_);
  rlimit limit = oldLimit_;
  limit.rlim_cur = static_cast<rlim_t>(std::max(room, kFullDiskLimit));
  limited_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

long PeakMemory::PeakMb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;  // kilobytes on Linux
}

}  // namespace karvel::test
