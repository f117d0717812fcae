// Converts one radar data file (DZT of any generation with its DZX marks,
// DT1 with its HD, SEG-Y) into the 16-bit DZT layout the rest of the program
// reads: one 1024-byte header per channel, the scans right after them,
// samples unsigned 16-bit around 32768.
//
// Amplitudes are scaled once per file by a power of two, the largest that
// keeps the largest amplitude within +-32767: it lands in the upper half of
// the 16-bit range, never clipped, and integer samples are only shifted, so
// no level is invented. 16-bit samples are kept as they are. Sample 1 of
// every scan is the unit's mark word: 0xE800 on marked scans, 0xE000
// elsewhere (16-bit DZT files keep theirs, with the flag added where a DZX
// mark lies). Sample 0 of DZT files other than 16-bit (a trace counter in
// files from current units) becomes the zero level.
//
// The input is read twice, trace group by trace group (once for the largest
// amplitude, once to write), so memory stays a few traces plus the marks.
// The output is written under a temporary name and renamed into place when
// complete; a failure leaves no output and an existing file of that name
// untouched. The input is never written.
#pragma once

#include <cstddef>
#include <string>

#include "core/convert/convert_result.h"

namespace karvel {

struct ConversionReport {
  std::string description;  // the input's kind and encoding
  long long traces = 0;
  int channels = 0;
  int samples = 0;
  bool kept = false;  // 16-bit samples kept as they are
  int exponent = 0;   // otherwise amplitudes were multiplied by 2^exponent
  size_t marks = 0;   // marked scans in the output
  long long partial_bytes = 0;  // a last scan cut short, dropped

  std::string ScaleText() const;  // "kept" or "x 2^-15"
};

// Converts `in` into `out` (program file names). Refuses an output that is
// the input under any spelling (kConvertSameFile).
ConvertResult ConvertGprFile(const std::string& in, const std::string& out, ConversionReport* report = nullptr);

}  // namespace karvel
