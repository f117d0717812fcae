// The semblance spectrum as a PNG picture: trial velocity across (slowest
// at the left), t₀ down from time zero, semblance 0..1 in viridis, and the
// best velocity of each window marked in white.
#pragma once

#include <string>
#include <vector>

#include "core/velocity/cmp_semblance.h"

namespace karvel {

// Writes the picture to `path` (a native path); true on success.
bool WriteSemblancePng(const std::string& path, const SemblanceSpectrum& spectrum,
                       const std::vector<VelocityPick>& picks);

}  // namespace karvel
