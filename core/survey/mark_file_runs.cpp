/*
 * Makes the mark files in two Runs: MakeMedtFiles searches each data file and saves the marks
 * found as a .MEDT listing, and MakeMrkFiles parses those listings into .MRK files, so it needs
 * the first Run's output under the same file numbers. Each Run walks the profiles with
 * ForEachProfile, whose callback returns false to end the walk. ProfileProgress remembers whether
 * a stop came from the progress function, which tells a cancelled Run from a failed one.
 */
#include "core/survey/mark_file_runs.h"

#include <string>
#include <vector>

#include "core/formats/nav/medt_file.h"
#include "core/survey/dzt_marks.h"
#include "core/survey/profile_files.h"

namespace karvel {
namespace {

constexpr const char* kNoMarks = "NO tick markers found in file.See ERROR OUTPUT box.";
constexpr const char* kMedtComplete = "Mark files for edit are complete.";
constexpr const char* kMrkComplete = "Make MRK Files is complete.";

// Tells `progress` of the survey's profiles one by one: Next(name) is false
// once it has asked the Run to stop.
class ProfileProgress {
 public:
  // Walks the profiles once beforehand just to count them, so the total is known at the first
  // report; the file numbers do not matter here, hence the 0. Without a progress function the walk
  // is skipped.
  ProfileProgress(const SurveyParameters& survey, const ProgressFn& progress) : progress_(progress) {
    if (progress_) ForEachProfile(survey.regionCount, survey.profilesPerRegion, 0, [&](int, long long) {
        ++profiles_;
        return true;
      });
  }
  bool Next(const std::string& name) {
    // Reports the profiles finished before this one: three profiles give 0, 1 and 2 of 3. An empty
    // progress function short-circuits the test, so the Run is never stopped.
    stopped_ = progress_ && !progress_(done_++, profiles_, name);
    return !stopped_;
  }
  bool Stopped() const { return stopped_; }

 private:
  // Held by reference, so the function passed in must outlive this object.
  const ProgressFn& progress_;
  int profiles_ = 0;
  int done_ = 0;
  bool stopped_ = false;
};

}  // namespace

MarkRunStatus MakeMedtFiles(const SurveyParameters& survey, Reporter& reporter, const ErrorBox& errorBox,
                            const ProgressFn& progress) {
  // One list serves every profile; FindDztMarks clears it first, so no marks carry over from the
  // file before.
  std::vector<int32_t> marks;
  ProfileProgress told(survey, progress);
  const bool completed = ForEachProfile(
      survey.regionCount, survey.profilesPerRegion, survey.firstFileNumber,
      [&](int region, long long fileNumber) {
        const int expected = survey.marksPerRegion[region];
        const std::string dztName = ProfileFileName(survey.dataDirectory, fileNumber, ".DZT");
        if (!told.Next(dztName)) return false;
        const FindDztMarksStatus status = FindDztMarks(dztName, expected, marks);
        if (status != FindDztMarksStatus::kSearched) {
          reporter.Message(Message(status, dztName), kMakeMedtMessageTitle);
          // Running out of memory gets its message only; the other failures also go to the error
          // box with the file number.
          if (status != FindDztMarksStatus::kNoStorage) errorBox(fileNumber);
          return false;
        }
        const std::string listing = ProfileFileName(survey.dataDirectory, fileNumber, ".MEDT");
        const WriteResult written = SaveMedtFile(listing, expected, marks);
        if (written != WriteResult::kWritten) {
          reporter.Message(WriteFailureMessage(written, listing), kMakeMedtMessageTitle);
          errorBox(fileNumber);
          return false;
        }
        // Finding no marks is reported but does not end the Run: the listing is already saved, and
        // the walk goes on to the next profile.
        if (marks.empty()) {
          reporter.Message(kNoMarks, kMakeMedtMessageTitle);
          errorBox(fileNumber);
        }
        return true;
      });
  // Tested before `completed`, because a cancelled walk is also an incomplete one and would
  // otherwise be returned as kStopped.
  if (told.Stopped()) return MarkRunStatus::kCancelled;
  if (!completed) return MarkRunStatus::kStopped;
  reporter.Message(kMedtComplete, kMakeMedtMessageTitle);
  return MarkRunStatus::kComplete;
}

MarkRunStatus MakeMrkFiles(const SurveyParameters& survey, Reporter& reporter, const ErrorBox& errorBox,
                           const ProgressFn& progress) {
  ProfileProgress told(survey, progress);
  const bool completed = ForEachProfile(
      survey.regionCount, survey.profilesPerRegion, survey.firstFileNumber,
      [&](int region, long long fileNumber) {
        const std::string mrk = ProfileFileName(survey.dataDirectory, fileNumber, ".MRK");
        if (!told.Next(mrk)) return false;
        // The region's mark count must already be in the survey, where HandOverLayout puts it.
        const ParseMedtFileStatus status = ParseMedtFile(ProfileFileName(survey.dataDirectory, fileNumber, ".MEDT"),
                                         mrk, survey.marksPerRegion[region]);
        if (status == ParseMedtFileStatus::kParsed) return true;
        // The two failures to write the .MRK file are turned into WriteResult values so that the
        // message names that file; other failures take the parser's own text. Each of them then
        // reaches the error box and ends the Run.
        if (status == ParseMedtFileStatus::kMrkNotCreated) {
          reporter.Message(WriteFailureMessage(WriteResult::kNotCreated, mrk), kMakeMrkMessageTitle);
        } else if (status == ParseMedtFileStatus::kMrkNotWritten) {
          reporter.Message(WriteFailureMessage(WriteResult::kNotWritten, mrk), kMakeMrkMessageTitle);
        } else {
          reporter.Message(ParseMedtFileMessage(status), kMakeMrkMessageTitle);
        }
        errorBox(fileNumber);
        return false;
      });
  if (told.Stopped()) return MarkRunStatus::kCancelled;
  if (!completed) return MarkRunStatus::kStopped;
  reporter.Message(kMrkComplete, kMakeMrkMessageTitle);
  return MarkRunStatus::kComplete;
}

}  // namespace karvel
