// The traces an identified radar file really holds. A DT1 file's count comes
// from its HD info file and may promise more traces than the data file has;
// DZT and SEG-Y counts are worked out from the file's size already. Every
// reader that walks a file's traces by its GprFileInfo takes the count from
// here, so a cut-short or forged file never sends it past the data.
#pragma once

#include "core/formats/gpr_file_type.h"

namespace karvel {

// `info` with num_traces held to the whole traces that `fileSize` bytes
// give after the headers (0 for figures that describe no trace size).
GprFileInfo CheckedLayout(const GprFileInfo& info, long long fileSize);

}  // namespace karvel
