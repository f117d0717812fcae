// Array files in a field folder: each channel of a multichannel profile
// becomes a profile of its own, laid across the line by its offset from the
// track, since the channels of one pass record side by side.
#pragma once

#include <string>
#include <vector>

#include "core/import/field_folder.h"

namespace karvel {

// Replaces every profile of more than one channel by one profile per
// channel, each `offsets[channel - 1]` metres to the right of the track
// (negative: left; listed left to right). Returns "" or the refusal, naming
// the file: an array file without offsets (its channels would land on one
// line), or with as many offsets as it has not channels.
std::string SplitArrayChannels(FieldFolder& field, const std::vector<double>& offsets);

}  // namespace karvel
