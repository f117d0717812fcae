#include "core/survey/build_grid_export.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "core/formats/checked_layout.h"
#include "core/survey/profile_files.h"
#include "platform/atomic_output.h"
#include "platform/files.h"
#include "platform/path.h"

namespace karvel {
namespace {

constexpr const char* kErrorTitle = "Error.";
constexpr const char* kWorkingFolder = "C:\\GPR_working";
constexpr const char* kFileFolder = "C:\\GPR_working\\FILE";
constexpr int kTraceBytes = 1024;
constexpr long kHeaderBytes = 1024;
constexpr int kWindows = 10;
// The first window holds bytes 0 to 54, every later one 108 bytes (2 ns).
constexpr int kFirstWindowBytes = 55;
// Ten windows reach a little past the trace: 55 + 9 * 108 = 1027 against 1024 bytes, so the last
// window gets only 105 bytes, 919 to 1023.
constexpr int kWindowBytes = 108;

// The position in this list is the window number that TimeWindowOfByte returns, so the order must
// follow the time ranges.
constexpr std::array<const char*, kWindows> kWindowNames = {
    "C:\\GPR_working\\-1-0ns.csv",   "C:\\GPR_working\\0-2ns.csv",   "C:\\GPR_working\\2-4ns.csv",
    "C:\\GPR_working\\4-6ns.csv",    "C:\\GPR_working\\6-8ns.csv",   "C:\\GPR_working\\8-10ns.csv",
    "C:\\GPR_working\\10-12ns.csv",  "C:\\GPR_working\\12-14ns.csv", "C:\\GPR_working\\14-16ns.csv",
    "C:\\GPR_working\\16-18ns.csv"};

// The eleven CSV files of one export. They replace the older files when
// finished, also after a failure part-way (an export cut short keeps what it
// wrote), so that a stop by Cancel alone, which drops every file of the
// operation, leaves the older ones.
class CsvFiles {
 public:
  // Creates them all; the name of the first that cannot be created, or "".
  std::string Create() {
    for (int i = 0; i <= kWindows; ++i) {
      const char* name = Name(i);
      files_[i] = std::make_unique<AtomicOutput>(name, "w");
      if (!files_[i]->is_open()) return name;
    }
    return {};
  }

  std::FILE* Unsliced() { return files_[0]->file(); }
  std::FILE* Window(int window) { return files_[window + 1]->file(); }

  // Moves them all into place; the name of the first whose writing failed,
  // or "".
  std::string Finish() {
    std::string failed;
    for (int i = 0; i <= kWindows; ++i) {
      const WriteResult result = FinishWrittenFile(*files_[i]);
      if (result != WriteResult::kWritten && failed.empty()) failed = Name(i);
    }
    return failed;
  }

 private:
  static const char* Name(int i) { return i == 0 ? UnslicedCsvName() : TimeWindowCsvName(i - 1); }

