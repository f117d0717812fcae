#include "ui/forms/input_parameters_dlg.h"

#include <algorithm>

#include "core/survey/gpr_input_file.h"
#include "platform/files.h"
#include "ui/forms/help_dlg.h"

namespace karvel {
namespace {

// The longest extension of a profile's files (".DZT", ".MRK", ".XYZ", ".MEDT").
constexpr size_t kLongestExtensionChars = 5;

constexpr const char* kNoWorkingDirectory = "You must provide the working directory";
constexpr const char* kDirectoryMissing = "The Output Directory you selected does not exist";
constexpr const char* kDirectoryIsFile =
    "The working directory you provided is actually the full path for a file. Just provide the "
    "directory path.";
constexpr const char* kRootEmpty =
    "You have left the file Root empty. You must provide the root or return the the main menu and "
    "proceed through all the programs.";
constexpr const char* kRangeEmpty =
    "You have left the file number range at 0-0. You must provide this range or return the the main "
    "menu and proceed through all the programs.";
constexpr const char* kRangeReversed = "The first file number is greater than the last. This is not allowed.";
constexpr const char* kNoDirection = "You must select x- or y-profiling.";
constexpr const char* kMinMaxEmpty =
    "You have left the Min-Max range at 0-0. If you have XYZ and MRK files in your output directory, "
    "this will only affect the default parameters in SLICE. If you do not have XYZ and MRK files, run "
    "programs 2 through 4.";
constexpr const char* kComplete = "Data input complete. Please double-check all values before proceeding.";

// Refusals of values beyond the limits of the names built from them.
constexpr const char* kDirectoryTooLong =
    "The Output Directory is too long. It may hold at most 99 characters.";
constexpr const char* kRootTooLong = "The file Root is too long. It may hold at most 30 characters.";
constexpr const char* kFileNumberTooLong = "A file number may have at most 7 characters.";
constexpr const char* kFileNameTooLong =
    "The file names made of the Output Directory, the Root, a file number and an extension would be "
    "longer than 119 characters. Please choose a shorter directory or Root.";

}  // namespace

CInputParametersDlg::CInputParametersDlg(Ui& ui, AppState& state)
    : Form(ui, kClassName, "Input Parameters"), survey_(state.survey) {
  // The fields show the survey record, which holds what was last submitted.
  KeepsNoValues();
  // The Root field shows the record's root without its leading backslash.
  if (!survey_.fileRoot.empty()) root_ = survey_.fileRoot.substr(1);
  firstFile_ = survey_.firstFileNumber;
  lastFile_ = survey_.lastFileNumber;

  AddEdit(kOutputDirectory, "Output Directory:(e.g. c:\\temp\\outfiles)");
  AddStatic("File information:");
  AddEdit(kRoot, "Root:");
  AddEdit(kFirstFile, "File range: first,last");
  AddEdit(kLastFile, "");
  AddEdit(kUnitMarker, "Unit marker (meters):");
  AddEdit(kProfileSeparation, "Profile separation (meters):");
  AddEdit(kMinAlongProfile, "The minimum value in profiling direction is: ");
  AddEdit(kMaxAlongProfile, "The maximum value in profiling direction  is:");
  AddRadio(kXProfiling, "x-profiling", kXProfiling, "Profiling direction");
  AddRadio(kYProfiling, "y-profiling", kXProfiling, "Profiling direction");
  // Choosing not to write the parameter file, and reading it back, are
  // kept out of the user's reach.
  AddRadio(kWriteYes, "yes", kWriteYes, "Write to GPR_Input.txt").shown = false;
  AddRadio(kWriteNo, "no", kWriteYes, "Write to GPR_Input.txt").shown = false;
  Control& input = AddButton(kInput, "Input", [this] { ReadParameterFile(); });
  input.groupCaption = "ALTERNATIVE: ";
  input.shown = false;
  Control& inputNote = AddStatic("read from c:\\GPR_Input\\GPR_Input.txt");
  inputNote.groupCaption = "ALTERNATIVE: ";
  inputNote.shown = false;
  AddButton(kRun, "Run", [this] { Run(); }).isDefault = true;
  AddButton(kIdCancel, "Return");
  AddButton(kHelp, "Help ", [this] { OpenHelp(this->ui(), HelpPage::kInputParameters); });

  UpdateData(false);
}

void CInputParametersDlg::DoDataExchange(DataExchange& dx) {
  dx.Text(kOutputDirectory, outputDirectory_);
  dx.Text(kRoot, root_);
  dx.Int(kFirstFile, firstFile_);
  dx.Int(kLastFile, lastFile_);
  dx.Float(kUnitMarker, unitMarker_);
  dx.Float(kProfileSeparation, profileSeparation_);
  dx.Float(kMinAlongProfile, minAlongProfile_);
  dx.Float(kMaxAlongProfile, maxAlongProfile_);
  dx.Radio(kXProfiling, profilingDirection_);
  dx.Radio(kWriteYes, writeChoice_);
}

void CInputParametersDlg::Say(const std::string& text) { ui().Message(text, kMessageTitle); }

void CInputParametersDlg::Run() {
  if (!UpdateData(true)) return;
  const bool writeFile = writeChoice_ == 0;

  if (outputDirectory_.empty()) return Say(kNoWorkingDirectory);
  const FoundKind found = FindName(outputDirectory_);
  if (found == FoundKind::kNothing) {
    ui().Message(kDirectoryMissing);  // titled with the program's name
    return;
  }
  if (found != FoundKind::kFolder) return Say(kDirectoryIsFile);
  // The directory is read back from the parameter file as one token.
  if (outputDirectory_.size() > kMaxDirectoryChars) return Say(kDirectoryTooLong);
  survey_.workingDirectory = outputDirectory_;

  if (root_.empty()) return Say(kRootEmpty);
  if (root_.size() > kMaxRootChars) return Say(kRootTooLong);
  survey_.fileRoot = "\\" + root_;

  if (firstFile_ == 0 && lastFile_ == 0) return Say(kRangeEmpty);
  if (lastFile_ < firstFile_) return Say(kRangeReversed);
  const size_t numberChars = std::max(std::to_string(firstFile_).size(), std::to_string(lastFile_).size());
  if (numberChars > kMaxFileNumberChars) return Say(kFileNumberTooLong);
  // A profile's files are named directory + "\" + root + number + extension.
  if (outputDirectory_.size() + 1 + root_.size() + numberChars + kLongestExtensionChars > kMaxFileNameChars)
    return Say(kFileNameTooLong);
  survey_.firstFileNumber = firstFile_;
  survey_.lastFileNumber = lastFile_;

  // A missing parameter folder is reported after the layout checks; any
  // other write failure ends the run here rather than leave an old file set
  // under a new layout.
  if (writeFile &&
      !SaveGprInputFileSet(survey_.workingDirectory, survey_.fileRoot, survey_.firstFileNumber,
                           survey_.lastFileNumber) &&
      GprInputFolderExists())
    return Say(kGprInputNotWrittenMessage);

  if (profilingDirection_ < 0) return Say(kNoDirection);
  survey_.profilingDirection = profilingDirection_;
  survey_.unitMarker = unitMarker_;
  survey_.profileSeparation = profileSeparation_;

  if (minAlongProfile_ == 0 && maxAlongProfile_ == 0) Say(kMinMaxEmpty);
  survey_.minAlongProfile = minAlongProfile_;
  survey_.maxAlongProfile = maxAlongProfile_;

  if (!GprInputFolderExists()) {
    ui().Message(kGprInputMissingMessage, kGprInputMissingTitle);
    return;
  }
  if (writeFile) {
    if (!AppendGprInputLayout(profilingDirection_, unitMarker_, profileSeparation_, minAlongProfile_,
                              maxAlongProfile_))
      return Say(kGprInputNotWrittenMessage);
    // The file holds a layout after its file set again. A run that stops
    // earlier, or does not write, leaves the flag as it was.
    survey_.xyzSectionWritten = 1;
  }
  Say(kComplete);
}

void CInputParametersDlg::ReadParameterFile() {
  // Only the record changes; the fields keep what they show.
  Tell(kMessageTitle, GetGprInputFile(survey_));
}

}  // namespace karvel
