// The navigation files of one profile from its control points: the mark
// file ("%d\n" count, then "%d\n" per trace number) and the coordinate file
// (the count, then X, Y, Z per point in the line form of Make XYZ Files),
// both written whole under temporary names and moved into place together;
// when the points carry elevations, the elevation file FILEn.ELV with them
// (see core/elevation/elevation_file.h).
#pragma once

#include <string>
#include <vector>

#include "core/positions/track.h"

namespace karvel {

// `points` hold grid X and Y in metres. Z is written in whole metres, as
// the coordinate line form has it. Returns "" or a message naming the file
// that could not be written.
std::string WriteNavFiles(const std::string& mrkName, const std::string& xyzName,
                          const std::vector<PositionFix>& points);

}  // namespace karvel
