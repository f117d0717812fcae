/*
 * Supplies one antenna separation for each trace of a gather, from a start and a step given
 * directly or read from the HD file. GatherOffsetsFromHd runs its checks in turn and hands the
 * accepted numbers to EvenOffsets, so `offsets` is assigned after the last check has passed.
 */
#include "core/velocity/gather_offsets.h"

#include <cctype>

#include "core/formats/dt1/dt1_info_name.h"
#include "core/formats/dt1/hd_file.h"
#include "core/formats/text/string_printf.h"
#include "core/formats/text/trim_str.h"
#include "platform/files.h"

namespace karvel {
namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values other than
// EOF.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::vector<double> EvenOffsets(int traces, double first, double step) {
  std::vector<double> offsets;
  // Multiplying by k, instead of adding the step repeatedly, keeps rounding from building up.
  for (int k = 0; k < traces; ++k) offsets.push_back(first + k * step);
  return offsets;
}

std::string GatherOffsetsFromHd(const std::string& name, int traces, std::vector<double>& offsets) {
  const std::string hdName = Dt1InfoFileName(name, ".HD");
  SsHdInfo hd;
  InitSsHdInfo(&hd);
  // Looked for first: the reader reports a missing file on the standard output.
  if (FindName(hdName) != FoundKind::kFile || GetSsHdFile(&hd, hdName.c_str()) != kGetSsHdRead) {
    return name + ": no HD file says it is a CMP gather; give --first-offset and --step";
  }
  TrimStr(hd.survey_mode);
  TrimStr(hd.pos_units);
  if (Lower(hd.survey_mode).find("cmp") == std::string::npos) {
    return StringPrintf("%s: the HD file's survey mode is \"%s\", not CMP; give --first-offset and --step", name.c_str(),
                        hd.survey_mode);
  }
  const std::string units = Lower(hd.pos_units);
  // Empty or "unknown" units pass as metres. Otherwise the first letter decides: "m" and "metres"
  // pass, "ft" does not.
  if (!units.empty() && units != "unknown" && units[0] != 'm') {
    return StringPrintf("%s: the HD file gives separations in \"%s\"; give --first-offset and --step in metres",
                        name.c_str(), hd.pos_units);
  }
  // A first separation of 0 is allowed, a step of 0 is not; NaN fails either test.
  if (!(hd.step_size > 0) || !(hd.start_pos >= 0)) {
    return StringPrintf("%s: the HD file gives separations from %g m a step of %g m; give --first-offset and --step",
                        name.c_str(), hd.start_pos, hd.step_size);
  }
  offsets = EvenOffsets(traces, hd.start_pos, hd.step_size);
  return "";
}

}  // namespace karvel
