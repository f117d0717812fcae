/*
 * Turns the 16-bit synthetic survey into files shaped like a current radar unit's recordings, and
 * sets up the drives folder for running the workflow on them. RunRawSurveyDemo prepares the
 * folders and calls WriteRawSurvey, which first writes the ordinary survey into the target folder,
 * then has WriteAsCurrentUnit rewrite each profile under the unit's naming before the originals
 * are deleted. The conversion works on whole files in memory, so nothing is written for a profile
 * until its input has been checked.
 */
#include "tools/demo_raw_survey.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <system_error>
#include <vector>

#include "core/formats/byte_order.h"
#include "core/formats/dzt/dzt_header_reader.h"
#include "platform/files.h"
#include "platform/path.h"
#include "tools/outcome_text.h"

namespace karvel::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRawFolder = "c:\\raw\\";

// Pads to three digits, so 7 gives FILE____007.DZT; a number above 999 keeps all its digits.
std::string UnitFileName(const std::string& folder, int n) {
  char number[16];
  std::snprintf(number, sizeof number, "%03d", n);
  return folder + "FILE____" + number + ".DZT";
}

bool WriteWhole(const std::string& name, const std::vector<unsigned char>& bytes) {
  std::FILE* file = OpenFile(name, "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose stands first so that the file is closed even after a short write. Its result counts
  // because buffered bytes may fail to reach the disk only at this point.
  return std::fclose(file) == 0 && written;
}

// How a current GSSI unit (SIR-3000/4000) lays out a profile: header tag
// 0x07FF, the scans after an extended header of kExtendedBlocks 1024-byte
// blocks (rh_data_offset counts them), 32-bit signed samples with a running
// trace counter in sample 0, and the marks as way points of a DZX file
// beside it rather than flags in the samples.
constexpr uint16_t kCurrentUnitId = 0x07FF;
constexpr uint16_t kExtendedBlocks = 128;

std::string DzxText(const std::vector<int32_t>& marks) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DZX xmlns=\"www.geophysical.com/DZX/1.02\">\r\n"
                     "  <File>\r\n    <Profile>\r\n";
  for (int32_t scan : marks) text += "      <WayPt>\r\n        <scan>" + std::to_string(scan) + "</scan>\r\n      </WayPt>\r\n";
  return text + "    </Profile>\r\n  </File>\r\n</DZX>\r\n";
}

// Writes the 16-bit profile `from` as a current unit records it into `to`
// (and its DZX beside it), the scans in reverse order when it was walked
// back from the far end. The 16-bit amplitudes become the upper halves of
// the 32-bit samples. (The trace reversal is not used here because it
// stamps the file as reversed.)
bool WriteAsCurrentUnit(const std::string& from, const std::string& to, bool walkedBackwards) {
  DztHeader header;
  int headers = 0, scans = 0, headerBytes = 0;
  if (ReadOneDztHeader(from.c_str(), &headers, &scans, 0, &headerBytes, &header) != kDztHeaderRead) return false;
  std::string bytes;
  if (ReadWholeFile(from, bytes) != WholeFileRead::kRead) return false;
  const size_t samples = header.rh_nsamp();
  const size_t scanBytes = samples * 2;
  // The order matters: `samples < 2` is tested before the remainder, since zero samples would mean
  // dividing by zero, and the size is tested before the subtraction, which would wrap for a file
  // shorter than the header. Two samples are the least because the second one holds the mark word.
  if (headers != 1 || header.rh_bits() != 16 || samples < 2 || bytes.size() < dzt::kHeaderSize ||
      (bytes.size() - dzt::kHeaderSize) % scanBytes != 0)
    return false;
  const size_t count = (bytes.size() - dzt::kHeaderSize) / scanBytes;

  header.SetU16(dzt::kId, kCurrentUnitId);
  header.SetU16(dzt::kDataOffset, kExtendedBlocks);
  header.SetU16(dzt::kBits, 32);
  header.SetU16(dzt::kZeroLevel, 0);
  // Comes after the other fields because it is computed from the header as it then stands.
  header.SetU16(dzt::kChecksum, DztChecksum(header));
  std::vector<unsigned char> unit(header.bytes.begin(), header.bytes.end());
  // Zero-fills the rest of the 128 blocks, so that the first scan lands where the data offset
  // field says.
  unit.resize(static_cast<size_t>(kExtendedBlocks) * dzt::kHeaderSize, 0);
  std::vector<int32_t> marks;
  std::vector<uint8_t> scan(samples * 4);
  for (size_t k = 0; k < count; ++k) {
    // With 1000 scans walked backwards, output scan 0 takes recorded scan 999 and output scan 999
    // takes scan 0.
    const size_t recorded = walkedBackwards ? count - 1 - k : k;
    const std::span<const uint8_t> in(
        reinterpret_cast<const uint8_t*>(bytes.data()) + dzt::kHeaderSize + recorded * scanBytes, scanBytes);
    // Sample 1 holds the scan word: 0xE800 masks to 0x0800 and is a mark, 0xE000 masks to 0. The
    // output index k is stored, so the marks fit the new scan order and stay ascending.
    if ((LoadU16LE(in, 2) & 0x0F00) == 0x0800) marks.push_back(static_cast<int32_t>(k));
    StoreU32LE(scan, 0, static_cast<uint32_t>(k));
    StoreU32LE(scan, 4, 0);
    for (size_t d = 2; d < samples; ++d) {
      // 32768 is zero on the unsigned scale: 33000 becomes 232 and is stored as 232 * 65536 =
      // 15204352. Shifting the unsigned value keeps the sign bits of negative amplitudes: 32767
      // becomes -1, stored as 0xFFFF0000.
      const int32_t amplitude = static_cast<int32_t>(LoadU16LE(in, 2 * d)) - 32768;
      StoreU32LE(scan, 4 * d, static_cast<uint32_t>(amplitude) << 16);
    }
    unit.insert(unit.end(), scan.begin(), scan.end());
  }
  // Relies on `to` ending in a four-character extension, as UnitFileName makes it.
  const std::string dzx = to.substr(0, to.size() - 4) + ".DZX";
  const std::string text = DzxText(marks);
  return WriteWhole(to, unit) && WriteWhole(dzx, std::vector<unsigned char>(text.begin(), text.end()));
}

}  // namespace

