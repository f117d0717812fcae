// The first checks that tell a DZT file by its first header, shared by the
// identification (GetGprFileType) and the converter (OpenGprSource).
#pragma once

#include "core/formats/dzt/dzt_header.h"

namespace karvel {

// Headers a DZT file can hold, one per channel.
inline constexpr int kMaxDztChannels = 16;

enum class DztIdentity {
  kDzt,
  kNotDzt,             // 8, 16 or 32 bits per sample and a sample count are a DZT's first figures
  kChannelsOutOfRange  // those figures are there, but not 1 to kMaxDztChannels channels
};

DztIdentity IdentifyDzt(const DztHeader& header);

}  // namespace karvel
