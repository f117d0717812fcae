// Survey values read back from a SEG-Y text header whose cards carry the
// S&S HD keywords, as BuildSegyReelHdr writes them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/formats/dzt/dzt_header.h"

namespace karvel {

struct SegySsInfo {
  int32_t total_traces = 0;        // "NUMBER OF TRACES"
  int32_t in_samps_per_trace = 0;  // "NUMBER OF PTS/TRC"
  double in_time_window = 0;       // "TOTAL TIME WINDOW"
  int32_t timezero_sample = 0;     // "TIMEZERO AT POINT"
  double traces_per_sec = 0;       // "TRACES PER SECOND"
  int32_t number_of_stacks = 0;    // "NUMBER OF STACKS"
  int32_t nominal_frequency = 0;   // "NOMINAL FREQUENCY", whole MHz
  double pulser_voltage = 0;       // "PULSER VOLTAGE (V)"
  double antenna_separation = 0;   // "ANTENNA SEPARATION"
  double meters_per_mark = 0;      // "METERS PER MARK"
  double starting_position = 0;    // "STARTING POSITION"
  double final_position = 0;       // "FINAL POSITION"
  double position_step_size = 0;   // "STEP SIZE USED"
  char position_units[16] = {};    // "POSITION UNITS", at most 15 characters
  PackedDateTime time_date_created;  // date from the date card; time bits kept
  int32_t num_gain_pts = 0;          // "NUMBER OF GAIN PTS"
  std::vector<double> gain_values;   // "GAIN POINTS"
  int32_t proc_hist_size = 0;        // bytes of proc_hist with a terminating zero
  std::string proc_hist;             // cards after the "SURVEY MODE" card, one line each
  char survey_mode[32] = {};         // "SURVEY MODE", at most 31 characters
  char job_number[16] = {};          // first card, at most 9 characters
  char title1[80] = {};              // second card, at most 69 characters
  char title2[80] = {};              // third card, at most 69 characters
};

// Parses the 3200-byte text header at the start of `reel_hdr` into `info`,
// changing only what the cards supply (a shorter buffer changes nothing).
// Job number and titles are taken trimmed. A date card's year may have two
// digits (below 70: 2000s, else 1900s) or four.
void ExtractSsInfoFromSegy(SegySsInfo* info, std::span<const uint8_t> reel_hdr);

}  // namespace karvel
