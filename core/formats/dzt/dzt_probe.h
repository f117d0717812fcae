// The header-size probe shared by the DZT reader and file identification.
//
// A DZT file's header block is zero in the 50 bytes before its last byte.
// Files with 1024-byte headers have zeros at num_hdrs * 1024 - 51 onward;
// files with 512-byte headers have them at num_hdrs * 512 - 51 onward.
#pragma once

#include <cstdio>

namespace karvel {

enum class DztProbeResult {
  k1024,      // zeros where 1024-byte headers end
  k512,       // not there, but zeros where 512-byte headers end
  kNotDzt,    // zeros in neither place
  kShortRead  // the file ended (or could not be positioned) inside a probe
};

// Reads the probe bytes one at a time, stopping at the first non-zero one.
DztProbeResult ProbeDztHeaderSize(std::FILE* file, int num_hdrs);

}  // namespace karvel
