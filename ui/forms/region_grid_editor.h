// The survey grid entered region by region, as Make XYZ Files and the Survey
// Wheel method both take it: the layout (region count, unit marker,
// separation) with Submit (2), each region's start, end and profile count
// with Submit (3), and the survey's file range shown beside them. The form
// adds the controls with its own labels and IDs and hands the IDs here; the
// editor holds the fields, exchanges them and runs the two submits.
#pragma once

#include "core/report/reporter.h"
#include "core/survey/region_grid.h"
#include "core/survey/survey_parameters.h"
#include "ui/forms/form.h"

namespace karvel {

struct RegionGridControls {
  int regionCount;
  int unitMarker;  // kStaticId for a method without one (its unit marker is 1 m)
  int profileSeparation;
  int regionNumber;
  int start;
  int end;
  int profiles;
  int firstFile;  // shown, never read back
  int lastFile;
};

class RegionGridEditor {
 public:
  // Edits `grid` for `method`; the file range shown is `survey`'s.
  RegionGridEditor(GridMethod method, const RegionGridControls& controls, RegionGrid& grid, SurveyParameters& survey);

  // The fields in their form order: layout, region, then the file range
  // (loaded only).
  void Exchange(DataExchange& dx);

  // Submit (2): starts an entry; the region number goes to 1 when accepted.
  void SubmitLayout(Reporter& reporter);
  // Submit (3): stores the region; the region number moves on when the
  // entry needs another.
  void SubmitRegion(Reporter& reporter);

  float UnitMarker() const { return unitMarker_; }
  float ProfileSeparation() const { return profileSeparation_; }

 private:
  GridMethod method_;
  RegionGridControls controls_;
  RegionGrid& grid_;
  SurveyParameters& survey_;
  int regionCount_ = 1;
  float unitMarker_ = 1;
  float profileSeparation_ = 1;
  int regionNumber_ = 0;  // 1-based, written by the program
  float start_ = 0;
  float end_ = 0;
  int profiles_ = 0;
  int firstFile_ = 0;
  int lastFile_ = 0;
};

}  // namespace karvel
