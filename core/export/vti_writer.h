// A slice set as one VTK XML image file (.vti) for ParaView and VTK: the
// volume's cells as float32 point values (NaN where empty) on a grid of X and
// Y in metres and Z in two-way time (ns) or, for a set read in depth at even
// steps, in metres of depth, running downward; the slice axis, the slices'
// windows (in time, and in depth with the velocity) and the map placement
// as field data.
#pragma once

#include <string>
#include <vector>

#include "core/export/placement.h"
#include "core/viewer/slice_set.h"

namespace karvel {

// Name of the point-data array holding the cell values.
inline constexpr const char* kVtiValuesName = "amplitude";

// Writes `set` as OUTDIR/<name>.vti (DEMO.vti) through a temporary file,
// appending its name to `written`. Returns "" or why it failed.
std::string WriteVtiVolume(const SliceSet& set, const Placement& placement, const std::string& outDir,
                           std::vector<std::string>& written);

}  // namespace karvel
