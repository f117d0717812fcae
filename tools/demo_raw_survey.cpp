#include "tools/demo_raw_survey.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/formats/read_dzt_header.h"
#include "platform/files.h"
#include "platform/path.h"

namespace karvel::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRawFolder = "c:\\raw\\";

std::string UnitFileName(const std::string& folder, int n) {
  char number[16];
  std::snprintf(number, sizeof number, "%03d", n);
  return folder + "FILE____" + number + ".DZT";
}

bool ReadWhole(const std::string& name, std::vector<unsigned char>& bytes) {
  std::FILE* file = OpenFile(name, "rb");
  if (!file) return false;
  bytes.clear();
  unsigned char buffer[1 << 16];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.insert(bytes.end(), buffer, buffer + got);
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}

bool WriteWhole(const std::string& name, const std::vector<unsigned char>& bytes) {
  std::FILE* file = OpenFile(name, "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

// The file with its scan groups in reverse order and its headers as they
// are: what the unit records walking the profile the other way. (The trace
// reversal is not used here because it stamps the file as reversed.)
bool WriteWalkedBackwards(const std::string& from, const std::string& to) {
  DztHeader header;
  int headers = 0, scans = 0, headerBytes = 0;
  if (ReadOneDztHeader(from.c_str(), &headers, &scans, 0, &headerBytes, &header) != 0) return false;
  std::vector<unsigned char> bytes;
  if (!ReadWhole(from, bytes)) return false;
  const size_t front = static_cast<size_t>(header.rh_nchan()) * static_cast<size_t>(headerBytes);
  const size_t group = static_cast<size_t>(header.rh_nchan()) * header.rh_nsamp() * header.rh_bits() / 8;
  if (group == 0 || front > bytes.size() || (bytes.size() - front) % group != 0) return false;
  std::vector<unsigned char> walked(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(front));
  for (size_t end = bytes.size(); end > front; end -= group) {
    walked.insert(walked.end(), bytes.begin() + static_cast<std::ptrdiff_t>(end - group),
                  bytes.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return WriteWhole(to, walked);
}

}  // namespace

std::string WriteRawSurvey(const SurveyDesign& design, const std::string& folder) {
  SurveyParameters survey;
  survey.dataDirectory = folder;
  if (std::string failure = WriteSyntheticSurvey(design, survey); !failure.empty()) return failure;
  for (int n = survey.firstFileNumber; n <= survey.lastFileNumber; ++n) {
    const std::string stem = folder + "FILE" + std::to_string(n);
    const std::string raw = UnitFileName(folder, n);
    const bool written = n % 2 == 0 ? WriteWalkedBackwards(stem + ".DZT", raw) : CopyFileReplace(stem + ".DZT", raw);
    if (!written) return "cannot write " + raw;
    for (const char* extension : {".DZT", ".MRK", ".XYZ"}) DeleteFileNamed(stem + extension);
  }
  return "";
}

int RunRawSurveyDemo(const std::string& dir) {
  std::error_code ec;
  const fs::path root = fs::absolute(dir, ec);
  const fs::path drives = root / "drives";
  for (const char* folder : {"GPR_Input", "GPR_OUTPUT", "GPR_working", "GPR_Data"}) {
    fs::create_directories(drives / "c" / folder, ec);
    if (ec) {
      std::fprintf(stderr, "karvel-cli demo: cannot make the folders in %s\n", root.c_str());
      return 1;
    }
  }
  ::setenv("KARVEL_DRIVES", drives.c_str(), 1);

  const SurveyDesign design;
  std::printf("Writing %d profiles of %g m, %g m apart, as the radar unit names them; the even-numbered\n"
              "profiles were walked back from the far end of the grid...\n",
              design.profiles, design.length_m, design.separation_m);
  if (const std::string failure = WriteRawSurvey(design, kRawFolder); !failure.empty()) {
    std::fprintf(stderr, "karvel-cli demo: %s\n", failure.c_str());
    return 1;
  }
  std::printf("Survey files:  %s (FILE____001.DZT .. FILE____%03d.DZT)\n", ResolvePath(kRawFolder).c_str(),
              design.first_file + design.profiles - 1);
  std::printf("Drives folder: %s (drive c holds GPR_Input, GPR_OUTPUT, GPR_working and GPR_Data)\n",
              drives.c_str());
  std::printf("\nThe whole workflow, headless (Convert and Rename, Align Profiles with the even profiles\n"
              "reversed, the navigation files, Tomogrid):\n"
              "  KARVEL_DRIVES=%s karvel --script scripts/workflow.script\n"
              "The slices then lie in %s (DEMO01.TXT .. DEMO20.TXT and DEMO.INF).\n",
              drives.c_str(), (drives / "c" / "GPR_working").c_str());
  return 0;
}

}  // namespace karvel::cli
