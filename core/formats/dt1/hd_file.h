// Sensors & Software HD info files: the survey values that go with a DT1
// data file, kept in an SsHdInfo record.
//
// An HD file is text: optional job and title lines, a date line, one
// "KEYWORD = value" line per value (keywords in hd_text.h) ending with the
// "SURVEY MODE" line, then a free-text processing history. Lines end in
// CR LF; a CR before an LF is dropped when reading.
//
// GetSsHdFile and SaveSsHdFile return named outcomes; the message functions
// give each outcome's fixed text.
#pragma once

#include <cstdint>
#include <string>

#include "core/formats/survey_header_values.h"

namespace karvel {

struct SsHdInfo {
  char job_number[16] = {};  // at most 9 characters when read
  char title1[80] = {};      // at most 69 characters when read
  char title2[80] = {};      // at most 69 characters when read
  // The integer values are 32 bits wide, so trace counts above 32767, which
  // real surveys reach, are kept as they are.
  int32_t num_traces = 0;        // "NUMBER OF TRACES"
  int32_t num_samples = 0;       // "NUMBER OF PTS/TRC"
  int32_t time_zero_sample = 0;  // "TIMEZERO AT POINT"
  int32_t num_stacks = 0;        // "NUMBER OF STACKS"
  int32_t total_time_ns = 0;     // "TOTAL TIME WINDOW", whole ns
  float start_pos = 0;           // "STARTING POSITION"
  float final_pos = 0;           // "FINAL POSITION"
  float step_size = 0;           // "STEP SIZE USED"
  float ant_freq = 0;            // "NOMINAL FREQUENCY", MHz
  float ant_sep = 0;             // "ANTENNA SEPARATION"
  float pulser_voltage = 0;      // "PULSER VOLTAGE (V)"
  char pos_units[8] = {};        // "POSITION UNITS", at most 7 characters
  char survey_mode[32] = {};     // "SURVEY MODE", at most 31 characters
  int32_t year = 0;              // third number of the date line
  int32_t month = 0;             // second number of the date line
  int32_t day = 0;               // first number of the date line
  // Every line after the "SURVEY MODE" line with its line end; empty when
  // there is none.
  std::string proc_hist;
};

// Fills every text field with blanks (keeping its terminating zero), sets
// every number to 0 and empties proc_hist. Run it before GetSsHdFile, which
// leaves the fields that the file does not mention as they were.
void InitSsHdInfo(SsHdInfo* info);

// Outcomes of GetSsHdFile; the numbers are the rows of its message table.
enum GetSsHdFileStatus : int {
  kGetSsHdRead = 0,
  kGetSsHdNullArgument = 1,
  kGetSsHdNotOpened = 2,         // the reason is also written to the standard output
  kGetSsHdUnexpectedEof = 3,     // (a row of the table no reading gives)
  kGetSsHdNoHistoryStorage = 4,
  kGetSsHdNotRecognised = 5,     // no keyword line found
};

// Reads the HD file `path` into `info`. After kGetSsHdNoHistoryStorage or
// kGetSsHdNotRecognised the fields read so far stay in `info`. A value
// above the 32-bit range is not stored. proc_hist is left unchanged when the
// file has no "SURVEY MODE" line or nothing after it.
GetSsHdFileStatus GetSsHdFile(SsHdInfo* info, const char* path);
const char* GetSsHdFileMessage(int status);

// The values of `info` to write again: its date as day, month, year, and
// no source file, trace rate, mark spacing or gain points. The texts point
// into `info`.
SurveyHeaderValues HeaderValuesOf(const SsHdInfo& info);

// Writes the HD file `out_path` (not null) from `values`. The processing history is written with
// each CR LF pair turned into a blank and a line end (the caller's text is
// not changed). The file is written under a temporary name and renamed
// into place when complete. The numbers of its outcomes are the rows of its
// message table.
enum SaveSsHdFileStatus : int {
  kSaveSsHdWritten = 0,
  kSaveSsHdNoName = 1,  // out_path null
  kSaveSsHdNotCreated = 2,
  // A write failed (a full disk): no file is left and an older one is
  // untouched.
  kSaveSsHdNotWritten = 3,
};
SaveSsHdFileStatus SaveSsHdFile(const SurveyHeaderValues& values, const char* out_path);
const char* SaveSsHdFileMessage(int status);

}  // namespace karvel
