// How the INF file records slices read in depth, shared by its writer and its
// readers: a velocity line, then for horizontal slices a depth window per
// slice (" %4d %11.4f %11.4f": number, top, bottom in m below time zero)
// under a header line.
#pragma once

namespace karvel {

inline constexpr const char* kInfVelocityLine = "Velocity (m/ns) = ";
inline constexpr const char* kInfDepthHeader = "Z Slice depth (m below time zero):     FROM          TO";
inline constexpr const char* kInfDepthRow = " %4d %11.4f %11.4f";

}  // namespace karvel
