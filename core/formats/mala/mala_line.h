// One MALA line: the traces in an RD3 (16-bit signed) or RD7 (32-bit signed)
// file, little-endian, stored one after another without trace headers; the
// figures in the .rad header of the same stem; positions, when recorded, in
// the .cor file of the same stem.
#pragma once

#include <string>
#include <string_view>

#include "core/formats/mala/rad_header.h"

namespace karvel {

struct MalaLine {
  std::string data_path, rad_path;
  std::string cor_path;  // "" when there is none
  RadHeader rad;
  int sample_bytes = 2;  // 2 (RD3) or 4 (RD7)
  long long traces = 0;  // the traces read: those the header declares, capped at the bytes present
  std::string note;      // why `traces` differs from the header's LAST TRACE; "" when it does not

  long long TraceBytes() const { return static_cast<long long>(rad.samples) * sample_bytes; }
  // TIMEWINDOW, or the samples over the sampling frequency without it; 0 when neither is given.
  double TimeWindowNs() const;
};

enum class MalaStatus {
  kOpened = 0,
  kNoRad = 1,       // no .rad beside the data file
  kBadRad = 2,      // the .rad cannot be read, lacks SAMPLES, or holds a bad number
  kCannotRead = 3,  // the data file cannot be opened or sized, or is no .rd3/.rd7
  kTooShort = 4,    // the header declares traces beyond the data by more than one trace
  kNoTraces = 5,    // the data file holds no whole trace
};

struct MalaOpen {
  MalaStatus status = MalaStatus::kOpened;
  std::string message;  // names the file and the fault; "" when opened

  bool ok() const { return status == MalaStatus::kOpened; }
};

// The bytes of one sample by the data file's extension: 2 for .rd3, 4 for
// .rd7 (any case), 0 for any other name.
int MalaSampleBytes(std::string_view path);

// Reads the .rad beside `path` (an RD3 or RD7 file) and checks its figures
// against the data file's size. A LAST TRACE beyond the bytes present by
// less than one trace (a recording cut short) is capped, and `note` says so;
// beyond by more, the header does not describe the file and is refused.
MalaOpen OpenMalaLine(const std::string& path, MalaLine& line);

}  // namespace karvel
