// The .rad header of a MALA line: "KEY:value" lines beside the RD3 (16-bit)
// or RD7 (32-bit) file that holds the traces.
#pragma once

#include <string>
#include <string_view>

namespace karvel {

struct RadHeader {
  int samples = 0;                  // SAMPLES, per trace
  double frequency_mhz = 0;         // FREQUENCY: the sampling frequency
  double time_window_ns = 0;        // TIMEWINDOW
  long long last_trace = -1;        // LAST TRACE: traces recorded; -1 when not given
  double distance_interval = 0;     // DISTANCE INTERVAL, m between traces
  double antenna_separation = 0;    // ANTENNA SEPARATION, m
  int stacks = 0;                   // STACKS
  std::string antennas;             // ANTENNAS, the antenna's name
};

enum class RadStatus {
  kRead = 0,
  kNoSamples = 1,   // no SAMPLES line
  kBadNumber = 2,   // a key the reader uses holds no number, or one out of range
};

struct RadParse {
  RadStatus status = RadStatus::kRead;
  std::string message;  // what is wrong, with the line number; "" when read
};

// Reads the keys above from the header's text (keys in any case, blanks
// around keys and values ignored; other keys and lines without ":" are
// left alone). An empty value counts as not given.
RadParse ParseRadHeader(std::string_view text, RadHeader& header);

}  // namespace karvel
