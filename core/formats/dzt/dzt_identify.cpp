#include "core/formats/dzt/dzt_identify.h"

namespace karvel {

DztIdentity IdentifyDzt(const DztHeader& header) {
  const unsigned bits = header.rh_bits();
  if (bits != 8 && bits != 16 && bits != 32) return DztIdentity::kNotDzt;
  // No scan size to count with; such a header describes no readable file.
  if (header.rh_nsamp() == 0) return DztIdentity::kNotDzt;
  const int channels = header.rh_nchan();
  if (channels < 1 || channels > kMaxDztChannels) return DztIdentity::kChannelsOutOfRange;
  return DztIdentity::kDzt;
}

}  // namespace karvel
