// Titles of the message boxes of the navigation-file features.
#pragma once

namespace karvel {

inline constexpr const char* kMakeXyzMessageTitle = "Make XYZ Files Message";
inline constexpr const char* kMakeMedtMessageTitle = "Make MRK Files for Edit Message";
inline constexpr const char* kMakeMrkMessageTitle = "Make MRK Files Message";

}  // namespace karvel
