// GDAL set up for one export: drivers registered, errors kept for the caller
// instead of printed, no auxiliary .aux.xml files.
#pragma once

#include <string>

namespace karvel {

class GdalSession {
 public:
  GdalSession();
  ~GdalSession();
  GdalSession(const GdalSession&) = delete;
  GdalSession& operator=(const GdalSession&) = delete;

  // Forgets the last error; whether one was raised since; its text.
  static void ResetError();
  static bool Failed();
  static std::string LastError();
};

}  // namespace karvel
