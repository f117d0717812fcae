// The survey values an S&S HD info file or a SEG-Y text header is written
// from, as one record: the writers take it whole, and the readers' records
// turn into it (see dt1/hd_file.h and segy/segy_ss_info.h).
#pragma once

namespace karvel {

struct SurveyHeaderValues {
  // The date numbers are written in this order; callers give day, month, year.
  int date1 = 0;
  int date2 = 0;
  int date3 = 0;
  long num_traces = 0;
  long num_samples = 0;
  long time_zero_sample = 0;
  int total_time_ns = 0;
  double start_pos = 0;
  double final_pos = 0;
  double step_size = 0;
  const char* pos_units = nullptr;  // texts may be null or empty
  double ant_freq = 0;
  double ant_sep = 0;
  double pulser_voltage = 0;
  int num_stacks = 0;
  const char* survey_mode = nullptr;
  const char* proc_hist = nullptr;
  const char* source_file = nullptr;
  const char* job_number = nullptr;
  const char* title1 = nullptr;
  const char* title2 = nullptr;
  double traces_per_sec = 0;   // written when above 0
  double meters_per_mark = 0;  // written when above 0
  int num_gain_pts = 0;
  const double* gain_values = nullptr;  // may be null
};

}  // namespace karvel
