// The name of the HD info file that goes with a DT1 data file.
#pragma once

#include <string>
#include <string_view>

namespace karvel {

// The data file's name cut at the first "." of its last component, with
// `extension` appended: C:\DATA\LINE01.DT1 gives C:\DATA\LINE01.HD, and
// C:\GPR.SET\LINE01.DT1 gives C:\GPR.SET\LINE01.HD (dots in folder names are
// common and never start the extension). Identification and the trace
// reversal must agree on this name, since a reversed file is identified
// again by the same rule.
inline std::string Dt1InfoFileName(std::string_view data_path, std::string_view extension) {
  const size_t name_start = data_path.find_last_of("\\/") == std::string_view::npos
                                ? 0
                                : data_path.find_last_of("\\/") + 1;
  const size_t dot = data_path.find('.', name_start);
  return std::string(data_path.substr(0, dot)) + std::string(extension);
}

}  // namespace karvel
