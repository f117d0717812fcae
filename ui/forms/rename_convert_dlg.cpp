/*
 * Copies a range of radar files under new names and, if asked, runs the external converter on the
 * output folder. SelectFile takes the start and end numbers from the picked paths and stores the
 * first file in the application state; Rename needs both numbers, that file and the output folder.
 * Both rename buttons share one path: the copying runs first, and its failure count is kept to
 * choose the closing message after the conversion.
 */
#include "ui/forms/rename_convert_dlg.h"

#include <optional>
#include <vector>

#include "core/prep/converter.h"
#include "core/prep/profile_paths.h"
#include "core/prep/rename_files.h"
#include "ui/forms/cancellable_run.h"
#include "ui/forms/folder_picker.h"

namespace karvel {
namespace {

constexpr const char* kNotFromUnit =
    "The files selected need to start with FILE____ that come directly off the GPR unit";
constexpr const char* kFirstIsZero = "The First File cannot be 0";
constexpr const char* kLastIsZero = "The Last File cannot be 0";
constexpr const char* kRenameFailed = "Some or all of the files may have not copied and renamed properly.";
constexpr const char* kRenamed = "All files have copied and renamed properly.";
constexpr const char* kConvertFailed = "Some or all of the files may have not copied and converted properly.";
constexpr const char* kConverted = "All files should be converted and renamed successfully.";
constexpr const char* kHelpText =
    "First, select the first file to be converted.  Then select the last file to be converted.  Then "
    "type in the directory you want the files to go to, and click Run.";

}  // namespace

CRenameConvertDlg::CRenameConvertDlg(Ui& ui, AppState& state)
    : Form(ui, kClassName, "Rename Files and Convert to SIR-2000 Data"), state_(state) {
  AddButton(kSelectFirst, "Select First File", [this] { SelectFile(true); });
  AddList(kFirstFileList, "");
  AddButton(kSelectLast, "Select Last File", [this] { SelectFile(false); });
  AddList(kLastFileList, "");
  AddButton(kSelectOutput, "Select Output Directory", [this] { SelectOutputDirectory(); });
  AddEdit(kOutputDir, "");
  AddStatic("Note: Any files that have the same number in the output directory will be rewritten!");
  AddButton(kRenameAndConvert, "Rename and Convert", [this] { Rename(true); });
  AddButton(kJustRename, "Just Rename", [this] { Rename(false); });
  AddButton(kHelp, "Help", [this] { Say(kHelpText); });
  AddButton(kIdOk, "Return", [this] { EndDialog(kIdOk); }).isDefault = true;
  // Hidden, yet part of DoDataExchange: each UpdateData(true) reads the numbers back from these
  // two controls, so a number set in code must be loaded into them before the next button is
  // pressed.
  AddEdit(kStartNumber, "Start file number").shown = false;
  AddEdit(kEndNumber, "End file number").shown = false;
  // The first entry spells out std::pair to give the braced list its type, and the others take it
  // from there. All four buttons share the group that starts at kEven.
  for (const auto& [id, label] : {std::pair{kEven, "Even"}, {kOdd, "Odd"}, {kAll, "All"}, {kNone, "None"}}) {
    AddRadio(id, label, kEven, "Reverse").shown = false;
  }
  UpdateData(false);
}

void CRenameConvertDlg::DoDataExchange(DataExchange& dx) {
  dx.Text(kOutputDir, outputDir_);
  dx.Int(kStartNumber, startNumber_);
  dx.Int(kEndNumber, endNumber_);
}

void CRenameConvertDlg::Say(const std::string& text) { ui().Message(text, kMessageTitle); }

void CRenameConvertDlg::SelectFile(bool first) {
  // Takes a typed output folder into outputDir_ first; otherwise the UpdateData(false) below would
  // overwrite it with the old one.
  if (!UpdateData(true)) return;
  const std::vector<std::string> paths = ui().PickFiles();
  Get(first ? kFirstFileList : kLastFileList).items.clear();
  UpdateData(false);
  // A cancelled picker delivers nothing and ends the operation here, as a
  // path too short to carry a file number does.
  if (paths.empty()) return;
  int number = 0;
  for (const std::string& path : paths) {
    const std::optional<int> read = FileNumberOfPath(path);
    if (!read) return;
    number = *read;
    Get(first ? kFirstFileList : kLastFileList).items.push_back(path);
  }
  (first ? startNumber_ : endNumber_) = number;
  state_.survey.dataDirectory = outputDir_;
  // With several files chosen, the last one delivered is used, as its
  // number is.
  const std::string& path = paths.back();
  const std::string name = FileNameOfPath(path);
  // Only the first selection passes its path and name on to Rename; the last one contributes just
  // its number.
  if (first) state_.renameFirstFile = {path, name};
  // A warning only: the selection stays in force.
  if (!name.starts_with(kUnitFilePrefix)) Say(kNotFromUnit);
  // Loads the new number into its hidden control; without this, the UpdateData(true) in Rename
  // would read the old one back.
  UpdateData(false);
}

void CRenameConvertDlg::SelectOutputDirectory() {
  FolderPicker picker;
  // A cancelled picker leaves outputDir_ as it was.
  if (picker.Browse(ui())) outputDir_ = WithTrailingBackslash(picker.path);
  UpdateData(false);
}

void CRenameConvertDlg::Rename(bool convert) {
  if (!UpdateData(true)) return;
  // Both numbers start at 0, so 0 also means that no file has been selected yet. The two checks
  // run before the return, so one press reports both.
  const bool firstIsZero = startNumber_ == 0;
  if (firstIsZero) Say(kFirstIsZero);
  const bool lastIsZero = endNumber_ == 0;
  if (lastIsZero) Say(kLastIsZero);
  if (firstIsZero || lastIsZero) return;

  int failures = 0;
  // A cancel here ends the whole job, so the converter is not started on a range that was copied
  // only in part.
  if (!RunCancellable(ui(), "Rename", [&](const ProgressFn& progress) {
        failures = RenameProfileFiles(state_.renameFirstFile, outputDir_, startNumber_, endNumber_, progress);
      })) {
    return Say(CancelledMessage("Rename"));
  }
  if (!convert) return Say(failures > 0 ? kRenameFailed : kRenamed);

  ConverterStatus status = ConverterStatus::kRan;
  // The converter writes and replaces its own files; Cancel stops it.
  RunCancellable(
      ui(), "Rename and Convert",
      [&](const ProgressFn& progress) {
        // An empty progress function means there is nothing to ask, and the run goes on. The test
        // is made once before the converter starts, where a cancel gives kStopped at once, and is
        // then handed to RunConverter.
        const auto keepGoing = [&] { return !progress || progress(0, 1, kConverterProgram); };
        status = keepGoing() ? RunConverter(outputDir_, startNumber_, endNumber_, keepGoing) : ConverterStatus::kStopped;
      },
      false);
  // The outcome is taken from status, which the callback sets; the return value of RunCancellable
  // is not used for this run.
  if (status == ConverterStatus::kStopped) return Tell(kMessageTitle, status, outputDir_);
  if (status == ConverterStatus::kNotStarted || status == ConverterStatus::kFailed) {
    // A converter that never ran has converted nothing; one that failed
    // says on how many files.
    Tell(kMessageTitle, status, outputDir_);
    return Say(kConvertFailed);
  }
  if (status != ConverterStatus::kRan) {
    // The command file could not be written: a file error, titled as the
    // system titles it, and nothing more.
    Tell("", status, outputDir_);
    return;
  }
  // The converter has run, but copies that failed before it still count: a single failed copy
  // gives the failure message here.
  Say(failures > 0 ? kConvertFailed : kConverted);
}

}  // namespace karvel
