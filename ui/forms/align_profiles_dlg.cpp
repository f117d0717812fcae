/*
 * Lets the user pick profile files, attaches a reversal marker to each, and drives the run that
 * copies them to the output folder. Values pass between controls and members through UpdateData:
 * true reads what was typed, false shows what the code has set. endEntry_ selects the route:
 * SelectFiles sets it to 0, and Run then copies the list, while a submitted end number makes Run
 * copy a range. The reversal choice must precede the picking, and a range needs a first file in
 * the list. File numbers and the copy table are kept in the shared AppState, which outlives the
 * form.
 */
#include "ui/forms/align_profiles_dlg.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/prep/align_run.h"
#include "core/prep/profile_paths.h"
#include "core/prep/reversal_choice.h"
#include "platform/files.h"
#include "ui/forms/cancellable_run.h"
#include "ui/forms/folder_picker.h"
#include "ui/forms/help_dlg.h"
#include "ui/forms/survey_method_dlg.h"

namespace karvel {
namespace {

// lowest_number at the start of a selection, above any file number.
constexpr int kLowestBeforeSelection = 10000;

constexpr const char* kChooseReversal = "You must select EVEN, ODD, ALL or NONE before selecting files.";
constexpr const char* kSubmitCopyFailed = "File Copy Failed, Check if the input file is read only file.";
constexpr const char* kSubmittedLastCycle =
    "Submission successful.The program suite will process the file range indicated by the first and last "
    "files numbers given at lower right.";
constexpr const char* kSubmitted = "Submission successful.";
constexpr const char* kResetComplete = "Reset complete";

// Range mode takes its folder and root from the first file selected.
constexpr const char* kNoFirstFile = "You must select the first file before submitting the end file #.";

// The casts to unsigned char are needed because std::tolower is undefined for negative values,
// which a plain char above 127 can have.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

// The list keeps its entries in alphabetical order, case ignored.
void InsertSorted(std::vector<std::string>& entries, std::string entry) {
  // upper_bound places an entry after those equal to it, so duplicates are kept in the order of
  // their arrival. std::move is only a cast here: the text is still whole when upper_bound reads
  // it, whichever argument is evaluated first.
  entries.insert(std::upper_bound(entries.begin(), entries.end(), entry, LessIgnoringCase), std::move(entry));
}

// The number is not padded with zeros: 7 gives FILE7.DZT.
std::string ProfileName(long long n) { return "FILE" + std::to_string(n) + ".DZT"; }

}  // namespace

CAlignProfilesDlg::CAlignProfilesDlg(Ui& ui, AppState& state)
    : Form(ui, kClassName, "Align Profiles and Setup"), state_(state) {
  // Every opening sets the fields to their initial values.
  KeepsNoValues();
  AddStatic("Select Output Directory");
  AddButton(kBrowse, "Browse", [this] { Browse(); });
  AddEdit(kOutputDir, "Output Directory:");
  // The four buttons share kEven as their group, so DoDataExchange handles them as one value,
  // reverseChoice_. It starts at -1, which leaves none of them chosen.
  for (const auto& [id, label] : {std::pair{kEven, "Even"}, {kOdd, "Odd"}, {kAll, "All"}, {kNone, "None"}}) {
    AddRadio(id, label, kEven, "Reverse");
  }
  AddButton(kSelectFiles, "Select Files or First File", [this] { SelectFiles(); });
  AddList(kFileList, "");
  AddButton(kSubmitEnd, "Submit end file #", [this] { SubmitEndFile(); });
  AddEdit(kEndEntry, "");
  AddEdit(kStartNumber, "Start file number");
  AddEdit(kEndNumber, "End file number");
  // Cycles and the choice not to write the parameter file are kept out of
  // the user's reach: every run is a single cycle that writes the file.
  AddEdit(kCycleCount, "# of cycles").shown = false;
  AddEdit(kCurrentCycle, "Current cycle").shown = false;
  AddRadio(kWriteYes, "yes", kWriteYes, " Write to GPR_Input.txt").shown = false;
  AddRadio(kWriteNo, "no", kWriteYes, " Write to GPR_Input.txt").shown = false;
  AddButton(kRun, "Run", [this] { Run(); });
  AddButton(kReset, "Reset", [this] { Reset(); });
  AddButton(kHelp, "Help", [this] { OpenHelp(this->ui(), HelpPage::kAlignProfiles); });
  AddButton(kIdOk, "Return", [this] { EndDialog(kIdOk); }).isDefault = true;

  // The align record is shared by all openings of the form, so these two counts are cleared here,
  // unlike the members, which start afresh with each object.
  state_.align.highest_number = 0;
  state_.align.files_processed = 0;
  UpdateData(false);
}

void CAlignProfilesDlg::DoDataExchange(DataExchange& dx) {
  dx.Text(kOutputDir, outputDir_);
  dx.Radio(kEven, reverseChoice_);
  dx.Int(kEndEntry, endEntry_);
  dx.Int(kStartNumber, startNumber_);
  dx.Int(kEndNumber, endNumber_);
  dx.Int(kCycleCount, cycleCount_);
  dx.Int(kCurrentCycle, currentCycle_);
  dx.Radio(kWriteYes, writeParamFile_);
}

void CAlignProfilesDlg::Say(const std::string& text) { ui().Message(text, kMessageTitle); }

void CAlignProfilesDlg::SelectFiles() {
  if (!UpdateData(true)) return;
  // The choice has to be known before the picker opens, because each entry's marker is built from
  // it as the entry is inserted.
  if (!IsReverseChoice(reverseChoice_)) return Say(kChooseReversal);
  const std::vector<std::string> paths = ui().PickFiles();
  // A cancelled picker delivers no files: the list ends up empty.
  Entries().clear();
  // Zero puts the form back in list mode, so an end number left from an earlier range cannot steer
  // Run.
  endEntry_ = 0;
  UpdateData(false);

  AlignState& align = state_.align;
  align.highest_number = 0;
  // Starting high lets the first file's number replace it through std::min. Files 12, 7 and 9
  // leave lowest_number at 7 and highest_number at 12.
  align.lowest_number = kLowestBeforeSelection;
  for (const std::string& path : paths) {
    const std::optional<int> number = FileNumberOfPath(path);
    if (!number) return;  // a path too short to hold a number ends the selection
    align.highest_number = std::max(align.highest_number, *number);
    align.lowest_number = std::min(align.lowest_number, *number);
    // The units character is enough to tell odd from even. The marker goes after the file name, so
    // the folder part of the entry stays usable for SubmitEndFile.
    InsertSorted(Entries(), path + std::string(ReversalMarker(reverseChoice_, UnitsCharacterOfPath(path))));
  }
  // The cycle fields are hidden and both start at 1, so the single cycle is the first and the
  // last, and both this branch and the next one run.
  if (currentCycle_ == 1) {
    state_.survey.firstFileNumber = startNumber_ = align.first_cycle_lowest = align.lowest_number;
  }
  if (currentCycle_ == cycleCount_) state_.survey.lastFileNumber = endNumber_ = align.highest_number;
  state_.survey.dataDirectory = outputDir_;
  UpdateData(false);
}

void CAlignProfilesDlg::SubmitEndFile() {
  if (!UpdateData(true)) return;
  AlignState& align = state_.align;
  // Two starts are checked because the loops below begin at different numbers: the table is filled
  // from lowest_number, the copying begins at startNumber_, which the user can edit.
  if (!InCopyTable(align.lowest_number, endEntry_) || !InCopyTable(startNumber_, endEntry_))
    return Say(kAlignRangeOutsideTable);
  if (Entries().empty()) return Say(kNoFirstFile);

  state_.survey.firstFileNumber = startNumber_;
  state_.survey.lastFileNumber = endNumber_;
  for (int n = align.lowest_number; n <= endEntry_; ++n) {
    // When CopyUnchanged gives no answer for a number, its table entry keeps its earlier value.
    if (const std::optional<bool> copy = CopyUnchanged(reverseChoice_, n)) align.copy_unchanged[n] = *copy;
  }
  // The files between the first and the end file are taken from the first
  // file's folder into the data folder as they are.
  const std::string inputFolder = FolderOfPath(Entries().front());
  for (int n = startNumber_; n <= endEntry_; ++n) {
    const std::string source = inputFolder + "\\" + ProfileName(n);
    const std::string destination = JoinFolder(state_.survey.dataDirectory, ProfileName(n));
    if (CopyFileReplace(source, destination)) continue;
    Say(kSubmitCopyFailed);
    Say(source);
    Say(destination);
    ui().Message(outputDir_);  // titled with the program's name
  }
  if (currentCycle_ == cycleCount_) {
    // The submitted number replaces the highest number found while picking, since in range mode
    // the selection only has to supply the first file.
    state_.survey.lastFileNumber = endNumber_ = endEntry_;
    UpdateData(false);
    Say(kSubmittedLastCycle);
  } else {
    Say(kSubmitted);
    UpdateData(false);
  }
}

void CAlignProfilesDlg::Browse() {
  FolderPicker picker;
  if (!picker.Browse(ui())) return;
  outputDir_ = WithTrailingBackslash(picker.path);
  UpdateData(false);
}

// The output folder, the reversal choice and the file list are left alone. Because endEntry_
// becomes 0, a following Run works from that list.
void CAlignProfilesDlg::Reset() {
  state_.align.highest_number = 0;
  state_.align.files_processed = 0;
  endEntry_ = startNumber_ = endNumber_ = 0;
  cycleCount_ = currentCycle_ = 1;
  writeParamFile_ = 0;
  UpdateData(false);
  Say(kResetComplete);
}

void CAlignProfilesDlg::Run() {
  if (!UpdateData(true)) return;
  // A cancelled cycle counts for nothing: the run's records go back as well.
  const AlignState alignBefore = state_.align;
  // Both copies are taken before AlignRun is built and ChooseOutput is called, so that restoring
  // them covers changes made from there on.
  const SurveyParameters surveyBefore = state_.survey;
  AlignRun run(state_.survey, state_.align, ui());
  if (currentCycle_ == 1 && !run.ChooseOutput(outputDir_, Entries())) return;
  bool copied = false;
  // Two results are kept apart: `ran` is false after a cancellation, which restores the records,
  // while `copied` is the copy's own verdict. If that is false, the form stays open and nothing is
  // put back.
  const bool ran = RunCancellable(ui(), "Align Profiles", [&](const ProgressFn& progress) {
    copied = endEntry_ == 0 ? run.CopyList(outputDir_, Entries(), progress)
                            : run.CopyRange(Entries(), endEntry_, progress);
  });
  if (!ran) {
    state_.align = alignBefore;
    state_.survey = surveyBefore;
    return Say(CancelledMessage("Align Profiles"));
  }
  if (!copied) return;
  // Finish is called in the last cycle only. Its last argument is true for "yes", which the radio
  // group stores as 0. A false result leaves the form open and the survey-method chooser unopened.
  if (currentCycle_ == cycleCount_ && !run.Finish(startNumber_, endNumber_, writeParamFile_ == 0)) return;
  OpenSurveyMethodChain(ui(), state_);
  EndDialog(kIdOk);
}

}  // namespace karvel
