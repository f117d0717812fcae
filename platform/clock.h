// Current local time and the build's date and time.
#pragma once

#include <ctime>
#include <string>

namespace karvel {

// Local time now. KARVEL_FIXED_TIME ("YYYY-MM-DD HH:MM:SS") overrides it, so
// scripted runs and tests give the same output every time.
std::tm LocalTimeNow();

// Build date and time as the compiler writes them ("Dec 15 2026", "05:08:25").
// KARVEL_FIXED_BUILD ("Mmm dd yyyy|hh:mm:ss") overrides both, for the same reason.
std::string BuildDate();
std::string BuildTime();

}  // namespace karvel
