/*
 * Writes the survey values of a data file as an HD text file, one labelled value per line, and
 * gives a message text for each outcome. Each line is composed with a plain LF and passes through
 * Write, which makes every line end CR LF. Texts that could break the line layout go through
 * OneLine or HistoryText first. The lines collect in an AtomicOutput, and only its Commit at the
 * end turns them into the finished file.
 */
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "core/formats/hd_text.h"
#include "core/formats/ss_hd_file.h"
#include "core/formats/string_printf.h"
#include "platform/atomic_output.h"

namespace karvel {
namespace {

// The row number is the value SaveSsHdFile returns, 0 to 3, so a new outcome needs its row at the
// matching place.
constexpr const char* kMessages[] = {
    "SaveSsHdFile(): No errors.",
    "SaveSsHdFile() ERROR: NULL pointer passed for output HD filename.",
    "SaveSsHdFile() ERROR: Unable to open output HD file.",
    "SaveSsHdFile() ERROR: Short count from fwrite().",
};

constexpr size_t kGainLineFlush = 70;

bool Given(const char* text) { return text && *text; }

// The first `max_chars` characters of a line text, cut at its first LF and
// at its first CR.
std::string OneLine(const char* text, size_t max_chars) {
  // strnlen stops at max_chars, so a longer text is cut without reading further. The LF cut comes
  // first and the CR cut then drops what is left of a CR LF pair: "ab\r\ncd" becomes "ab\r" and
  // then "ab".
  std::string line(text, strnlen(text, max_chars));
  line = line.substr(0, line.find('\n'));
  return line.substr(0, line.find('\r'));
}

// The history with every CR LF pair turned into a blank and a line end.
std::string HistoryText(const char* text) {
  std::string history(text);
  // Write adds a CR before every LF, so a pair left as it is would come out as CR CR LF. "a\r\nb"
  // becomes "a \nb" here and "a \r\nb" in the file. Testing i + 1 against the size keeps an empty
  // history from wrapping below zero.
  for (size_t i = 0; i + 1 < history.size(); ++i) {
    if (history[i] == '\r' && history[i + 1] == '\n') history[i] = ' ';
  }
  return history;
}

// Writes text with every line end as CR LF.
void Write(std::FILE* file, std::string_view text) {
  for (char c : text) {
    if (c == '\n') std::fputc('\r', file);
    std::fputc(c, file);
  }
}

}  // namespace

int SaveSsHdFile(int date1, int date2, int date3, long num_traces, long num_samples, long time_zero_sample,
                 int total_time_ns, double start_pos, double final_pos, double step_size,
                 const char* pos_units, double ant_freq, double ant_sep, double pulser_voltage,
                 int num_stacks, const char* survey_mode, const char* proc_hist, const char* out_path,
                 const char* source_file, const char* job_number, const char* title1, const char* title2,
                 double traces_per_sec, double meters_per_mark, int num_gain_pts, const double* gain_values) {
  // The returned numbers are the rows of kMessages. The binary mode below matters as well: Write
  // already supplies each CR, and a text stream on Windows would add another.
  if (!out_path) return 1;
  // Written under a temporary name and renamed into place when complete: a
  // data file's info file is never left cut short, and a failed write
  // leaves an older one untouched.
  AtomicOutput file(out_path, "wb");
  if (!file.is_open()) return 2;
  std::FILE* out = file.file();

  // The first three lines are left out entirely when their text is null or empty, so the date is
  // not at a fixed line number.
  if (Given(job_number)) Write(out, OneLine(job_number, 10) + "\n");
  if (Given(title1)) Write(out, OneLine(title1, 70) + "\n");
  if (Given(title2)) Write(out, OneLine(title2, 70) + "\n");
  // The numbers are printed in the order given, so the caller passes the month first to match the
  // label. %02d is a minimum width: a four-digit year is written in full.
  Write(out, StringPrintf("%02d/%02d/%02d  (MM/DD/YY)\n", date1, date2, date3));
  Write(out, StringPrintf("NUMBER OF TRACES     = %ld\n", num_traces));
  Write(out, StringPrintf("NUMBER OF PTS/TRC    = %ld\n", num_samples));
  Write(out, StringPrintf("TIMEZERO AT POINT    = %ld\n", time_zero_sample));
  Write(out, StringPrintf("TOTAL TIME WINDOW    = %d ns\n", total_time_ns));
  Write(out, StringPrintf("STARTING POSITION    = %f\n", start_pos));
  Write(out, StringPrintf("FINAL POSITION       = %f\n", final_pos));
  Write(out, StringPrintf("STEP SIZE USED       = %f\n", step_size));
  Write(out, StringPrintf("POSITION UNITS       = %s\n", Given(pos_units) ? pos_units : "unknown"));
  Write(out, StringPrintf("NOMINAL FREQUENCY    = %f  MHz\n", ant_freq));
  Write(out, StringPrintf("ANTENNA SEPARATION   = %f\n", ant_sep));
  Write(out, StringPrintf("PULSER VOLTAGE (V)   = %f\n", pulser_voltage));
  Write(out, StringPrintf("NUMBER OF STACKS     = %d\n", num_stacks));
  Write(out, StringPrintf("SURVEY MODE          = %s\n", Given(survey_mode) ? survey_mode : "unknown"));

  // From here on a line appears only when its value is given. A rate or distance of zero, below
  // zero or NaN fails the comparison and leaves its line out.
  if (Given(source_file)) Write(out, StringPrintf("SOURCE DATA FILE     = %s\n", source_file));
  if (traces_per_sec > 0) Write(out, StringPrintf("TRACES PER SECOND    = %f\n", traces_per_sec));
  if (meters_per_mark > 0) Write(out, StringPrintf("METERS PER MARK      = %f\n", meters_per_mark));
  if (gain_values && num_gain_pts > 0) {
    Write(out, StringPrintf("NUMBER OF GAIN PTS   = %d\n", num_gain_pts));
    for (const std::string& line : GainLines(num_gain_pts, gain_values, kGainLineFlush)) Write(out, line + "\n");
  }
  // The history may span many lines and closes the file. One that already ends in a line end gets
  // an empty line after it.
  if (Given(proc_hist)) Write(out, HistoryText(proc_hist) + "\n");
  // The writes above are not checked one by one; the result of Commit decides between success and
  // status 3.
  return file.Commit() ? 0 : 3;
}

const char* SaveSsHdFileMessage(int status) {
  if (status < 0 || status >= static_cast<int>(std::size(kMessages))) return "SaveSsHdFile() ERROR: Unknown status.";
  return kMessages[status];
}

}  // namespace karvel