  std::array<std::unique_ptr<AtomicOutput>, kWindows + 1> files_{};
};

// Writes the lines of one profile's traces at X = x; a status other than
// ExportGridStatus::kDone, after its message, when the profile's files cannot be used.
ExportGridStatus ExportProfile(long long fileNumber, long long x, const OuterGrid& grid, CsvFiles& csv,
                               Reporter& reporter) {
  const std::string base = kFileFolder + std::to_string(fileNumber);
  const std::string dataName = base + ".dzt";
  std::FILE* data = OpenFile(dataName, "rb");
  if (!data) {
    reporter.Message("Unable to open the data file " + dataName + ".", kErrorTitle);
    return ExportGridStatus::kDataFileMissing;
  }
  const std::string textName = base + ".txt";
  AtomicOutput text(textName, "w");
  if (!text.is_open()) {
    std::fclose(data);
    reporter.Message(WriteFailureMessage(WriteResult::kNotCreated, textName), kErrorTitle);
    return ExportGridStatus::kFileNotCreated;
  }
  text.Commit();

  GprFileInfo declared;
  const GprFileTypeStatus status = GetGprFileType(dataName.c_str(), &declared);
  if (status != kGprFileTypeExamined) {
    std::fclose(data);
    reporter.Message("The data file " + dataName + " could not be identified.\n" +
                   GetGprFileTypeMessage(status),
               kErrorTitle);
    return ExportGridStatus::kDataFileUnknown;
  }

  const GprFileInfo info = CheckedLayout(declared, FileSize(dataName));
  // Every trace is taken as 1024 bytes after the one 1024-byte header; when
  // the data end sooner, so do the lines (the last one possibly short).
  std::array<uint8_t, kTraceBytes> trace{};
  const bool seeked = std::fseek(data, kHeaderBytes, SEEK_SET) == 0;
  long long y = grid.yMin;
  for (int k = 1; seeked && k <= info.num_traces; ++k) {
    const size_t got = std::fread(trace.data(), 1, trace.size(), data);
    if (got == 0) break;
    std::fprintf(csv.Unsliced(), "%lld,%lld,,", x, y);
    for (int w = 0; w < kWindows; ++w) std::fprintf(csv.Window(w), "%lld,%lld,", x, y);
    for (size_t i = 0; i < got; ++i) {
      std::fprintf(csv.Unsliced(), "%d,", trace[i]);
      std::fprintf(csv.Window(TimeWindowOfByte(static_cast<int>(i))), "%d,", trace[i]);
    }
    y += grid.traceSeparation;
    std::fputc('\n', csv.Unsliced());
    for (int w = 0; w < kWindows; ++w) std::fputc('\n', csv.Window(w));
    if (got < trace.size()) break;
  }
  std::fclose(data);
  return ExportGridStatus::kDone;
}

}  // namespace

// Runs every check even after one fails, so the user sees all the problems at once. Equal minimum
// and maximum are refused too.
int CheckOuterGrid(const OuterGrid& grid, Reporter& reporter) {
  int errors = 0;
  if (grid.xMin >= grid.xMax) {
    reporter.Message("Please fix the X outer grid, the minimum is greater than or equal to the maximum.",
               "Error.");
    ++errors;
  }
  if (grid.yMin >= grid.yMax) {
    reporter.Message("Please fix the Y outer grid, the minimum is greater than or equal to the maximum.",
               "Error.");
    ++errors;
  }
  if (grid.profileSeparation == 0) {
    reporter.Message("Profile Separation cannot be equal to 0", "Error.");
    ++errors;
  }
  if (grid.traceSeparation == 0) {
    reporter.Message("Trace Separation cannot be equal to 0", "Error");
    ++errors;
  }
  if (errors == 0) reporter.Message("Parameters OK, please start iteration", "Everything's OK");
  return errors;
}

ExportGridStatus ExportGridCsv(const OuterGrid& grid, const SurveyParameters& survey, Reporter& reporter,
                               const ProgressFn& progress) {
  if (FindName(kWorkingFolder) != FoundKind::kFolder) {
    reporter.Message("The folder C:\\GPR_working\\ does not exist, so no grid files were written.",
               kErrorTitle);
    return ExportGridStatus::kNoWorkingFolder;
  }
  CsvFiles csv;
  if (const std::string failed = csv.Create(); !failed.empty()) {
    reporter.Message(WriteFailureMessage(WriteResult::kNotCreated, failed), kErrorTitle);
    return ExportGridStatus::kFileNotCreated;
  }
  long long x = grid.xMin;
  const long long count = survey.lastFileNumber - survey.firstFileNumber + 1;
  for (long long n = survey.firstFileNumber; n <= survey.lastFileNumber; ++n) {
    const long long index = n - survey.firstFileNumber;
    if (!KeepGoing(progress, index, count, kFileFolder + std::to_string(n) + ".dzt"))
      return ExportGridStatus::kCancelled;
    const ExportGridStatus status = ExportProfile(n, x, grid, csv, reporter);
    if (status != ExportGridStatus::kDone) {
      csv.Finish();
      return status;
    }
    x += grid.profileSeparation;
  }
  if (const std::string failed = csv.Finish(); !failed.empty()) {
    reporter.Message(WriteFailureMessage(WriteResult::kNotWritten, failed), kErrorTitle);
    return ExportGridStatus::kFileNotWritten;
  }
  return ExportGridStatus::kDone;
}

int TimeWindowOfByte(int index) {
  // Needs its own test, because the division below rounds towards zero and would put byte 54 in
  // window 1. Byte 162 gives 107 / 108 + 1 = 1, and byte 163 gives 108 / 108 + 1 = 2.
  if (index < kFirstWindowBytes) return 0;
  const int window = (index - kFirstWindowBytes) / kWindowBytes + 1;
  return window < kWindows ? window : kWindows - 1;
}

const char* UnslicedCsvName() { return "C:\\GPR_working\\unsliced.csv"; }

// at() throws std::out_of_range for a window outside 0 to 9; a negative one turns into a huge
// index and is caught as well.
const char* TimeWindowCsvName(int window) { return kWindowNames.at(static_cast<size_t>(window)); }

}  // namespace karvel
