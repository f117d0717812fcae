#include "core/survey/gpr_input_file.h"

#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>

#include "core/formats/text/leading_number.h"
#include "core/survey/profile_files.h"
#include "platform/atomic_output.h"
#include "platform/files.h"
#include "platform/path.h"

namespace karvel {
namespace {

constexpr size_t kMaxTokenChars = 99;

// Reads one blank-delimited token, keeping at most kMaxTokenChars of it.
// False at the end of the file.
bool ReadToken(std::FILE* file, std::string& token) {
  int c = std::fgetc(file);
  while (c != EOF && std::isspace(c)) c = std::fgetc(file);
  if (c == EOF) return false;
  token.clear();
  // Characters beyond the limit are read but dropped, so the next call starts at the next token
  // and not in the middle of this one.
  for (; c != EOF && !std::isspace(c); c = std::fgetc(file)) {
    if (token.size() < kMaxTokenChars) token += static_cast<char>(c);
  }
  return true;
}

// The numbers after the names, one token each. A token that holds no
// number, or one out of its type's range, ends the reading: the values it
// and every later token would give keep what they were.
class NumberTokens {
 public:
  explicit NumberTokens(std::FILE* file) : file_(file) {}
  void Int(int& value) {
    const std::optional<long long> read = Next() ? LeadingInteger(token_) : std::nullopt;
    if (read && *read >= INT_MIN && *read <= INT_MAX) value = static_cast<int>(*read);
    else stopped_ = true;
  }
  void Float(float& value) {
    const std::optional<double> read = Next() ? LeadingDouble(token_) : std::nullopt;
    if (read && std::fabs(*read) <= FLT_MAX) value = static_cast<float>(*read);
    else stopped_ = true;
  }

 private:
  bool Next() { return !stopped_ && ReadToken(file_, token_); }

  std::FILE* file_;
  std::string token_;
  bool stopped_ = false;
};

}  // namespace

bool GprInputFolderExists() { return FindName(kGprInputFolder) == FoundKind::kFolder; }

// The parameter file, which every form reads back, is replaced whole and
// through to the disk: a crash or a full disk leaves the older file, never
// a part of one.
bool SaveGprInputFileSet(const std::string& workingDirectory, const std::string& fileRoot,
                         int firstFileNumber, int lastFileNumber) {
  AtomicOutput output(kGprInputFile, "w");
  if (!output.is_open()) return false;
  output.SyncToDisk();
  std::FILE* file = output.file();
  std::fprintf(file, "%s\n", workingDirectory.c_str());
  std::fprintf(file, "%s\n", fileRoot.c_str());
  std::fprintf(file, "%d\n", firstFileNumber);
  std::fprintf(file, "%d\n", lastFileNumber);
  return FinishWrittenFile(output) == WriteResult::kWritten;
}

// An append is the older file's bytes and the new lines, written anew.
bool AppendGprInputLayout(int profilingDirection, float unitMarker, float profileSeparation,
                          float minAlongProfile, float maxAlongProfile) {
  std::string older;
  const WholeFileRead read = ReadWholeFile(kGprInputFile, older);
  if (read != WholeFileRead::kRead && (read != WholeFileRead::kNotOpened || PathExists(kGprInputFile))) return false;
  AtomicOutput output(kGprInputFile, "w");
  if (!output.is_open()) return false;
  output.SyncToDisk();
  std::FILE* file = output.file();
  std::fwrite(older.data(), 1, older.size(), file);
  std::fprintf(file, "%d\n", profilingDirection);
  std::fprintf(file, "%f\n", static_cast<double>(unitMarker));
  std::fprintf(file, "%f\n", static_cast<double>(profileSeparation));
  std::fprintf(file, "%f\n", static_cast<double>(minAlongProfile));
  std::fprintf(file, "%f\n", static_cast<double>(maxAlongProfile));
  return FinishWrittenFile(output) == WriteResult::kWritten;
}

GprInputReadStatus GetGprInputFile(SurveyParameters& survey) { return ReadGprInputFile(kGprInputFile, survey); }

GprInputReadStatus ReadGprInputFile(const std::string& name, SurveyParameters& survey) {
  std::FILE* file = OpenFile(name, "r");
  if (!file) return GprInputReadStatus::kUnableToOpen;
  std::string token;
  if (ReadToken(file, token)) survey.workingDirectory = token;
  if (ReadToken(file, token)) survey.fileRoot = token;
  NumberTokens numbers(file);
  numbers.Int(survey.firstFileNumber);
  numbers.Int(survey.lastFileNumber);
  if (survey.xyzSectionWritten != 1) {
    std::fclose(file);
    return GprInputReadStatus::kFileSetOnly;
  }
  numbers.Int(survey.profilingDirection);
  for (float* real : {&survey.unitMarker, &survey.profileSeparation, &survey.minAlongProfile, &survey.maxAlongProfile}) {
    numbers.Float(*real);
  }
  std::fclose(file);
  return GprInputReadStatus::kComplete;
}

const char* Message(GprInputReadStatus status) {
  static constexpr const char* kMessages[] = {
      "Assignments from input file complete. Note that if the input file used was saved from a "
      "previous run of the Delvan, it was assumed that it contained both Align Profiles and Make "
      "XYZ parameters.If this is not the case run the XYZ program.",
      "unable to open INPUT file.",
      "The input file contained only Align Parameters parameters, not those for the Make XYZ "
      "program. These assignments are complete.",
  };
  static_assert(std::size(kMessages) == static_cast<size_t>(GprInputReadStatus::kCount), "one message per outcome");
  return kMessages[static_cast<size_t>(status)];
}

}  // namespace karvel
