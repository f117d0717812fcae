// The slice form ("Tomogrid"): the user describes the volume and starts a
// slice run. Submit Input checks the values and stores them as the submitted
// slice job (kept in AppState for the program run); Run works on a copy of
// that job.
#pragma once

#include "core/slice/job/slice_job.h"
#include "core/slice/slice_run.h"
#include "ui/forms/app_state.h"
#include "ui/forms/form.h"

namespace karvel {

class CSliceDlg : public Form {
 public:
  static constexpr const char* kClassName = "CSliceDlg";
  // Control IDs: the X, Y, Z table by row.
  static constexpr int kXFirst = 1026, kYFirst = 1027, kZFirst = 1032;
  static constexpr int kXLast = 1033, kYLast = 1034, kZLast = 1035;
  static constexpr int kXColumns = 1036, kYRows = 1037, kZLayers = 1038;
  static constexpr int kXBox = 1039, kYBox = 1040, kZBox = 1041;
  static constexpr int kStartTime = 1046;
  static constexpr int kAlongX = 1043, kAlongY = 1044, kAlongZ = 1045;  // slice direction
  static constexpr int kEnvelope = 1047;                               // hidden
  static constexpr int kExpand = 1048;                                 // hidden
  static constexpr int kBackground = 1049;                             // hidden
  static constexpr int kAbsoluteValue = 1050, kSquare = 1051;          // hidden
  static constexpr int kOutName = 1056;
  static constexpr int kFirstFile = 1057;
  static constexpr int kLastFile = 1058;
  static constexpr int kSubmitInput = 1055;
  static constexpr int kRun = 1008;
  static constexpr int kHelp = 1022;
  static constexpr int kProcessing = 1212;     // opens the Processing form
  static constexpr int kInterpolation = 1240;  // opens the Interpolation form

  // Title of the form's messages, and the outcomes of Run.
  static constexpr const char* kMessageTitle = kSliceRunTitle;
  static constexpr const char* kComplete = kSliceRunComplete;
  static constexpr const char* kReturnedWithErrors = kSliceRunReturnedWithErrors;

  CSliceDlg(Ui& ui, AppState& state);

  // Shows `settings` instead of the survey's starting values (the job an
  // import proposes).
  void TakeSettings(const SliceSettings& settings);

 protected:
  void DoDataExchange(DataExchange& dx) override;

 private:
  void SubmitInput();
  void Run();
  void OpenProcessing();

  AppState& state_;
  SliceSettings settings_;
};

}  // namespace karvel
