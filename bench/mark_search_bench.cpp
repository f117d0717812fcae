// Mark search over a large DZT profile: compares FindDztMarks with a plain
// read of the same file in 1 MiB blocks, and reports the peak memory.
//
//   mark_search_bench [MEGABYTES] [FOLDER]
//
// Writes FOLDER/FILE1.DZT (default 1024 MB in the temporary folder) of
// 16-bit, 512-sample scans with a mark every 1000 scans, then removes it.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/survey/dzt_marks.h"

namespace {

constexpr int kSamples = 512;
constexpr size_t kScanBytes = kSamples * 2;

// Stores the low byte first, the little-endian order of DZT words: 0x8800 becomes 00 88.
void Put16(std::vector<unsigned char>& bytes, size_t offset, unsigned value) {
  bytes[offset] = static_cast<unsigned char>(value & 0xFF);
  bytes[offset + 1] = static_cast<unsigned char>(value >> 8);
}

// Returns the number of scans written.
long long WriteProfile(const std::string& path, long long megabytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return -1;
  std::vector<unsigned char> header(1024, 0);
  Put16(header, 0, 0x00FF);
  Put16(header, 4, kSamples);
  Put16(header, 6, 16);
  Put16(header, 52, 1);
  std::fwrite(header.data(), 1, header.size(), file);
  // Each scan takes 1024 bytes, so 1 MB gives 1024 scans and the default 1024 MB gives 1,048,576;
  // the header comes on top of that.
  const long long scans = megabytes * 1024 * 1024 / static_cast<long long>(kScanBytes);
  std::vector<unsigned char> scan(kScanBytes);
  for (size_t s = 0; s < kSamples; ++s) Put16(scan, 2 * s, 0x8000);
  for (long long k = 0; k < scans; ++k) {
    // The one buffer serves every scan, so sample 1 is rewritten each time: 0x8800 on scans 0,
    // 1000, 2000 and so on, and back to 0x8000 on the scan after, or the mark would carry over.
    Put16(scan, 2, k % 1000 == 0 ? 0x8800 : 0x8000);
    std::fwrite(scan.data(), 1, scan.size(), file);
  }
  std::fclose(file);
  return scans;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  const long long megabytes = argc > 1 ? std::atoll(argv[1]) : 1024;
  const std::filesystem::path folder = argc > 2 ? argv[2] : std::filesystem::temp_directory_path();
  const std::string path = (folder / "FILE1.DZT").string();
  const long long scans = WriteProfile(path, megabytes);
  // Only a failed open gives -1; a size of 0 writes a header without scans and goes on.
  if (scans < 0) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }

  auto start = std::chrono::steady_clock::now();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  std::vector<char> block(1 << 20);
  size_t total = 0;
  // The total includes the header, and both rates below are worked out from it.
  for (size_t got; (got = std::fread(block.data(), 1, block.size(), file)) > 0;) total += got;
  std::fclose(file);
  const double plainRead = Seconds(start);

  start = std::chrono::steady_clock::now();
  std::vector<int32_t> marks;
  // Scan 0 carries a mark too, hence the + 1: 1,048,576 scans hold 1049 marks, and 1,048,576 /
  // 1000 + 1 is 1049.
  const karvel::FindDztMarksStatus status = karvel::FindDztMarks(path, static_cast<int>(scans / 1000 + 1), marks);
  const double search = Seconds(start);

  // The peak covers the whole process up to here, including the writing and the 1 MiB block, not
  // the search alone.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::filesystem::remove(path);
  std::printf("file %.0f MB, %lld scans, status %d, %zu marks\n", total / 1048576.0, scans, static_cast<int>(status),
              marks.size());
  std::printf("plain read   %.2f s  %.0f MB/s\n", plainRead, total / 1048576.0 / plainRead);
  std::printf("mark search  %.2f s  %.0f MB/s\n", search, total / 1048576.0 / search);
  // Linux gives ru_maxrss in kilobytes, so this division yields megabytes.
  std::printf("peak memory  %ld MB\n", usage.ru_maxrss / 1024);
  return static_cast<int>(status);
}
