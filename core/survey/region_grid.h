// Entry of the survey grid as a list of regions: blocks of adjacent parallel
// profiles that start and end at the same places along the profiling
// direction. Two forms collect it the same way, Make XYZ Files and the
// Survey Wheel method, each in its own RegionGrid kept for the program run.
//
// Submit (2) (SubmitGridLayout) starts an entry; Submit (3) (SubmitRegion)
// stores one region and checks the entry so far against the survey's file
// range. Both show their results in message boxes titled
// kMakeXyzMessageTitle and return the status of the outcome.
#pragma once

#include <cstdint>

#include "core/report/reporter.h"
#include "core/survey/message_titles.h"
#include "core/survey/survey_parameters.h"

namespace karvel {

struct RegionGrid {
  int32_t regionCount = 0;    // from the last Submit (2)
  int32_t currentRegion = 0;  // index the next Submit (3) stores
  int32_t totalFiles = 0;     // lastFileNumber - firstFileNumber + 1
  float regionStart[kMaxRegions] = {};
  float regionEnd[kMaxRegions] = {};
  int32_t profilesPerRegion[kMaxRegions] = {};
  int32_t marksPerRegion[kMaxRegions] = {};  // filled by the method's Run
};

// Which form's variant of the entry: the Survey Wheel method has no unit
// marker field (its unit marker is 1 m).
enum class GridMethod { kMakeXyz, kSurveyWheel };

// The values Submit (2) takes from the form.
struct GridLayoutEntry {
  int regionCount = 1;
  float unitMarker = 1;  // ignored for the Survey Wheel method
  float profileSeparation = 1;
};

// The values Submit (3) takes from the form.
struct RegionEntry {
  float start = 0;
  float end = 0;
  int profiles = 0;
};

enum class SubmitGridLayoutStatus {
  kSubmitted,
  kValuesMissing,          // a zero count, unit marker or separation
  kRegionCountOutOfRange,  // fewer than 1 or more than 100 regions
};

// Starts a new entry at region 0 (even when the checks fail), checks the
// values, and on success sets the grid's regionCount and the survey's
// regionCount, unitMarker and profileSeparation. The form then shows region
// number 1.
SubmitGridLayoutStatus SubmitGridLayout(GridMethod method, const GridLayoutEntry& entry, RegionGrid& grid,
                                        SurveyParameters& survey, Reporter& reporter);

enum class SubmitRegionStatus {
  kNext,          // stored; the form moves on to the next region
  kConsistent,    // entry complete; profile counts handed on
  kFractional,    // (end - start) / unit marker is not whole
  kTooManyFiles,  // more profiles than files
  kStillDue,      // all files used up before the last region
  kTooFewFiles,   // last region submitted, files left over
  kNoLayout,      // no Submit (2) yet, or a unit marker of 0
  kCount,
};

// Stores the entry as region currentRegion and checks the entry so far.
// `unitMarker` is the Make XYZ form's current unit marker (ignored for the
// Survey Wheel method). On kNext the grid's currentRegion has moved
// on and the form adds 1 to its region number.
SubmitRegionStatus SubmitRegion(GridMethod method, const RegionEntry& entry, float unitMarker, RegionGrid& grid,
                                SurveyParameters& survey, Reporter& reporter);

// The number of marks per profile from `positions`, the count of mark
// positions of a region before truncation: truncated toward zero. False when
// it is not a finite number that fits a 32-bit count.
bool MarksPerProfile(double positions, int32_t& marks);

// Name of a SubmitRegion status, for test output.
const char* SubmitRegionStatusName(SubmitRegionStatus status);

}  // namespace karvel
