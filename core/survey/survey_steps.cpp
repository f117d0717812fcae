/*
 * Finds out from the disk which survey steps are done and formats them for display. SurveySteps
 * starts with every step undone, takes one listing of the data folder for the three checks by file
 * number, and adds the recorded range of the parameter file and a scan for INF files. The survey
 * passed in is only read.
 */
#include "core/survey/survey_steps.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/survey/gpr_input_file.h"
#include "core/survey/profile_files.h"
#include "platform/files.h"
#include "platform/path.h"

namespace karvel {
namespace {

bool HasRange(const SurveyParameters& survey) {
  return !survey.dataDirectory.empty() && survey.lastFileNumber >= survey.firstFileNumber;
}

// Whether the listed folder holds the file of every profile, with `extension`.
bool EveryProfileHas(const FolderListing& listing, const SurveyParameters& survey, const char* extension) {
  // The 64-bit counter lets the loop end even when lastFileNumber is the largest int32_t. Names
  // are built without a directory because the listing already stands for the folder.
  for (long long n = survey.firstFileNumber; n <= survey.lastFileNumber; ++n) {
    if (!listing.Contains(ProfileFileName("", n, extension))) return false;
  }
  return true;
}

bool HoldsSliceSet(const std::string& folder) {
  // With the error code, a folder that cannot be opened ends the loop and counts as holding no
  // slices instead of throwing.
  std::error_code ec;
  for (std::filesystem::directory_iterator it(ResolvePath(folder), ec), end; !ec && it != end; it.increment(ec)) {
    std::string extension = it->path().extension().string();
    // Lower case makes ".INF" match too. The cast to unsigned char is needed because std::tolower
    // is undefined for negative char values.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".inf" && it->is_regular_file(ec)) return true;
  }
  return false;
}

}  // namespace

const char* SurveyStepName(SurveyStepKind kind) {
  switch (kind) {
    case SurveyStepKind::kRenamed: return "Renamed";
    case SurveyStepKind::kAligned: return "Aligned";
    case SurveyStepKind::kNavigation: return "Navigation (XYZ)";
    case SurveyStepKind::kMarks: return "Marks (MRK)";
    case SurveyStepKind::kSlices: return "Slices";
  }
  return "";
}

std::vector<SurveyStep> SurveySteps(const SurveyParameters& survey) {
  // Keep these in the order of SurveyStepKind: `mark` below uses the kind as an index into this
  // list.
  std::vector<SurveyStep> steps{{SurveyStepKind::kRenamed}, {SurveyStepKind::kAligned},
                                {SurveyStepKind::kNavigation}, {SurveyStepKind::kMarks},
                                {SurveyStepKind::kSlices}};
  if (!HasRange(survey)) return steps;
  const std::string& folder = survey.dataDirectory;
  const FolderListing listing(folder);
  const auto mark = [&](SurveyStepKind kind, bool done, const std::string& where) {
    SurveyStep& step = steps[static_cast<size_t>(kind)];
    step.done = done;
    if (done) step.folder = where;
  };
  mark(SurveyStepKind::kRenamed, EveryProfileHas(listing, survey, ".DZT"), folder);
  // A scratch object receives the file's values, so reading it cannot alter the caller's survey.
  SurveyParameters recorded;
  recorded.xyzSectionWritten = 0;  // the file-set section is all this asks about
  // The order matters, as the numbers are compared only after the read. Any read status except
  // kUnableToOpen goes on to that comparison. A file recording 1 to 20 does not make a survey of 1
  // to 25 aligned.
  const bool aligned = FindName(kGprInputFile) == FoundKind::kFile &&
                       ReadGprInputFile(kGprInputFile, recorded) != GprInputReadStatus::kUnableToOpen &&
                       recorded.firstFileNumber == survey.firstFileNumber &&
                       recorded.lastFileNumber == survey.lastFileNumber;
  mark(SurveyStepKind::kAligned, aligned, recorded.workingDirectory);
  mark(SurveyStepKind::kNavigation, EveryProfileHas(listing, survey, ".XYZ"), folder);
  mark(SurveyStepKind::kMarks, EveryProfileHas(listing, survey, ".MRK"), folder);
  mark(SurveyStepKind::kSlices, HoldsSliceSet(folder), folder);
  return steps;
}

std::string SurveyStepLine(const SurveyStep& step) {
  // Ballot boxes, with a tick (U+2611) and empty (U+2610).
  std::string line = step.done ? "\xE2\x98\x91 " : "\xE2\x98\x90 ";
  line += SurveyStepName(step.kind);
  // The separator is an em dash (U+2014) in UTF-8.
  if (step.done && !step.folder.empty()) line += " \xE2\x80\x94 " + step.folder;
  return line;
}

}  // namespace karvel
