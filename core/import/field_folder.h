// What a field folder holds, as the radar unit and the crew left it: the
// profiles, recognised by their content whatever their names, in natural
// order; the gathers (common-midpoint and wide-angle soundings), set aside;
// and every other file, listed by what it is.
#pragma once

#include <string>
#include <vector>

#include "core/convert/gpr_source.h"
#include "core/formats/dzt/dzt_time_zero.h"

namespace karvel {

struct FieldProfile {
  std::string path;  // native path of the data file
  std::string name;  // its file name
  std::string stem;  // the name without its extension
  GprSource source;
  // One channel (from 1) of an array file, `channelOffset` metres to the
  // right of the track (see array_channels.h); 0: the whole file.
  int channel = 0;
  double channelOffset = 0;

  // The name, with the channel for one of an array file.
  std::string Label() const { return channel == 0 ? name : name + " channel " + std::to_string(channel); }
  const SurveyFigures& Figures() const { return source.FiguresOf(channel - 1); }
  // Time zero after the first sample, ns (0 when the header places none).
  double TimeZeroNs() const { return TimeZeroAfterFirstSample(Figures().position_ns).value_or(0); }
};

struct FieldFile {
  std::string name;
  std::string kind;  // "HD info file", "picture", "gather (CMP)", ...
};

struct FieldFolder {
  std::vector<FieldProfile> profiles;  // in natural order of their names
  std::vector<FieldFile> gathers;
  std::vector<FieldFile> others;       // files that are not profiles
  std::vector<std::string> names;      // every file name of the folder
};

// Reads the folder `folder` (a native path). Profiles whose name or stem
// does not match `linesGlob` (any case; empty takes all) are left out and
// listed among the others. Returns "" or why the folder cannot be used,
// naming the file and what to do: it cannot be listed, a DT1 file without
// its HD, a profile whose headers do not fit its bytes, two profiles of one
// stem, no profile at all.
std::string ReadFieldFolder(const std::string& folder, const std::string& linesGlob, FieldFolder& field);

// Whether `name` matches the shell pattern `glob`, ignoring case.
bool MatchesGlob(const std::string& glob, const std::string& name);

}  // namespace karvel
