/*
 * Holds the fields of a grid entry and passes them to the two submit functions. The submits work
 * from the members, not the controls, so a saving Exchange has to come first. The grid and survey
 * are held by reference and must outlive the editor.
 */
#include "ui/forms/region_grid_editor.h"

namespace karvel {

RegionGridEditor::RegionGridEditor(GridMethod method, const RegionGridControls& controls, RegionGrid& grid,
                                   SurveyParameters& survey)
    : method_(method),
      controls_(controls),
      grid_(grid),
      survey_(survey),
      firstFile_(survey.firstFileNumber),
      lastFile_(survey.lastFileNumber) {}

void RegionGridEditor::Exchange(DataExchange& dx) {
  dx.Int(controls_.regionCount, regionCount_);
  // Without a unit marker control, unitMarker_ keeps its starting value of 1, and both submits
  // pass that on.
  if (controls_.unitMarker != kStaticId) dx.Float(controls_.unitMarker, unitMarker_);
  dx.Float(controls_.profileSeparation, profileSeparation_);
  dx.Int(controls_.regionNumber, regionNumber_);
  dx.Float(controls_.start, start_);
  dx.Float(controls_.end, end_);
  dx.Int(controls_.profiles, profiles_);
  if (!dx.Saving()) {
    dx.Int(controls_.firstFile, firstFile_);
    dx.Int(controls_.lastFile, lastFile_);
  }
}

void RegionGridEditor::SubmitLayout(Reporter& reporter) {
  const GridLayoutEntry entry{regionCount_, unitMarker_, profileSeparation_};
  if (SubmitGridLayout(method_, entry, grid_, survey_, reporter) == SubmitGridLayoutStatus::kSubmitted) regionNumber_ = 1;
}

void RegionGridEditor::SubmitRegion(Reporter& reporter) {
  const RegionEntry entry{start_, end_, profiles_};
  // The qualifier is needed because the member function of the same name hides the free one. Any
  // status but kNext leaves the region number where it is.
  if (karvel::SubmitRegion(method_, entry, unitMarker_, grid_, survey_, reporter) == SubmitRegionStatus::kNext) ++regionNumber_;
}

}  // namespace karvel
