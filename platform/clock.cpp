/*
 * Supplies the current local time and the build stamp, looking at an environment variable on each
 * call before falling back to the system clock or the compiler's own macros.
 */
#include "platform/clock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace karvel {
namespace {

const char* FixedBuild() {
  const char* fixed = std::getenv("KARVEL_FIXED_BUILD");
  // A value without '|' counts as unset, so both callers can search for the bar again without a
  // null check.
  return (fixed && std::strchr(fixed, '|')) ? fixed : nullptr;
}

}  // namespace

std::tm LocalTimeNow() {
  std::tm result{};
  if (const char* fixed = std::getenv("KARVEL_FIXED_TIME")) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (std::sscanf(fixed, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second) == 6) {
      result.tm_year = year - 1900;
      result.tm_mon = month - 1;
      result.tm_mday = day;
      result.tm_hour = hour;
      result.tm_min = minute;
      result.tm_sec = second;
      // With tm_isdst at 0, mktime may move the hour of a summer date, so it works on a copy and
      // just the two derived fields are taken back.
      std::tm copy = result;
      std::mktime(&copy);  // fills the weekday and day of the year
      result.tm_wday = copy.tm_wday;
      result.tm_yday = copy.tm_yday;
      return result;
    }
  }
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &result);
  return result;
}

std::string BuildDate() {
  if (const char* fixed = FixedBuild()) return std::string(fixed, std::strchr(fixed, '|'));
  return __DATE__;
}

std::string BuildTime() {
  if (const char* fixed = FixedBuild()) return std::strchr(fixed, '|') + 1;
  return __TIME__;
}

}  // namespace karvel
