/*
 * Rebuilds the profile list with one entry per channel of an array file, keeping the files' order.
 * The list is swapped in only at the end, and single-channel profiles are moved out on the way, so
 * the profiles are usable only after an empty return.
 */
#include "core/import/array_channels.h"

namespace karvel {

std::string SplitArrayChannels(FieldFolder& field, const std::vector<double>& offsets) {
  std::vector<FieldProfile> split;
  for (FieldProfile& profile : field.profiles) {
    const int channels = profile.source.channels;
    if (channels <= 1) {
      split.push_back(std::move(profile));
      continue;
    }
    if (offsets.empty()) {
      return profile.path + ": an array file of " + std::to_string(channels) +
             " channels, which without their offsets across the line would all land on one line; give them with "
             "--channel-offsets M,M,... (metres from the track, left to right, negative to the left).";
    }
    if (offsets.size() != static_cast<size_t>(channels)) {
      return profile.path + " holds " + std::to_string(channels) + " channels, but --channel-offsets gives " +
             std::to_string(offsets.size()) + " offsets; give one per channel, left to right.";
    }
    // Channels count from 1 and offsets from 0: with -0.5,0,0.5 channel 1 gets -0.5 and channel 3
    // gets 0.5.
    for (int channel = 1; channel <= channels; ++channel) {
      FieldProfile one = profile;
      one.channel = channel;
      one.channelOffset = offsets[static_cast<size_t>(channel - 1)];
      split.push_back(std::move(one));
    }
  }
  field.profiles = std::move(split);
  return "";
}

}  // namespace karvel
