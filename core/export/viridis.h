// The viridis colour scale (dark blue through green to yellow): perceptually
// even and readable in grey, for pictures of slices.
#pragma once

#include <array>
#include <cstdint>

namespace karvel {

// Colour of t in [0, 1]; values outside are clamped.
std::array<uint8_t, 3> Viridis(double t);

}  // namespace karvel
