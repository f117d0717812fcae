#include "ui/forms/align_profiles_dlg.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/formats/reverse_trace_order.h"
#include "core/prep/profile_paths.h"
#include "core/prep/reversal_choice.h"
#include "core/prep/trailing_digits.h"
#include "core/survey/gpr_input_file.h"
#include "platform/files.h"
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
constexpr const char* kConfirmOverwrite =
    "The output directory is blank. Do you want to overwrite the input files with the reversed files?";
constexpr const char* kOutputMissing = "The Output Directory you selected does not exist";
constexpr const char* kOutputNotFolder = "The Output path must be a Directory";
constexpr const char* kNotDzt =
    "One or more of the selected files does NOT have a DZT (or dzt) extension. Re-examine the file list "
    "and resellect files.";
constexpr const char* kCopyFailedInPlace = "File Copy Failed 1, Check if the input file is read only file.";
constexpr const char* kCopyFailedToFolder = "File Copy Failed 2, Check if the input file is read only file.";
constexpr const char* kRangeCopyFailedToFolder = "File Copy Failed 3, Check if the input file is read only file.";
constexpr const char* kRangeCopyFailedInPlace = "File Copy Failed 4, Check if the input file is read only file.";
constexpr const char* kNoFiles = "You must select files before running the program.";
constexpr const char* kTooManyFiles =
    "The number of files processed in all cycles exceeds the number implied by the minimum and maximum "
    "file indexes. One or more files was processed in more than one cycle. This is not allowed.";
constexpr const char* kTooFewFiles =
    "The number of files processed in all cycles is less than the number implied by the minimum and "
    "maximum file indexes. One or more files implied by a sequential progression was skipped. This is "
    "not allowed.";
constexpr const char* kCompleted = "Align Profiles completed without errors.";
constexpr const char* kCompletedWithErrors = "Align Profiles returned with errors.";
constexpr const char* kResetComplete = "Reset complete";

// Refusals of cases that have no sound outcome: range mode keeps its
// decisions in a table of file numbers 0 to 999, and takes its folder and
// root from the first file selected.
constexpr const char* kRangeOutsideTable =
    "Range mode handles file numbers from 0 to 999 only. Please choose a first file and an end file # "
    "within that range.";
constexpr const char* kNoFirstFile = "You must select the first file before submitting the end file #.";

// `text` without its last `count` characters (empty when it is shorter).
std::string DropLast(const std::string& text, size_t count) {
  return text.size() > count ? text.substr(0, text.size() - count) : std::string();
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

// The list keeps its entries in alphabetical order, case ignored.
void InsertSorted(std::vector<std::string>& entries, std::string entry) {
  entries.insert(std::upper_bound(entries.begin(), entries.end(), entry, LessIgnoringCase), std::move(entry));
}

std::string ProfileName(long long n) { return "FILE" + std::to_string(n) + ".DZT"; }

bool Reverse(const std::string& from, const std::string& to, int& errorFlag, Ui& ui) {
  return ReverseTraceOrder(from.c_str(), to.c_str(), &errorFlag, ui).exit_status == 0;
}

}  // namespace

