/*
 * Collects the survey grid in two stages, the layout first and then one region per call, and
 * checks it against the survey's file range. SubmitGridLayout restarts the entry at region 0 and
 * records how many regions are due, so it has to come before SubmitRegion. Each SubmitRegion call
 * fills the slot at currentRegion, which moves on only while both files and regions are left. The
 * profile counts reach SurveyParameters only when their sum equals the number of files exactly at
 * the last region.
 */
#include "core/survey/region_grid.h"

#include <cmath>
#include <iterator>

#include "core/survey/profile_files.h"

namespace karvel {
namespace {

const char* LayoutValuesMissingMessage(GridMethod method) {
  return method == GridMethod::kMakeXyz
             ? "You must select values for the Number of Regions, the Unit Marker and Profile Spacing."
             : "You must select values for the Number of Regions and Profile Spacing.";
}

const char* FractionalMessage(GridMethod method) {
  return method == GridMethod::kMakeXyz
             ? "You cannot have a fractional number of marks. Correct input so that (max - min)/(unit "
               "marker) is an integer."
             : "You cannot have a fractional number of marks. Correct input so that (maxw - minw)/(unit "
               "marker) is an integer.";
}

constexpr const char* kSubmissionSuccessfulText = "Submission successful";
constexpr const char* kRegionCountOutOfRangeText = "The number of regions must be from 1 to 100.";
constexpr const char* kRegionSubmittedText = "Submission of current region successful.";
constexpr const char* kTooManyFilesText =
    "ERROR IN GRID PARAMETERS: The grid parameters you have entered result in more files than "
    "selected in Align Profiles or INPUT PARAMETERS. Re-submit data so that it is consisted with the "
    "file range provided.";
constexpr const char* kRegionsStillDueText =
    "ERROR IN GRID PARAMETERS: The number of XYZ files is now equal to the number of DZT files "
    "selected in GPR Align Profiles or INPUT PARAMETERS. However according to the grid parameters you "
    "selected, there are still additional grid regions to process. Re-submit data so that it is "
    "consisted with the file range provided.";
constexpr const char* kTooFewFilesText =
    "ERROR IN GRID PARAMETERS: You have submitted grid parameters for all of regions indicated. "
    "However the number of XYZ files is not equal to the number of DZT files selected in Align "
    "Profiles or INPUT PARAMETERS. Re-submit data so that it is consisted with the file range "
    "provided.";
constexpr const char* kConsistentText =
    "DATA CONSISTENT: The grid parameters entered are consistent with the number of files selected "
    "in Align Profiles or INPUT PARAMETERS and data entry is complete.";

// Whether the marks of a region would come out fractional: q, computed in
// double precision from the single-precision values, has a fraction that
// truncation toward zero drops. A negative q with a fraction passes, since
// its truncation is greater than q.
bool HasFractionalMarks(GridMethod method, const RegionEntry& entry, float unitMarker) {
  // For Make XYZ, start 0, end 10 and unit marker 4 give q = 2.5, above its truncation 2, so the
  // region is refused. The Survey Wheel method skips the division and tests the length 10 itself,
  // which passes.
  double q = static_cast<double>(entry.end) - static_cast<double>(entry.start);
  if (method == GridMethod::kMakeXyz) q /= static_cast<double>(unitMarker);
  return q > std::trunc(q);
}

// Clamps before narrowing. Files 0 to 2147483647 make 2147483648, one more than int32_t holds, and
// are stored as 2147483647.
int32_t SaturateToInt32(long long value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace

SubmitGridLayoutStatus SubmitGridLayout(GridMethod method, const GridLayoutEntry& entry, RegionGrid& grid,
                                        SurveyParameters& survey, Reporter& reporter) {
  // A refused layout also rewinds the entry but keeps the regionCount of the layout before it, so
  // a following SubmitRegion writes region 0 of that earlier layout.
  grid.currentRegion = 0;
  const bool unitMissing = method == GridMethod::kMakeXyz && entry.unitMarker == 0;
  if (entry.regionCount == 0 || unitMissing || entry.profileSeparation == 0) {
    reporter.Message(LayoutValuesMissingMessage(method), kMakeXyzMessageTitle);
    return SubmitGridLayoutStatus::kValuesMissing;
  }
  // The grid holds 100 regions; a negative count passes the zero check above.
  if (entry.regionCount < 1 || entry.regionCount > kMaxRegions) {
    reporter.Message(kRegionCountOutOfRangeText, kMakeXyzMessageTitle);
    return SubmitGridLayoutStatus::kRegionCountOutOfRange;
  }
  // The count is kept twice: SubmitRegion finds the last region by the grid's copy and hands the
  // profile counts on by the survey's copy.
  grid.regionCount = entry.regionCount;
  if (method == GridMethod::kMakeXyz) reporter.Message(kSubmissionSuccessfulText, kMakeXyzMessageTitle);
  survey.regionCount = entry.regionCount;
  survey.unitMarker = method == GridMethod::kMakeXyz ? entry.unitMarker : 1.0f;
  survey.profileSeparation = entry.profileSeparation;
  if (method == GridMethod::kSurveyWheel) reporter.Message(kSubmissionSuccessfulText, kMakeXyzMessageTitle);
  return SubmitGridLayoutStatus::kSubmitted;
}

SubmitRegionStatus SubmitRegion(GridMethod method, const RegionEntry& entry, float unitMarker, RegionGrid& grid,
                                SurveyParameters& survey, Reporter& reporter) {
  // The range includes both ends, so files 5 to 12 make 8. Widening before the subtraction keeps
  // extreme file numbers from overflowing.
  const long long totalFiles =
      static_cast<long long>(survey.lastFileNumber) - survey.firstFileNumber + 1;
  grid.totalFiles = SaturateToInt32(totalFiles);
  // The region is stored before it is checked, so a refused one stays in its slot until the next
  // call overwrites it. After a submitted layout r is below regionCount, because currentRegion
  // advances only when another region is due.
  const int r = grid.currentRegion;
  grid.regionStart[r] = entry.start;
  grid.regionEnd[r] = entry.end;
  grid.profilesPerRegion[r] = entry.profiles;

  // Without a submitted layout the region index could run past the grid, and
  // a unit marker of 0 would divide by zero: ask for Submit (2) first.
  if (grid.regionCount < 1 || (method == GridMethod::kMakeXyz && unitMarker == 0)) {
    reporter.Message(LayoutValuesMissingMessage(method), kMakeXyzMessageTitle);
    return SubmitRegionStatus::kNoLayout;
  }
  if (HasFractionalMarks(method, entry, unitMarker)) {
    reporter.Message(FractionalMessage(method), kMakeXyzMessageTitle);
    return SubmitRegionStatus::kFractional;
  }
  reporter.Message(kRegionSubmittedText, kMakeXyzMessageTitle);

  // A 64-bit sum cannot overflow with at most 100 counts of 32 bits. It is compared with the
  // unclamped totalFiles, not with the grid's saturated copy.
  long long sum = 0;
  for (int i = 0; i <= r; ++i) sum += grid.profilesPerRegion[i];
  if (sum > totalFiles) {
    reporter.Message(kTooManyFilesText, kMakeXyzMessageTitle);
    return SubmitRegionStatus::kTooManyFiles;
  }
  // With 10 files and two regions of 4 and 6 profiles, the first call has sum 4 and ends in kNext,
  // the second has sum 10 at the last region and ends in kConsistent. Were three regions due, the
  // second call would end in kStillDue.
  if (sum == totalFiles) {
    if (r + 1 != grid.regionCount) {
      reporter.Message(kRegionsStillDueText, kMakeXyzMessageTitle);
      return SubmitRegionStatus::kStillDue;
    }
    reporter.Message(kConsistentText, kMakeXyzMessageTitle);
    // Slots of the survey beyond its region count keep their old values; ForEachProfile does not
    // visit them.
    const int regions = UsableRegionCount(survey.regionCount);
    for (int i = 0; i < regions; ++i) survey.profilesPerRegion[i] = grid.profilesPerRegion[i];
    return SubmitRegionStatus::kConsistent;
  }
  // The sum is below totalFiles here, so having no further region means that files are left over.
  if (r + 1 == grid.regionCount) {
    reporter.Message(kTooFewFilesText, kMakeXyzMessageTitle);
    return SubmitRegionStatus::kTooFewFiles;
  }
  ++grid.currentRegion;
  return SubmitRegionStatus::kNext;
}

bool MarksPerProfile(double positions, int32_t& marks) {
  const double truncated = std::trunc(positions);
  // NaN and infinity survive the truncation and are caught here. The range is tested before the
  // cast because converting an out-of-range double to an integer is undefined. For example 7.9
  // gives 7, while 3e9 returns false and leaves `marks` untouched.
  if (!std::isfinite(truncated) || truncated > INT32_MAX || truncated < INT32_MIN) return false;
  marks = static_cast<int32_t>(truncated);
  return true;
}

const char* SubmitRegionStatusName(SubmitRegionStatus status) {
  // The names must stand in the order of the enumerators, since the status is the index. The
  // assertion below checks only their number, and kCount itself has no name.
  static constexpr const char* kNames[] = {"kNext",         "kConsistent", "kFractional", "kTooManyFiles",
                                           "kStillDue",     "kTooFewFiles", "kNoLayout"};
  static_assert(std::size(kNames) == static_cast<size_t>(SubmitRegionStatus::kCount), "one name per outcome");
  return kNames[static_cast<size_t>(status)];
}

}  // namespace karvel
