// A MALA line (RD3 or RD7 with its .rad, and its .cor when there is one) as
// the converter reads it.
#pragma once

#include <string>

#include "core/convert/convert_result.h"
#include "core/convert/gpr_source.h"

namespace karvel {

// Whether `path` names a MALA data file (.rd3 or .rd7, any case).
bool IsMalaDataName(const std::string& path);

// Fills `source` from the line's files. Failures: ConvertStatus::kBadLayout (no
// .rad, a .rad that cannot be used, a trace count the data cannot hold),
// ConvertStatus::kCannotOpen, ConvertStatus::kBadMarks (a .cor that cannot be read or gives
// positions for traces the line does not hold).
ConvertResult OpenMalaSource(const std::string& path, GprSource& source);

}  // namespace karvel
