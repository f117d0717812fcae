/*
 * Builds the slice form and turns its fields into a submitted slice job that can then be run.
 * Fields and settings_ are kept in step by UpdateData, which goes through DoDataExchange: true
 * reads the fields, false shows the settings. Submit Input has GetParameters make a job from the
 * settings and leaves it in AppState, or clears the one there on failure. Run starts from that job
 * alone, so later edits count only after another submission. The Processing and Interpolation
 * forms work on the same AppState, whose values join the job at submission.
 */
#include "ui/forms/slice_dlg.h"

#include <string>

#include "core/slice/job/slice_parameters.h"
#include "core/slice/slice_run.h"
#include "core/survey/profile_files.h"
#include "ui/forms/cancellable_run.h"
#include "ui/forms/form_registry.h"
#include "ui/forms/help_dlg.h"
#include "ui/forms/interpolation_dlg.h"
#include "ui/forms/processing_dlg.h"

namespace karvel {
namespace {

constexpr const char* kNotSubmitted = "You must run Submit Input before running Tomogrid";
constexpr const char* kStopped = "Tomogrid was cancelled before writing any slice file; earlier output is unchanged.";

}  // namespace

CSliceDlg::CSliceDlg(Ui& ui, AppState& state)
    : Form(ui, kClassName, "Tomogrid"), state_(state), settings_(SetSliceDefaults(state.survey)) {
  // A survey opened from its parameter file brings its first profile's timing.
  if (const std::optional<SliceTimeWindow>& window = state.profileWindow) {
    // These five values replace the survey defaults only when a profile window is present. The
    // thickness follows from the other three: a window from 0 to 60 ns in 20 layers gives slices
    // of 3 ns.
    settings_.start_time = static_cast<float>(window->startTime);
    settings_.Z_first = static_cast<float>(window->zFirst);
    settings_.Z_last = static_cast<float>(window->zLast);
    settings_.Z_layers = window->layers;
    settings_.box_Zsize = static_cast<float>((window->zLast - window->zFirst) / window->layers);
  }
  // The X, Y, Z table row by row; the note on each row's Z field (the time
  // window) stands next to that field.
  AddStatic("   X          Y         Z");
  AddEdit(kXFirst, "First");
  AddEdit(kYFirst, "");
  AddStatic("Top of sliced window (ns)");
  AddEdit(kZFirst, "");
  AddEdit(kXLast, "Last");
  AddEdit(kYLast, "");
  AddStatic("Bottom of sliced window (ns)");
  AddEdit(kZLast, "");
  AddEdit(kXColumns, "Number of data points to generate    each slice : in both X and Y direction");
  AddEdit(kYRows, "");
  AddStatic("Number of slices");
  AddEdit(kZLayers, "");
  AddEdit(kXBox, "Interpolation distance in both X and Y     dimentions (meters)");
  AddEdit(kYBox, "");
  AddStatic("Each slice thickness (ns)");
  AddEdit(kZBox, "");
  AddEdit(kStartTime, "Start Time");
  // The three radios name kAlongX as their group, and DoDataExchange uses that same ID to exchange
  // the choice as one number.
  AddRadio(kAlongX, "X-axis", kAlongX, "Slice Direction");
  AddRadio(kAlongY, "Y-axis", kAlongX, "Slice Direction");
  AddRadio(kAlongZ, "Z-axis", kAlongX, "Slice Direction");
  // The amplitude options exist but stay out of the user's reach, so their
  // starting values always apply: background removal on, no envelope, no
  // expansion, amplitudes squared.
  AddEdit(kEnvelope, "Envelope").shown = false;
  AddEdit(kExpand, "Expand").shown = false;
  AddEdit(kBackground, "Background").shown = false;
  // Though hidden, this static counts among the form's notes as number 5, which makes "File Range
  // to Slice:" number 6, the ordinal the declared layout asks for. Removing it would shift that
  // number.
  Control& heading = AddStatic("Method of");
  heading.groupCaption = "Transforming Amplitude";
  heading.shown = false;
  AddRadio(kAbsoluteValue, "Absolute value", kAbsoluteValue, "Transforming Amplitude").shown = false;
  AddRadio(kSquare, "Square", kAbsoluteValue, "Transforming Amplitude").shown = false;
  AddEdit(kOutName, "File name for INF and TXT extension files");
  AddStatic("File Range to Slice:");
  AddEdit(kFirstFile, "Start File Number");
  AddEdit(kLastFile, "End File Number");
  AddButton(kSubmitInput, "Submit Input", [this] { SubmitInput(); });
  AddButton(kRun, "Run", [this] { Run(); }).isDefault = true;
  AddButton(kProcessing, "Processing...", [this] { OpenProcessing(); });
  AddButton(kInterpolation, "Interpolation...", [this] { OpenForm<CInterpolationDlg>(this->ui(), state_); });
  AddButton(kIdCancel, "Return");
  AddButton(kHelp, "Help about this page", [this] { OpenHelp(this->ui(), HelpPage::kSlice); });

  // Comes last because the exchange reaches the controls by ID and needs them all to exist.
  UpdateData(false);
}

// Replaces every setting, the hidden ones included. A job submitted earlier stays as it was, so
// Run follows the new values only after Submit Input.
void CSliceDlg::TakeSettings(const SliceSettings& settings) {
  settings_ = settings;
  UpdateData(false);
}

// One list serves both directions, so a field left out here would neither show its setting nor
// pass on an edit. The hidden amplitude fields take part too.
void CSliceDlg::DoDataExchange(DataExchange& dx) {
  dx.Text(kBackground, settings_.background_text);
  dx.Text(kEnvelope, settings_.envelope_text);
  dx.Text(kExpand, settings_.expand_text);
  dx.Text(kOutName, settings_.out_name);
  dx.Float(kStartTime, settings_.start_time);
  dx.Radio(kAlongX, settings_.slice_dir);
  dx.Radio(kAbsoluteValue, settings_.amp_choice);
  dx.Float(kXBox, settings_.box_Xsize);
  dx.Int(kXColumns, settings_.X_columns);
  dx.Float(kXFirst, settings_.X_first);
  dx.Float(kXLast, settings_.X_last);
  dx.Float(kYBox, settings_.box_Ysize);
  dx.Float(kYFirst, settings_.Y_first);
  dx.Float(kYLast, settings_.Y_last);
  dx.Int(kYRows, settings_.Y_rows);
  dx.Float(kZBox, settings_.box_Zsize);
  dx.Float(kZFirst, settings_.Z_first);
  dx.Float(kZLast, settings_.Z_last);
  dx.Int(kZLayers, settings_.Z_layers);
  dx.Int(kFirstFile, settings_.first_file);
  dx.Int(kLastFile, settings_.last_file);
}

void CSliceDlg::SubmitInput() {
  // If the fields cannot be read, an earlier submitted job stays in place; a refusal by
  // GetParameters below clears it instead.
  if (!UpdateData(true)) return;
  // The processing chain has no field on this form, so it is fetched from AppState before
  // GetParameters sees the settings.
  settings_.processing = state_.processingChain;
  SliceJob job;
  const GetParametersStatus code = GetParameters(settings_, state_.survey, job, ui());
  if (code == GetParametersStatus::kSubmitted) {
    // Copied at submission: a later change in the Interpolation form reaches the job only through
    // another Submit Input.
    job.interpolation = state_.interpolation.gdal_text;
    job.blank_beyond = state_.blankBeyond;
    state_.submittedJob = std::move(job);
    UpdateData(false);
  } else {
    // Without this, Run would go on using a job that no longer matches what the form shows.
    state_.submittedJob.reset();
  }  // box sizes of 0 or less now show their replacements
  if (code != GetParametersStatus::kNoMemory) {
    ui().Message("\n" + std::string(Message(code)) + "\n", kMessageTitle);
  }
}

void CSliceDlg::OpenProcessing() {
  // The preview shows the first profile of the range the fields give now.
  if (!UpdateData(true)) return;
  // Set before the form opens, since that form receives only the Ui and the AppState.
  state_.processingPreviewFile = ProfileFileName(state_.survey.dataDirectory + "\\", settings_.first_file, ".DZT");
  OpenForm<CProcessingDlg>(ui(), state_);
}

void CSliceDlg::Run() {
  // Run takes no field from the form: the submitted job is what runs.
  if (!state_.submittedJob) {
    ui().Message(kNotSubmitted, kMessageTitle);
    return;
  }
  // Starts as a failure, so that only a status returned by RunSliceJob can report completion.
  SliceRunStatus outcome = SliceRunStatus::kFailed;
  // A copy, which leaves the submitted job intact for another Run.
  SliceRun run{.job = *state_.submittedJob};
  // The work writes to run and outcome by reference, so both must outlive the call. When it
  // returns false the run was stopped and outcome is not looked at.
  const bool ran = RunCancellable(ui(), "Tomogrid",
                                  [&](const ProgressFn& progress) { outcome = RunSliceJob(run, ui(), {}, progress); });
  if (!ran) {
    ui().Message(kStopped, kMessageTitle);
    return;
  }
  ui().Message(outcome == SliceRunStatus::kComplete ? kComplete : kReturnedWithErrors, kMessageTitle);
  // The warnings come with processed runs; a run without processing tells
  // what it always told.
  if (!run.job.processing.empty() && !run.results.warnings.empty()) {
    ui().Message("\n" + run.results.warnings, kMessageTitle);
  }
  // Offered only after a complete run and after the messages, under the INF name of the submitted
  // job.
  if (outcome == SliceRunStatus::kComplete) ui().OfferSlices(state_.submittedJob->inf_outfilename);
}

}  // namespace karvel
