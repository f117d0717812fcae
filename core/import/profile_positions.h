// The positions of a field folder's profiles: the track file found beside
// each profile by its stem, read and checked, and the antenna offsets
// applied once the tracks are in metres.
#pragma once

#include <string>
#include <vector>

#include "core/import/field_folder.h"
#include "core/positions/track.h"

namespace karvel {

// Where positions are looked for: kAuto tries STEM.DZG, STEM.GPS, STEM.cor
// (MALA), the tables STEM.CSV / .TXT / .TOP and topo_STEM.*, in that order; the others
// take one kind only; kPattern takes the file `pattern` names, "{}"
// standing for the stem.
enum class PositionSource { kAuto, kNone, kDzg, kGps, kTable, kPattern };

struct PositionChoice {
  PositionSource source = PositionSource::kAuto;
  std::string pattern;
  double maxSpeed = 10;  // m/s between consecutive fixes
};

struct ProfileTrack {
  std::string file;  // the track file's name in the field folder; "" without one
  std::string kind;  // "DZG", "GPS", "COR" or "table"
  Track track;
  std::vector<int> lines;  // the file line of every fix; empty where the reader records none
};

// The track file of `profile` among `names` (the field folder's files), or "".
std::string FindTrackFile(const FieldProfile& profile, const std::vector<std::string>& names,
                          const PositionChoice& choice, std::string& kind);

// Reads and checks the track of `profile` from its file in `folder`.
// Returns "" or why it is refused, naming the file and what was seen: a
// table refused by its reader, fewer than two usable fixes, trace numbers
// that restart or run backwards.
std::string ReadProfileTrack(const std::string& folder, const FieldProfile& profile, ProfileTrack& track);

// The speed check of a track in metres: a step between consecutive fixes
// faster than `maxSpeed` at the profile's trace rate (none when the unit
// does not record one) is refused with the file and the fix or line.
std::string CheckTrackSpeed(const ProfileTrack& track, const FieldProfile& profile, double maxSpeed);

// Moves every fix of a track in metres from the positioning point to the
// antennas' midpoint: `along` metres back against the direction of travel
// there (negative: ahead), `across` metres to the right of it (negative:
// left).
void ApplyAntennaOffset(std::vector<PositionFix>& fixes, double along, double across);

}  // namespace karvel
