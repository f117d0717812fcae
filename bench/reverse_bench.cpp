// Trace reversal of a large DZT profile: time, throughput and peak memory.
//
//   reverse_bench [MEGABYTES] [FOLDER] [--keep]
//
// Writes FOLDER/BIG.DZT (default 100 MB in the temporary folder) of 16-bit,
// 512-sample scans whose first sample holds the scan number, reverses it
// into FOLDER/BIG_REV.DZT, checks every scan of the output, reports the
// process's peak resident memory, and times cp on the same file. The files
// are removed unless --keep is given (then BIG.DZT also serves `karvel-cli
// reverse` measured from outside, for example with /usr/bin/time -v).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/formats/dzt/dzt_header.h"
#include "core/formats/reverse_trace_order.h"
#include "core/formats/dzt/dzt_header_field_writer.h"
#include "ui/forms/ui.h"

namespace {

constexpr int kSamples = 512;
constexpr size_t kScanBytes = kSamples * 2;

// Message boxes printed, confirmed at once.
class PrintingUi : public karvel::Ui {
 public:
  PrintingUi() : Ui("reverse_bench") {}
  std::vector<std::string> PickFiles() override { return {}; }
  std::optional<std::string> PickFolder(const karvel::FolderRequest&) override { return std::nullopt; }
  int RunModal(karvel::Form&) override { return 0; }
  [[noreturn]] void ExitProcess(int status) override { std::exit(status); }

 protected:
  karvel::MessageAnswer ShowMessage(const std::string& text, const std::string& title,
                                    karvel::MessageButtons) override {
    std::printf("[%s] %s\n", title.c_str(), text.c_str());
    return karvel::MessageAnswer::kOk;
  }
};

void Put16(std::vector<unsigned char>& bytes, size_t offset, unsigned value) {
  bytes[offset] = static_cast<unsigned char>(value & 0xFF);
  bytes[offset + 1] = static_cast<unsigned char>(value >> 8);
}

// A valid one-channel header (checksum kept by the setter).
karvel::DztHeader Header() {
  karvel::DztHeader header;
  header.SetU16(karvel::dzt::kId, 0x00FF);
  header.SetU16(karvel::dzt::kDataOffset, 1024);
  header.SetU16(karvel::dzt::kNsamp, kSamples);
  header.SetU16(karvel::dzt::kBits, 16);
  header.SetU16(karvel::dzt::kZeroLevel, 0x8000);
  header.SetU16(karvel::dzt::kNchan, 1);
  const uint16_t two_points = 2;
  karvel::SetDztHeaderField(karvel::DZT_GAIN_POINTS, &two_points, &header);
  karvel::SetDztHeaderField(karvel::DZT_COMMENT_TEXT, "reverse_bench profile", &header);
  return header;
}

// Returns the number of scans written.
long long WriteProfile(const std::string& path, long long megabytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return -1;
  const karvel::DztHeader header = Header();
  std::fwrite(header.bytes.data(), 1, header.bytes.size(), file);
  const long long scans = megabytes * 1024 * 1024 / static_cast<long long>(kScanBytes);
  std::vector<unsigned char> scan(kScanBytes);
  for (size_t s = 0; s < kSamples; ++s) Put16(scan, 2 * s, 0x8000 + s);
  for (long long k = 0; k < scans; ++k) {
    Put16(scan, 0, static_cast<unsigned>(k & 0xFFFF));
    std::fwrite(scan.data(), 1, scan.size(), file);
  }
  std::fclose(file);
  return scans;
}

// Whether output scan k holds input scan scans - 1 - k, for every k.
bool ScansReversed(const std::string& path, long long scans) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::vector<unsigned char> scan(kScanBytes);
  bool ok = std::fseek(file, 1024, SEEK_SET) == 0;
  for (long long k = 0; ok && k < scans; ++k) {
    ok = std::fread(scan.data(), 1, scan.size(), file) == scan.size() &&
         (scan[0] | (scan[1] << 8)) == ((scans - 1 - k) & 0xFFFF) && (scan[2] | (scan[3] << 8)) == 0x8001;
  }
  std::fclose(file);
  return ok;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  const long long megabytes = argc > 1 ? std::atoll(argv[1]) : 100;
  const std::filesystem::path folder = argc > 2 ? argv[2] : std::filesystem::temp_directory_path();
  const bool keep = argc > 3 && std::strcmp(argv[3], "--keep") == 0;
  const std::string in = (folder / "BIG.DZT").string();
  const std::string out = (folder / "BIG_REV.DZT").string();
  const long long scans = WriteProfile(in, megabytes);
  if (scans < 0) {
    std::fprintf(stderr, "cannot write %s\n", in.c_str());
    return 1;
  }
  const long before = PeakKilobytes();

  PrintingUi ui;
  int error_flag = 0;
  const auto start = std::chrono::steady_clock::now();
  const karvel::TraceFlipResult result = karvel::ReverseTraceOrder(in.c_str(), out.c_str(), &error_flag, ui);
  const double seconds = Seconds(start);
  const long peak = PeakKilobytes();
  const bool reversed = result.exit_status == 0 && ScansReversed(out, scans);

  std::printf("file: %lld MB, %lld scans\n", megabytes, scans);
  std::printf("reversal: status %d, flag %d, %.2f s, %.1f MB/s, output %s\n", result.exit_status, error_flag,
              seconds, static_cast<double>(megabytes) / seconds, reversed ? "reversed" : "WRONG");
  std::printf("peak resident memory: %ld kB before, %ld kB after the reversal\n", before, peak);

  // The same bytes copied forwards by cp: what the disk and the page cache
  // give a plain copy.
  const std::string copy = (folder / "BIG_CP.DZT").string();
  const std::string command = "cp '" + in + "' '" + copy + "'";
  const auto copyStart = std::chrono::steady_clock::now();
  const int copied = std::system(command.c_str());
  const double copySeconds = Seconds(copyStart);
  if (copied == 0) {
    std::printf("cp of the same file: %.2f s, %.1f MB/s; the reversal runs at %.0f%% of its throughput\n",
                copySeconds, static_cast<double>(megabytes) / copySeconds, 100 * copySeconds / seconds);
  }
  std::filesystem::remove(copy);
  if (!keep) {
    std::filesystem::remove(in);
    std::filesystem::remove(out);
  }
  return reversed ? 0 : 1;
}