CAlignProfilesDlg::CAlignProfilesDlg(Ui& ui, AppState& state)
    : Form(ui, kClassName, "Align Profiles and Setup"), state_(state) {
  AddStatic("Select Output Directory");
  AddButton(kBrowse, "Browse", [this] { Browse(); });
  AddEdit(kOutputDir, "Output Directory:");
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
  UpdateData(true);
  if (!IsReverseChoice(reverseChoice_)) return Say(kChooseReversal);
  const std::vector<std::string> paths = ui().PickFiles();
  // A cancelled picker delivers no files: the list ends up empty.
  Entries().clear();
  endEntry_ = 0;
  UpdateData(false);

  AlignState& align = state_.align;
  align.highest_number = 0;
  align.lowest_number = kLowestBeforeSelection;
  for (const std::string& path : paths) {
    const std::optional<int> number = FileNumberOfPath(path);
    if (!number) return;  // a path too short to hold a number ends the selection
    align.highest_number = std::max(align.highest_number, *number);
    align.lowest_number = std::min(align.lowest_number, *number);
    InsertSorted(Entries(), path + std::string(ReversalMarker(reverseChoice_, UnitsCharacterOfPath(path))));
  }
  if (currentCycle_ == 1) {
    state_.survey.firstFileNumber = startNumber_ = align.first_cycle_lowest = align.lowest_number;
  }
  if (currentCycle_ == cycleCount_) state_.survey.lastFileNumber = endNumber_ = align.highest_number;
  state_.survey.dataDirectory = outputDir_;
  UpdateData(false);
}

