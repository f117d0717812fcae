// The converter on a large file of a current unit: throughput against a
// plain copy of the same file, and peak memory.
//
//   convert_bench [MEGABYTES] [FOLDER] [--keep] [--channels N] [--passes N]
//
// Writes FOLDER/BIG.DZT (default 2048 MB in the temporary folder) as a
// SIR-4000 records it: 32-bit signed samples, 2048 a scan, after an extended
// header (rh_data 128), a trace counter in sample 0, a mark flagged every
// 100 scans and listed in BIG.DZX every 250. Then, each in a child process
// so that its peak resident memory is its own:
//   copy     BIG.DZT -> COPY.DZT with 1 MB reads and writes;
//   convert  BIG.DZT -> BIG16.DZT (16-bit output).
// Reports seconds, MB/s of input and peak memory of each, the ratio of the
// times, and checks the output's size. With --passes N the two run by turns
// N times, so both meet the same load, and the medians and the median of
// the ratios follow. With --channels N (2 to
// 16) BIG.DZT holds an array antenna's N channels side by side in every
// scan, and the conversion writes each channel into a file of its own
// (BIG_ch1.DZT ..., one pass over the input). The files are removed
// unless --keep is given. The page cache is left as it is: both runs read
// the input as the cache holds it after it was written.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/plain_copy.h"
#include "core/convert/convert_file.h"
#include "core/formats/byte_order.h"
#include "core/formats/dzt/dzt_header.h"
#include "core/formats/dzt/dzt_header_field_writer.h"

namespace {

namespace fs = std::filesystem;
using karvel::bench::PlainCopy;

constexpr int kSamples = 2048;
constexpr size_t kScanBytes = kSamples * 4;
constexpr uint16_t kBlocks = 128;

bool WriteCurrentUnitFile(const fs::path& path, long long scans, int channels) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::vector<uint8_t> block(static_cast<size_t>(kBlocks) * 1024, 0);
  for (int c = 0; c < channels; ++c) {
    karvel::DztHeader header;
    header.SetU16(karvel::dzt::kId, static_cast<uint16_t>(0x07FF | (c << 8)));
    header.SetU16(karvel::dzt::kDataOffset, kBlocks);
    header.SetU16(karvel::dzt::kNsamp, kSamples);
    header.SetU16(karvel::dzt::kBits, 32);
    header.SetU16(karvel::dzt::kNchan, static_cast<uint16_t>(channels));
    header.SetF32(karvel::dzt::kRangeNs, 100);
    std::copy(header.bytes.begin(), header.bytes.end(), block.begin() + static_cast<std::ptrdiff_t>(c) * 1024);
  }
  bool ok = std::fwrite(block.data(), 1, block.size(), file) == block.size();
  std::vector<uint8_t> scan(kScanBytes);
  for (long long k = 0; ok && k < scans; ++k) {
    for (int c = 0; ok && c < channels; ++c) {
      karvel::StoreU32LE(scan, 0, static_cast<uint32_t>(k));
      karvel::StoreU32LE(scan, 4, c == 0 && k % 100 == 0 ? 0xE8000000u : 0);
      for (size_t d = 2; d < kSamples; ++d) {
        const size_t pattern = d * 37 + static_cast<size_t>(k) * 11 + static_cast<size_t>(c) * 101;
        const int32_t value = static_cast<int32_t>((pattern % 2001) - 1000) * 3000;
        karvel::StoreU32LE(scan, 4 * d, static_cast<uint32_t>(value));
      }
      ok = std::fwrite(scan.data(), 1, scan.size(), file) == scan.size();
    }
  }
  return std::fclose(file) == 0 && ok;
}

bool WriteDzx(const fs::path& path, long long scans) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::fprintf(file, "<?xml version=\"1.0\"?>\n<DZX><File><Profile>\n");
  for (long long k = 0; k < scans; k += 250) std::fprintf(file, "<WayPt><scan>%lld</scan></WayPt>\n", k);
  std::fprintf(file, "</Profile></File></DZX>\n");
  return std::fclose(file) == 0;
}

struct Run {
  bool ok = false;
  double seconds = 0;
  long peak_kb = 0;
  double cpu_seconds = 0;  // user and system time of the child
};

