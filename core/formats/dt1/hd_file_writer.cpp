/*
 * Turns survey values into the text of an HD file. SaveSsHdFile formats each line with a bare LF
 * and passes it to Write, which adds the CR, so text given to Write must not hold CR LF pairs
 * already; OneLine and HistoryText see to that for the headings and the history. HeaderValuesOf
 * feeds values that were read from a file back into the same writer. The output goes to an
 * AtomicOutput and reaches its final name only through Commit.
 */
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "core/formats/dt1/hd_text.h"
#include "core/formats/dt1/hd_file.h"
#include "core/formats/text/string_printf.h"
#include "platform/atomic_output.h"

namespace karvel {
namespace {

constexpr const char* kMessages[] = {
    "SaveSsHdFile(): No errors.",
    "SaveSsHdFile() ERROR: NULL pointer passed for output HD filename.",
    "SaveSsHdFile() ERROR: Unable to open output HD file.",
    "SaveSsHdFile() ERROR: Short count from fwrite().",
};
static_assert(std::size(kMessages) == kSaveSsHdNotWritten + 1, "one message per outcome");

// Usual values take 8 characters after a start of 18, so the first line is finished after seven of
// them, at 18 + 56 = 74.
constexpr size_t kGainLineFlush = 70;

// Blanks, as InitSsHdInfo leaves them, count as given.
bool Given(const char* text) { return text && *text; }

// The first `max_chars` characters of a line text, cut at its first LF and
// at its first CR.
std::string OneLine(const char* text, size_t max_chars) {
  // strnlen looks at no more than max_chars characters, and a find without a hit gives npos, which
  // keeps the whole line.
  std::string line(text, strnlen(text, max_chars));
  line = line.substr(0, line.find('\n'));
  return line.substr(0, line.find('\r'));
}

// The history with every CR LF pair turned into a blank and a line end.
std::string HistoryText(const char* text) {
  std::string history(text);
  // Without this step Write would put out CR CR LF. The bound is i + 1 < size rather than size -
  // 1, which would wrap for an empty history.
  for (size_t i = 0; i + 1 < history.size(); ++i) {
    if (history[i] == '\r' && history[i + 1] == '\n') history[i] = ' ';
  }
  return history;
}

// Writes text with every line end as CR LF.
void Write(std::FILE* file, std::string_view text) {
  for (char c : text) {
    // SaveSsHdFile opens the file in binary mode, so the C library adds no CR of its own.
    if (c == '\n') std::fputc('\r', file);
    std::fputc(c, file);
  }
}

}  // namespace

SurveyHeaderValues HeaderValuesOf(const SsHdInfo& info) {
  SurveyHeaderValues values;
  // The day goes into date1, since SaveSsHdFile prints date1 first and the reader takes the first
  // number as the day.
  values.date1 = info.day;
  values.date2 = info.month;
  values.date3 = info.year;
  values.num_traces = info.num_traces;
  values.num_samples = info.num_samples;
  values.time_zero_sample = info.time_zero_sample;
  values.total_time_ns = info.total_time_ns;
  values.start_pos = info.start_pos;
  values.final_pos = info.final_pos;
  values.step_size = info.step_size;
  values.pos_units = info.pos_units;
  values.ant_freq = info.ant_freq;
  values.ant_sep = info.ant_sep;
  values.pulser_voltage = info.pulser_voltage;
  values.num_stacks = info.num_stacks;
  values.survey_mode = info.survey_mode;
  // Stays valid only while proc_hist is neither changed nor destroyed.
  values.proc_hist = info.proc_hist.c_str();
  values.job_number = info.job_number;
  values.title1 = info.title1;
  values.title2 = info.title2;
  return values;
}

SaveSsHdFileStatus SaveSsHdFile(const SurveyHeaderValues& v, const char* out_path) {
  if (!out_path) return kSaveSsHdNoName;
  // Written under a temporary name and renamed into place when complete: a
  // data file's info file is never left cut short, and a failed write
  // leaves an older one untouched.
  AtomicOutput file(out_path, "wb");
  if (!file.is_open()) return kSaveSsHdNotCreated;
  std::FILE* out = file.file();

  // The reader knows these lines by their place in front of the date, so their order matters.
  if (Given(v.job_number)) Write(out, OneLine(v.job_number, 10) + "\n");
  if (Given(v.title1)) Write(out, OneLine(v.title1, 70) + "\n");
  if (Given(v.title2)) Write(out, OneLine(v.title2, 70) + "\n");
  Write(out, StringPrintf("%02d/%02d/%02d  (MM/DD/YY)\n", v.date1, v.date2, v.date3));
  Write(out, StringPrintf("NUMBER OF TRACES     = %ld\n", v.num_traces));
  Write(out, StringPrintf("NUMBER OF PTS/TRC    = %ld\n", v.num_samples));
  Write(out, StringPrintf("TIMEZERO AT POINT    = %ld\n", v.time_zero_sample));
  Write(out, StringPrintf("TOTAL TIME WINDOW    = %d ns\n", v.total_time_ns));
  Write(out, StringPrintf("STARTING POSITION    = %f\n", v.start_pos));
  Write(out, StringPrintf("FINAL POSITION       = %f\n", v.final_pos));
  Write(out, StringPrintf("STEP SIZE USED       = %f\n", v.step_size));
  Write(out, StringPrintf("POSITION UNITS       = %s\n", Given(v.pos_units) ? v.pos_units : "unknown"));
  Write(out, StringPrintf("NOMINAL FREQUENCY    = %f  MHz\n", v.ant_freq));
  Write(out, StringPrintf("ANTENNA SEPARATION   = %f\n", v.ant_sep));
  Write(out, StringPrintf("PULSER VOLTAGE (V)   = %f\n", v.pulser_voltage));
  Write(out, StringPrintf("NUMBER OF STACKS     = %d\n", v.num_stacks));
  Write(out, StringPrintf("SURVEY MODE          = %s\n", Given(v.survey_mode) ? v.survey_mode : "unknown"));

  // Being after the survey mode line, the lines from here on come back from GetSsHdFile as
  // history, and saving that record again writes them from proc_hist.
  if (Given(v.source_file)) Write(out, StringPrintf("SOURCE DATA FILE     = %s\n", v.source_file));
  if (v.traces_per_sec > 0) Write(out, StringPrintf("TRACES PER SECOND    = %f\n", v.traces_per_sec));
  if (v.meters_per_mark > 0) Write(out, StringPrintf("METERS PER MARK      = %f\n", v.meters_per_mark));
  if (v.gain_values && v.num_gain_pts > 0) {
    Write(out, StringPrintf("NUMBER OF GAIN PTS   = %d\n", v.num_gain_pts));
    for (const std::string& line : GainLines(v.num_gain_pts, v.gain_values, kGainLineFlush)) Write(out, line + "\n");
  }
  if (Given(v.proc_hist)) Write(out, HistoryText(v.proc_hist) + "\n");
  return file.Commit() ? kSaveSsHdWritten : kSaveSsHdNotWritten;
}

const char* SaveSsHdFileMessage(int status) {
  if (status < 0 || status >= static_cast<int>(std::size(kMessages))) return "SaveSsHdFile() ERROR: Unknown status.";
  return kMessages[status];
}

}  // namespace karvel