std::string WriteRawSurvey(const SurveyDesign& design, const std::string& folder) {
  SurveyParameters survey;
  survey.dataDirectory = folder;
  if (std::string failure = WriteSyntheticSurvey(design, survey); !failure.empty()) return failure;
  // WriteSyntheticSurvey filled in this number range. Each original is deleted only after its
  // conversion, which reads it; a failure returns at once and leaves the originals of that profile
  // and the later ones in the folder.
  for (int n = survey.firstFileNumber; n <= survey.lastFileNumber; ++n) {
    const std::string stem = folder + "FILE" + std::to_string(n);
    const std::string raw = UnitFileName(folder, n);
    if (!WriteAsCurrentUnit(stem + ".DZT", raw, n % 2 == 0)) return "cannot write " + raw;
    for (const char* extension : {".DZT", ".MRK", ".XYZ"}) DeleteFileNamed(stem + extension);
  }
  return "";
}

int RunRawSurveyDemo(const std::string& dir) {
  std::error_code ec;
  const fs::path root = fs::absolute(dir, ec);
  const fs::path drives = root / "drives";
  // The raw folder is not listed because WriteSyntheticSurvey creates it.
  for (const char* folder : {"GPR_Input", "GPR_OUTPUT", "GPR_working", "GPR_Data"}) {
    fs::create_directories(drives / "c" / folder, ec);
    if (ec) {
      return Tell("demo", "cannot make the folders in " + root.string(), kExitError);
    }
  }
  ::setenv("KARVEL_DRIVES", drives.c_str(), 1);

  const SurveyDesign design;
  std::printf("Writing %d profiles of %g m, %g m apart, as a current radar unit names and records them\n"
              "(32-bit samples, marks in DZX files); the even-numbered profiles were walked back from the far end\n"
              "of the grid...\n",
              design.profiles, design.length_m, design.separation_m);
  if (const std::string failure = WriteRawSurvey(design, kRawFolder); !failure.empty()) {
    return Tell("demo", failure, kExitError);
  }
  std::printf("Survey files:  %s (FILE____001.DZT .. FILE____%03d.DZT, each with its DZX)\n", ResolvePath(kRawFolder).c_str(),
              design.first_file + design.profiles - 1);
  std::printf("Drives folder: %s (drive c holds GPR_Input, GPR_OUTPUT, GPR_working and GPR_Data)\n",
              drives.c_str());
  std::printf("\nThe whole workflow, headless (Rename and Convert, Align Profiles with the even profiles\n"
              "reversed, the navigation files, Tomogrid):\n"
              "  KARVEL_DRIVES=%s karvel --script scripts/workflow.script\n"
              "The slices then lie in %s (DEMO01.TXT .. DEMO20.TXT and DEMO.INF).\n",
              drives.c_str(), (drives / "c" / "GPR_working").c_str());
  return 0;
}

}  // namespace karvel::cli