// Runs `work` in a child process: its time and its own peak resident memory.
template <class Work>
Run InChild(Work work) {
  // Dirty pages of earlier writes are flushed first, so neither run pays
  // for the other's write-back.
  ::sync();
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) _exit(work() ? 0 : 1);
  int status = 0;
  struct rusage usage {};
  Run run;
  if (child > 0 && wait4(child, &status, 0, &usage) == child) {
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peak_kb = usage.ru_maxrss;
    run.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  long long megabytes = 2048;
  fs::path folder = fs::temp_directory_path();
  bool keep = false;
  int channels = 1;
  int passes = 1;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--keep") == 0) keep = true;
    else if (std::strcmp(argv[i], "--channels") == 0 && i + 1 < argc) channels = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--passes") == 0 && i + 1 < argc)
      passes = std::atoi(argv[++i]);
    else if (positional++ == 0) megabytes = std::atoll(argv[i]);
    else folder = argv[i];
  }
  if (channels < 1 || channels > 16) {
    std::fprintf(stderr, "--channels takes 1 to 16\n");
    return 2;
  }
  if (passes < 1) {
    std::fprintf(stderr, "--passes takes 1 or more\n");
    return 2;
  }
  const long long scans = megabytes * 1024 * 1024 / static_cast<long long>(kScanBytes * channels);
  const fs::path big = folder / "BIG.DZT", copy = folder / "COPY.DZT", out = folder / "BIG16.DZT";
  std::vector<karvel::ChannelOutput> channel_outputs;
  for (int c = 1; channels > 1 && c <= channels; ++c)
    channel_outputs.push_back({c, (folder / ("BIG_ch" + std::to_string(c) + ".DZT")).string()});
  std::printf("writing %s: %lld scans of %d channels of %d 32-bit samples (%.0f MB)...\n", big.c_str(), scans,
              channels, kSamples, static_cast<double>(scans) * kScanBytes * channels / 1048576.0);
  if (!WriteCurrentUnitFile(big, scans, channels) || !WriteDzx(folder / "BIG.DZX", scans)) {
    std::fprintf(stderr, "cannot write %s\n", big.c_str());
    return 1;
  }
  const double input_mb = static_cast<double>(fs::file_size(big)) / 1048576.0;

  bool good = true;
  std::vector<double> copies, conversions, ratios;
  for (int pass = 0; pass < passes; ++pass) {
    fs::remove(copy);
    fs::remove(out);
    for (const karvel::ChannelOutput& output : channel_outputs) fs::remove(output.path);
    const Run copied = InChild([&] { return PlainCopy(big, copy); });
    const Run converted = InChild([&] {
      const karvel::ConvertResult result = channel_outputs.empty()
                                               ? karvel::ConvertGprFile(big.string(), out.string())
                                               : karvel::ConvertGprChannels(big.string(), channel_outputs);
      if (!result.ok()) std::fprintf(stderr, "%s\n", result.message.c_str());
      return result.ok();
    });
    std::printf("copy:    %s %.2f s (cpu %.2f s), %.0f MB/s, peak memory %.1f MB\n", copied.ok ? "ok" : "FAILED",
                copied.seconds, copied.cpu_seconds, input_mb / copied.seconds, copied.peak_kb / 1024.0);
    std::printf("convert: %s %.2f s (cpu %.2f s), %.0f MB/s, peak memory %.1f MB\n", converted.ok ? "ok" : "FAILED",
                converted.seconds, converted.cpu_seconds, input_mb / converted.seconds, converted.peak_kb / 1024.0);
    std::printf("convert / copy time: %.2fx\n", converted.seconds / copied.seconds);
    good = good && copied.ok && converted.ok;
    copies.push_back(copied.seconds);
    conversions.push_back(converted.seconds);
    ratios.push_back(converted.seconds / copied.seconds);
  }
  if (passes > 1) {
    std::printf("median of %d: copy %.2f s, convert %.2f s, convert / copy time %.2fx (runs %.2fx to %.2fx)\n", passes,
                Median(copies), Median(conversions), Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
  }

  if (good) {
    const long long expected = 1024 + scans * kSamples * 2;
    if (channel_outputs.empty()) {
      const long long size = static_cast<long long>(fs::file_size(out));
      std::printf("output: %lld bytes (expected %lld)\n", size, expected);
      good = good && size == expected;
    }
    for (const karvel::ChannelOutput& output : channel_outputs) {
      const long long size = static_cast<long long>(fs::file_size(output.path));
      std::printf("output channel %d: %lld bytes (expected %lld)\n", output.channel, size, expected);
      good = good && size == expected;
    }
  }
  if (!keep) {
    for (const fs::path& path : {big, copy, out, folder / "BIG.DZX"}) fs::remove(path);
    for (const karvel::ChannelOutput& output : channel_outputs) fs::remove(output.path);
  }
  return good ? 0 : 1;
}
