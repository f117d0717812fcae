// The survey's parameters, shared by every feature for the program run.
//
// Outcomes in core/survey: a routine that can fail returns a scoped
// `enum class ...Status`, and `Message(status)` beside it (a table or a
// switch the compiler checks covers every value) gives its text. Where the
// user is told in order (Submit, the Runs, Build Grid), the routine shows
// its messages through the Reporter as it meets them, and the outcome only
// tells the caller what to do next. No error flag beside an outcome.
#pragma once

#include <cstdint>
#include <string>

namespace karvel {

inline constexpr int kMaxRegions = 100;

class SurveyParameters {
 public:
  virtual ~SurveyParameters() = default;

  // Copies of the three text fields.
  std::string WorkingDirectory() const { return workingDirectory; }
  std::string DataDirectory() const { return dataDirectory; }
  std::string FileRoot() const { return fileRoot; }

  std::string workingDirectory = " ";
  std::string dataDirectory;  // ends in a backslash
  std::string fileRoot = " ";  // a backslash and the root
  int32_t firstFileNumber = 0;
  int32_t lastFileNumber = 0;
  int32_t regionCount = 0;
  int32_t profilingDirection = 0;  // 0 along X, 1 along Y
  int32_t profilesPerRegion[kMaxRegions] = {};
  int32_t marksPerRegion[kMaxRegions] = {};
  int32_t xyzSectionWritten = 1;
  float unitMarker = 0;
  float profileSeparation = 0;
  float minAlongProfile = 0;
  float maxAlongProfile = 0;
};

}  // namespace karvel
