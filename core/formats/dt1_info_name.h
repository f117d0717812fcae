// The name of the HD info file that goes with a DT1 data file.
#pragma once

#include <string>
#include <string_view>

namespace karvel {

// The data file's name cut at its first "." (the first in the whole path,
// folder names included) with `extension` appended: C:\DATA\LINE01.DT1
// gives C:\DATA\LINE01.HD, and C:\GPR.SET\LINE01.DT1 gives C:\GPR.HD.
// Identification and the trace reversal must agree on this name, since a
// reversed file is identified again by the same rule.
inline std::string Dt1InfoFileName(std::string_view data_path, std::string_view extension) {
  return std::string(data_path.substr(0, data_path.find('.'))) + std::string(extension);
}

}  // namespace karvel
