/*
 * Reads an HD file into memory and then walks over its lines twice. The first walk looks for a
 * line with a slash near the top, which fixes where the date, job and titles are; the second
 * splits each line at its equals sign and hands it to ApplyKeyword, which converts and stores the
 * value. Whatever follows the last survey mode line becomes the history. The text fields are
 * emptied only once the file is open, while numbers that get no acceptable value keep what the
 * caller put there, so InitSsHdInfo has to run first.
 */
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "core/formats/file_stream.h"
#include "core/formats/dt1/hd_text.h"
#include "core/formats/text/leading_number.h"
#include "core/formats/text/line_reader.h"
#include "core/formats/dt1/hd_file.h"
#include "core/formats/text/text_field.h"
#include "core/formats/text/trim_str.h"
#include "platform/files.h"

namespace karvel {
namespace {

constexpr const char* kMessages[] = {
    "GetSsHdFile(): No errors.",
    "GetSsHdFile() ERROR: NULL pointer in parameter list.",
    "GetSsHdFile() ERROR: Unable to open input file.",
    "GetSsHdFile() ERROR: Unexpected EOF.",
    "GetSsHdFile() ERROR: Unable to allocate storage for proc_hist.",
    "GetSsHdFile() ERROR: This file not recognized as a S&S HD file.",
};
static_assert(std::size(kMessages) == kGetSsHdNotRecognised + 1, "one message per outcome");

constexpr size_t kDateSearchLines = 10;
constexpr size_t kJobChars = 9;
constexpr size_t kTitleChars = 69;

template <size_t N>
void Blank(char (&field)[N]) {
  // The last element is left out of the fill for the terminating zero.
  std::fill(field, field + N - 1, ' ');
  field[N - 1] = '\0';
}

template <size_t N>
void Empty(char (&field)[N]) {
  field[0] = '\0';
}

// An integer value stored only when it lies in [minimum, 2^31).
void StoreInteger(int32_t& field, const std::string& text, long long minimum) {
  // Text without a number counts as 0, so with a minimum of 1 it leaves the field alone, while
  // with a minimum of 0 it stores 0.
  const long long value = LeadingInteger(text).value_or(0);
  if (value >= minimum && value <= std::numeric_limits<int32_t>::max()) field = static_cast<int32_t>(value);
}

float ToFloat(double value) {
  // Converting a double beyond the float range is undefined in C++, so 1e39 becomes the largest
  // float, about 3.4e38, instead.
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(value > kMax ? kMax : value < -kMax ? -kMax : value);
}

double RealValue(const std::string& text) { return LeadingDouble(text).value_or(0.0); }

// Stores the trimmed line in `field` when something is left of it.
template <size_t N>
void TakeLine(char (&field)[N], const std::string& line, size_t max_chars) {
  const std::string trimmed = TrimStr(line);
  if (!trimmed.empty()) SetTextField(field, trimmed, max_chars);
}

int32_t DateNumber(const std::string& text) {
  const long long value = LeadingInteger(text).value_or(0);
  // Unlike in StoreInteger, a value outside 32 bits is stored here as the nearest limit.
  return static_cast<int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Day, month and year from the line's first and second "/": the day from
// the (at most) two characters in front of the first.
void ReadDate(SsHdInfo& info, const std::string& line) {
  // The caller passes only a line with a slash; without one, the substr below would throw. For
  // "12/05/98" the slash is at 2, so the day is characters 0 and 1; for "5/05/98" day_start is 0
  // and the day is "5".
  const size_t first = line.find('/');
  const size_t day_start = first >= 2 ? first - 2 : 0;
  info.day = DateNumber(line.substr(day_start, first - day_start));
  const size_t second = line.find('/', first + 1);
  // With a single slash the month and year keep their earlier values.
  if (second == std::string::npos) return;
  info.month = DateNumber(line.substr(first + 1, second - first - 1));
  info.year = DateNumber(line.substr(second + 1));
}

// Applies one keyword line; false when it names no keyword.
bool ApplyKeyword(SsHdInfo& info, const KeywordLine& line) {
  // The result says whether the keyword was known, not whether its value was stored: a trace count
  // of 0 is dropped and still returns true.
  switch (MatchHdKeyword(line.key)) {
    case kHdNumTraces: StoreInteger(info.num_traces, line.value, 1); break;
    case kHdNumSamples: StoreInteger(info.num_samples, line.value, 1); break;
    case kHdNumStacks: StoreInteger(info.num_stacks, line.value, 1); break;
    case kHdTotalTime: StoreInteger(info.total_time_ns, line.value, 1); break;
    case kHdTimeZero: StoreInteger(info.time_zero_sample, line.value, 0); break;
    case kHdStartPos: info.start_pos = ToFloat(RealValue(line.value)); break;
    case kHdFinalPos: info.final_pos = ToFloat(RealValue(line.value)); break;
    case kHdStepSize: info.step_size = ToFloat(RealValue(line.value)); break;
    case kHdAntFreq:
      // Zero, negative and unreadable values leave the field as it was, unlike the positions
      // above, which take 0 for text without a number.
      if (RealValue(line.value) > 0) info.ant_freq = ToFloat(RealValue(line.value));
      break;
    case kHdAntSep:
      if (RealValue(line.value) > 0) info.ant_sep = ToFloat(RealValue(line.value));
      break;
    case kHdPulserVoltage:
      if (RealValue(line.value) > 0) info.pulser_voltage = ToFloat(RealValue(line.value));
      break;
    case kHdPosUnits: SetTextField(info.pos_units, line.value); break;
    case kHdSurveyMode: SetTextField(info.survey_mode, line.value); break;
    default: return false;
  }
  return true;
}

void ReportOpenFailure(const char* path) {
  std::printf("\nERROR: Unable to open input file %s\n", path);
  switch (ExplainOpenFailure(path)) {
    case OpenFailure::kNotFound: std::printf("File or path name not found.\n"); break;
    case OpenFailure::kAccessDenied: std::printf("Read Access denied.\n"); break;
    case OpenFailure::kOther: std::printf("Unknown access error.\n"); break;
  }
}

}  // namespace

void InitSsHdInfo(SsHdInfo* info) {
  if (!info) return;
  *info = SsHdInfo{};
  Blank(info->job_number);
  Blank(info->title1);
  Blank(info->title2);
  Blank(info->pos_units);
  Blank(info->survey_mode);
}

GetSsHdFileStatus GetSsHdFile(SsHdInfo* info, const char* path) {
  if (!info || !path) return kGetSsHdNullArgument;
  UniqueFile file = OpenUniqueFile(path, "rb");
  if (!file) {
    ReportOpenFailure(path);
    return kGetSsHdNotOpened;
  }
  // Every line (piece of at most 79 characters) of the file, line ends kept.
  std::vector<std::string> lines;
  LineReader reader(file.get());
  // A line longer than a piece takes several entries, so the indexes below count pieces.
  for (std::string piece; reader.Next(piece);) lines.push_back(piece);

  Empty(info->job_number);
  Empty(info->title1);
  Empty(info->title2);
  Empty(info->pos_units);
  Empty(info->survey_mode);

  // kDateSearchLines itself stands for no line found, as the search stops at index 9.
  size_t date_line = kDateSearchLines;
  for (size_t i = 0; i < std::min(kDateSearchLines, lines.size()); ++i) {
    if (lines[i].find('/') != std::string::npos) {
      date_line = i;
      break;
    }
  }
  const auto line_at = [&lines](size_t i) { return i < lines.size() ? lines[i] : std::string(); };
  if (date_line == kDateSearchLines) {
    // Lines in front of the keywords are job and titles when they hold no "=".
    const auto take_unless_keyword = [&](auto& field, size_t i, size_t max_chars) {
      if (i < lines.size() && lines[i].find('=') == std::string::npos) TakeLine(field, lines[i], max_chars);
    };
    take_unless_keyword(info->job_number, 0, kJobChars);
    take_unless_keyword(info->title1, 1, kTitleChars);
    take_unless_keyword(info->title2, 2, kTitleChars);
  } else {
    ReadDate(*info, lines[date_line]);
    if (date_line >= 1) TakeLine(info->job_number, line_at(0), kJobChars);
    if (date_line >= 2) TakeLine(info->title1, line_at(1), kTitleChars);
    if (date_line >= 3) TakeLine(info->title2, line_at(2), kTitleChars);
  }

  bool found = false;
  size_t survey_mode_line = 0;  // number (from 1) of the last "SURVEY MODE" line
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::optional<KeywordLine> parts = SplitKeywordLine(lines[i]);
    if (!parts || !ApplyKeyword(*info, *parts)) continue;
    found = true;
    // i + 1 is also the index of the first history line.
    if (MatchHdKeyword(parts->key) == kHdSurveyMode) survey_mode_line = i + 1;
  }
  if (!found) return kGetSsHdNotRecognised;

  if (survey_mode_line == 0 || survey_mode_line >= lines.size()) return kGetSsHdRead;
  try {
    // Built aside and moved in at the end, so that running out of memory here leaves the old
    // proc_hist whole.
    std::string history;
    for (size_t i = survey_mode_line; i < lines.size(); ++i) history += lines[i];
    info->proc_hist = std::move(history);
  } catch (const std::bad_alloc&) {
    return kGetSsHdNoHistoryStorage;
  }
  return kGetSsHdRead;
}

const char* GetSsHdFileMessage(int status) {
  if (status < 0 || status >= static_cast<int>(std::size(kMessages))) return "GetSsHdFile() ERROR: Unknown status.";
  return kMessages[status];
}

}  // namespace karvel
