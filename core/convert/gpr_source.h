// A radar data file as the converter reads it: where its traces lie, how
// their samples are encoded, and the survey figures the converted file
// carries over. Recognised by content, in the order DZT (every generation),
// DT1 with the HD file beside it, SEG-Y.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/convert/convert_result.h"
#include "core/convert/sample_format.h"
#include "core/formats/dzt/dzt_header.h"

namespace karvel {

// Figures of the output header taken from the input. position_ns is the DZT
// header's rhf_position_ns, read as the time of the unit's time zero after
// the first sample: a DT1's "TIMEZERO AT POINT" (a sample) in ns, and minus a
// SEG-Y's recording delay (time zero lies that long before the first sample).
struct SurveyFigures {
  float range_ns = 0, position_ns = 0, scans_per_sec = 0, scans_per_m = 0, m_per_mark = 0;
  float dielectric = 0, top_m = 0, depth_m = 0;
  uint32_t created = 0;  // PackedDateTime; 0 when the input has no date
  std::string antenna;
};

struct GprSource {
  std::string kind;  // "DZT", "DT1" or "SEG-Y", for reports
  std::string description;  // kind and sample encoding, e.g. "DZT, 32-bit signed"
  long long data_start = 0;        // byte of the first trace
  int channels = 1;                // traces per position, stored one after another
  int samples = 0;                 // per trace
  long long traces = 0;            // positions (scans per channel)
  int trace_header_bytes = 0;      // in front of every trace
  SampleFormat format;
  // DZT: samples 0 and 1 belong to the unit (a trace counter or header word,
  // and the mark word in sample 1), not to the echo.
  bool unit_words = false;
  // DZT: the bits per sample, for the mark flag in sample 1 of channel 0.
  int flag_bits = 0;
  // Scans listed as marks by a DZX file beside the input, increasing.
  std::vector<int32_t> listed_marks;
  SurveyFigures figures;
  // DZT: the figures of every channel's own header (channel 0's are `figures`).
  std::vector<SurveyFigures> channel_figures;
  // The files beside the input it was read with (DZX marks, .rad, .cor).
  std::vector<std::string> companions;
  // What the reading had to make of the input (a trace count capped at the
  // bytes present); "" when nothing.
  std::string note;

  long long TraceBytes() const { return trace_header_bytes + static_cast<long long>(samples) * format.bytes; }
  long long GroupBytes() const { return channels * TraceBytes(); }
  const SurveyFigures& FiguresOf(int channel) const {
    return channel > 0 && channel < static_cast<int>(channel_figures.size()) ? channel_figures[static_cast<size_t>(channel)]
                                                                              : figures;
  }
};

// Examines `path` (a program file name) and fills `source`. Failures:
// ConvertStatus::kCannotOpen, ConvertStatus::kUnknownFormat, ConvertStatus::kBadLayout (header
// figures that the file's size or the output layout cannot hold),
// ConvertStatus::kBadMarks (a DZX beside a DZT that is not readable XML or lists a
// scan that is not a number).
ConvertResult OpenGprSource(const std::string& path, GprSource& source);

}  // namespace karvel
