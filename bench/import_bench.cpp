// karvel-cli import's work on a large field folder: time against a plain
// copy of the same bytes.
//
//   import_bench [RUNS] [FOLDER]
//
// Writes FOLDER/field (default in the temporary folder): 100 profiles of
// 2,000 traces x 512 samples (16-bit DZT, "LINE 1.DZT" ...), each with a
// table of positions (a row every tenth trace, header "E,N,tr"). Then RUNS
// times (default 5), taking turns at going first:
//   copy    every file of the field folder into FOLDER/copy with 1 MB reads
//           and writes;
//   import  the field folder into FOLDER/work (ImportFieldFolder: the
//           profiles read, converted and written, the navigation files, the
//           record and the job).
// Prints each time, the medians and their ratio, and the time of the
// import's reading alone (ProposeImport: folder, headers, positions). The folders are removed
// at the end.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/plain_copy.h"
#include "core/formats/byte_order.h"
#include "core/formats/dzt/dzt_header.h"
#include "core/import/field_import.h"

namespace {

namespace fs = std::filesystem;
using karvel::bench::PlainCopy;

constexpr int kProfiles = 100;
constexpr int kTraces = 2000;
constexpr int kSamples = 512;

bool WriteProfile(const fs::path& path, int line) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  karvel::DztHeader header;
  header.SetU16(karvel::dzt::kDataOffset, 1024);
  header.SetU16(karvel::dzt::kNsamp, kSamples);
  header.SetU16(karvel::dzt::kBits, 16);
  header.SetU16(karvel::dzt::kNchan, 1);
  header.SetF32(karvel::dzt::kRangeNs, 60);
  header.SetF32(karvel::dzt::kScansPerSec, 64);
  bool ok = std::fwrite(header.bytes.data(), 1, header.bytes.size(), file) == header.bytes.size();
  std::vector<uint8_t> scan(kSamples * 2);
  for (int k = 0; ok && k < kTraces; ++k) {
    karvel::StoreU16LE(scan, 2, k % 100 == 0 ? 0xE800 : 0xE000);
    for (int d = 2; d < kSamples; ++d)
      karvel::StoreU16LE(scan, static_cast<size_t>(2 * d), static_cast<uint16_t>(32768 + ((d * 37 + k * 11 + line) % 2001) - 1000));
    ok = std::fwrite(scan.data(), 1, scan.size(), file) == scan.size();
  }
  return std::fclose(file) == 0 && ok;
}

bool WriteTable(const fs::path& path, int line) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) return false;
  std::fprintf(file, "E,N,tr\n");
  for (int k = 0; k < kTraces; k += 10) std::fprintf(file, "%.3f,%.3f,%d\n", k * 0.02, line * 0.5, k);
  std::fprintf(file, "%.3f,%.3f,%d\n", (kTraces - 1) * 0.02, line * 0.5, kTraces - 1);
  return std::fclose(file) == 0;
}

template <typename Work>
double Seconds(Work&& work, bool& ok) {
  const auto start = std::chrono::steady_clock::now();
  ok = work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const fs::path folder = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "karvel_import_bench";
  const fs::path field = folder / "field", copy = folder / "copy", work = folder / "work";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(field, ec);
  for (int n = 1; n <= kProfiles; ++n) {
    const std::string stem = "LINE " + std::to_string(n);
    if (!WriteProfile(field / (stem + ".DZT"), n) || !WriteTable(field / (stem + ".csv"), n)) {
      std::fprintf(stderr, "import_bench: cannot write the field folder in %s\n", folder.c_str());
      return 1;
    }
  }
  std::printf("field folder: %d profiles of %d traces x %d samples (16-bit DZT) with position tables\n", kProfiles,
              kTraces, kSamples);

  std::vector<double> copies, imports, plans;
  for (int run = 0; run < runs; ++run) {
    // Each output is removed right before it is made again, and the two
    // take turns at going first, so neither finds the memory the other
    // freed (with little free memory, the second writer of 200 MB pays for
    // reclaiming the page cache).
    bool copied = false, imported = false;
    const auto timeCopy = [&] {
      fs::remove_all(copy, ec);
      copies.push_back(Seconds(
          [&] {
            fs::create_directories(copy, ec);
            bool ok = true;
            for (const fs::directory_entry& entry : fs::directory_iterator(field))
              ok = PlainCopy(entry.path(), copy / entry.path().filename()) && ok;
            return ok;
          },
          copied));
    };
    const auto timeImport = [&] {
      fs::remove_all(work, ec);
      imports.push_back(Seconds(
          [&] {
            karvel::ImportRequest request;
            request.fieldDir = field.string();
            request.workDir = work.string();
            const karvel::ImportResult result = karvel::ImportFieldFolder(request);
            if (result.status != karvel::kImportDone) std::fprintf(stderr, "%s\n", result.message.c_str());
            return result.status == karvel::kImportDone;
          },
          imported));
    };
    if (run % 2 == 0) timeCopy(), timeImport();
    else timeImport(), timeCopy();
    // The proposal over the survey just made, which it only reads.
    bool planned = false;
    plans.push_back(Seconds(
        [&] {
          karvel::ImportRequest request;
          request.fieldDir = field.string();
          request.workDir = work.string();
          request.replace = true;
          return karvel::ProposeImport(request).status == karvel::kImportDone;
        },
        planned));
    if (!copied || !imported || !planned) {
      std::fprintf(stderr, "import_bench: the %s failed\n", !copied ? "copy" : !imported ? "import" : "proposal");
      return 1;
    }
    std::printf("run %d: copy %.3f s, import %.3f s\n", run + 1, copies.back(), imports.back());
  }
  const double copyTime = Median(copies), importTime = Median(imports);
  std::printf("median of %d: copy %.3f s, import %.3f s (of which reading the folder and positions %.3f s); "
              "import / copy time: %.2f\n",
              runs, copyTime, importTime, Median(plans), importTime / copyTime);
  fs::remove_all(folder, ec);
  return 0;
}