void CAlignProfilesDlg::SubmitEndFile() {
  UpdateData(true);
  AlignState& align = state_.align;
  if (!InCopyTable(align.lowest_number, endEntry_) || !InCopyTable(startNumber_, endEntry_))
    return Say(kRangeOutsideTable);
  if (Entries().empty()) return Say(kNoFirstFile);

  state_.survey.firstFileNumber = startNumber_;
  state_.survey.lastFileNumber = endNumber_;
  for (int n = align.lowest_number; n <= endEntry_; ++n) {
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
  UpdateData(true);
  // Set by a reversal that fails; the run goes on and reports it at the end.
  int errorFlag = 0;
  if (currentCycle_ == 1 && !ChooseOutputFolder()) return;
  bool copied = false;
  ui().RunWithProgress("Align Profiles", false, [&](const ProgressFn& progress) {
    progress_ = progress;
    copied = endEntry_ == 0 ? RunListMode(errorFlag) : RunRangeMode(errorFlag);
    progress_ = {};
  });
  if (!copied) return;
  if (currentCycle_ == cycleCount_ && !FinishRun(errorFlag)) return;
  OpenSurveyMethodChain(ui(), state_);
  EndDialog(kIdOk);
}

bool CAlignProfilesDlg::ChooseOutputFolder() {
  if (outputDir_.empty()) {
    if (ui().Ask(kConfirmOverwrite, kConfirmTitle) == MessageAnswer::kCancel)
      return false;
    state_.survey.workingDirectory = Entries().empty() ? std::string() : FolderOfPath(Entries().front());
    state_.align.to_output_folder = false;
    return true;
  }
  // The rest of the run uses the folder without its trailing backslash.
  if (IsPathSeparator(outputDir_.back())) outputDir_.pop_back();
  const FoundKind found = FindName(outputDir_);
  if (found == FoundKind::kNothing) {
    Say(outputDir_);
    Say(kOutputMissing);
    return false;
  }
  if (found != FoundKind::kFolder) {
    Say(kOutputNotFolder);
    return false;
  }
  state_.survey.workingDirectory = outputDir_;
  state_.align.to_output_folder = true;
  return true;
}

bool CAlignProfilesDlg::ReverseInPlace(const std::string& path, const std::string& temporary, int& errorFlag) {
  // After a failed reversal the temporary file is incomplete, if it exists
  // at all: copying it back would destroy the input.
  if (Reverse(path, temporary, errorFlag, ui()) && !CopyFileReplace(temporary, path)) return false;
  DeleteFileNamed(temporary);
  return true;
}

bool CAlignProfilesDlg::RunListMode(int& errorFlag) {
  // A copy: reversal boxes and the chooser never touch the list, but the
  // loop must not depend on that.
  const std::vector<std::string> entries = Entries();
  if (entries.empty()) {
    Say(kNoFiles);
    return false;
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    ++state_.align.files_processed;
    const std::string path = DropLast(entries[i], kMarkerChars);
    if (progress_) progress_(static_cast<int>(i), static_cast<int>(entries.size()), path);
    if (!path.ends_with("dzt") && !path.ends_with("DZT")) {
      Say(kNotDzt);
      return false;
    }
    // The file name with a backslash in front, as the output names and the
    // file root are written (\FILE12.DZT).
    const std::string name = "\\" + FileNameOfPath(path);
    if (i == 0) {
      const std::string stem = DropLast(name, 4);
      state_.survey.fileRoot = RemoveTrailingDigits(stem).value_or(stem);
    }
    const bool reverse = MarkedForReversal(entries[i]);
    if (outputDir_.empty()) {
      if (reverse && !ReverseInPlace(path, DropLast(path, 3) + "tmp", errorFlag)) {
        Say(kCopyFailedInPlace);
        return false;
      }
    } else if (reverse) {
      Reverse(path, outputDir_ + name, errorFlag, ui());
    } else if (!CopyFileReplace(path, outputDir_ + name)) {
      Say(kCopyFailedToFolder);
      return false;
    }
  }
  return true;
}

bool CAlignProfilesDlg::RunRangeMode(int& errorFlag) {
  AlignState& align = state_.align;
  if (Entries().empty()) {
    Say(kNoFiles);
    return false;
  }
  if (!InCopyTable(align.lowest_number, endEntry_)) {
    Say(kRangeOutsideTable);
    return false;
  }
  // The first entry without its marker and extension (C:\data\FILE12), and
  // without its number (C:\data\FILE); the root is the prefix's file name
  // (\FILE).
  const std::string base = DropLast(Entries().front(), kMarkerChars + 4);
  const std::string prefix = RemoveTrailingDigits(base).value_or(std::string());
  const std::string root = prefix.empty() ? std::string() : "\\" + FileNameOfPath(prefix);
  state_.survey.fileRoot = root;

  for (int n = align.lowest_number; n <= endEntry_; ++n) {
    ++align.files_processed;
    if (n == align.lowest_number) align.highest_number = n;
    const std::string number = std::to_string(n);
    const std::string source = prefix + number + ".DZT";
    if (progress_) progress_(n - align.lowest_number, endEntry_ - align.lowest_number + 1, source);
    const bool reverse = align.copy_unchanged[n] == 0;
    if (align.to_output_folder) {
      const std::string destination = state_.survey.workingDirectory + root + number + ".DZT";
      if (reverse) {
        Reverse(source, destination, errorFlag, ui());
      } else if (!CopyFileReplace(source, destination)) {
        Say(kRangeCopyFailedToFolder);
        return false;
      }
    } else if (reverse && !ReverseInPlace(source, prefix + number + ".tmp", errorFlag)) {
      Say(kRangeCopyFailedInPlace);
      return false;
    }
  }
  return true;
}

bool CAlignProfilesDlg::FinishRun(int errorFlag) {
  const AlignState& align = state_.align;
  // Wide arithmetic: the end number is typed by the user.
  const long long processed = align.files_processed;
  if (processed > static_cast<long long>(endNumber_) - align.first_cycle_lowest + 1) {
    Say(kTooManyFiles);
    return false;
  }
  if (processed < static_cast<long long>(align.highest_number) - align.first_cycle_lowest + 1) {
    Say(kTooFewFiles);
    return false;
  }
  if (writeParamFile_ == 0) {
    if (!GprInputFolderExists()) {
      ui().Message(kGprInputMissingMessage, kGprInputMissingTitle);
      return false;
    }
    // A file that cannot be written although its folder exists stops the
    // run as a missing folder does, before the completion message.
    if (!SaveGprInputFileSet(state_.survey.workingDirectory, state_.survey.fileRoot, startNumber_, endNumber_)) {
      Say(kGprInputNotWrittenMessage);
      return false;
    }
    state_.survey.xyzSectionWritten = 0;
  }
  Say(errorFlag == 0 ? kCompleted : kCompletedWithErrors);
  return true;
}

}  // namespace karvel
