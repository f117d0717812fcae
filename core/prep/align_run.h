// Align Profiles' run, step by step: where the files go, the copy (or
// reversal) of the listed files or of a range of file numbers, and the
// closing count checks that record the survey's file set. The form gathers
// the fields and calls the steps in order; each step returns false when the
// run stops there, after telling the user why. Messages and the question
// reach the reporter in the order the run meets them, between its writes.
//
// Outcomes in core/prep: the steps here tell the user themselves and return
// whether the run goes on; the converter returns a scoped ConverterStatus
// whose text Message gives. No error flag beside an outcome.
#pragma once

#include <string>
#include <vector>

#include "core/prep/align_state.h"
#include "core/report/progress.h"
#include "core/report/reporter.h"
#include "core/survey/survey_parameters.h"

namespace karvel {

inline constexpr const char* kAlignMessageTitle = "Align Profiles Message";
inline constexpr const char* kAlignConfirmTitle = "Confirm Overwrite Input Message";
// Range mode keeps its decisions in a table of file numbers 0 to 999
// (AlignState::copy_unchanged) and refuses a range outside it.
inline constexpr const char* kAlignRangeOutsideTable =
    "Range mode handles file numbers from 0 to 999 only. Please choose a first file and an end file # "
    "within that range.";

class AlignRun {
 public:
  AlignRun(SurveyParameters& survey, AlignState& align, Reporter& reporter)
      : survey_(survey), align_(align), reporter_(reporter) {}

  // Where the run writes. A blank `outputDir` asks before the input files
  // are overwritten, and the folder of the first of `entries` becomes the
  // working directory; otherwise the folder (its trailing separator dropped
  // from `outputDir`) must exist and becomes the working directory.
  bool ChooseOutput(std::string& outputDir, const std::vector<std::string>& entries);

  // List mode: each of `entries` (a path ending in its reversal marker) is
  // reversed or copied into `outputDir`, or reversed in place when it is
  // blank. The first file's name gives the survey's file root.
  bool CopyList(const std::string& outputDir, std::vector<std::string> entries, const ProgressFn& progress);

  // Range mode: the files numbered from the selection's lowest number to
  // `endEntry`, found beside the first of `entries`, are reversed or copied
  // as the copy-unchanged table says.
  // Both modes tell `progress` of each file before it and stop, returning
  // false, when it answers false.
  bool CopyRange(const std::vector<std::string>& entries, int endEntry, const ProgressFn& progress);

  // The last cycle's checks: the files processed against the range
  // `endNumber` implies, then (when `writeParamFile`) the file-set section
  // of the parameter file; ends with the completion message.
  bool Finish(int startNumber, int endNumber, bool writeParamFile);

 private:
  void Say(const std::string& text) { reporter_.Message(text, kAlignMessageTitle); }
  bool Reverse(const std::string& from, const std::string& to);
  // Reverses `path` into `temporary` and moves the result over `path`;
  // false when that move fails. A failed reversal leaves `path` as it was.
  bool ReverseInPlace(const std::string& path, const std::string& temporary);

  SurveyParameters& survey_;
  AlignState& align_;
  Reporter& reporter_;
  // Set when a reversal failed; the run goes on and says so at the end.
  bool reversalFailed_ = false;
};

}  // namespace karvel
