// Prints a slice set's INF file from its record, every line ending in
// CR LF; the volume and window lines by the formats the readers share
// (inf_lines.h).
#pragma once

#include <cstdio>
#include <string>

#include "core/formats/sliceset/inf_record.h"

namespace karvel {

// Writes `record` into `file`, then `tail` (lines ending in "\n"). False
// when a write fails.
bool WriteInf(std::FILE* file, const InfRecord& record, const std::string& tail);

}  // namespace karvel
