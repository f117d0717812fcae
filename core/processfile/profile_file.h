// One radar data file read as a Profile for processing and previews, and a
// processed profile written back as a one-channel DZT file.
//
// Outcomes in core/processfile: both return "" on success or why they
// failed, naming the file and the figure at fault; a failed write leaves no
// file (and an older file of the name as it was).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/convert/sample_format.h"
#include "core/formats/dzt/dzt_header.h"
#include "core/processing/processing_chain.h"

namespace karvel {

struct ProfileFile {
  std::string kind;  // "DZT", "DT1" or "SEG-Y"
  Profile profile;   // channel 0; a DZT's unit words (samples 0 and 1) as its sample 2
  SampleFormat format;
  int channels = 1;
  bool dzt_header_first = false;  // a DZT whose scans need no more than its first 1024-byte header before them
  DztHeader header;               // a DZT's first 1024 bytes
  // A DZT's unit words, samples 0 and 1 of every trace, as read.
  std::vector<uint8_t> unit_words;
};

// Reads channel 0 of `path` (a program file name: DZT of any generation,
// DT1 with its HD file, SEG-Y). Traces are spaced by the file's scans per
// metre when it gives them; a DZT's time zero is its header's position.
std::string ReadProfileFile(const std::string& path, ProfileFile& file);

// Whether WriteProcessedDzt can write a file read from `file`: "" or why not.
std::string CheckWritable(const ProfileFile& file, int bits);

// Writes `processed` (the profile of `file` after a chain) to `path` as a
// one-channel DZT file: `file`'s header with the scans right after it,
// `bits` bits a sample (0: the input's) in the input's encoding (32-bit
// samples of a 16-bit input unsigned around 2^31), `history` appended to
// the processing history (cut to the room the header leaves) and, when
// `timeZeroFirst`, time zero at the first sample. Amplitudes are written as
// they are, rounded; those outside the samples' range are clipped and
// counted in `clipped`.
std::string WriteProcessedDzt(const std::string& path, const ProfileFile& file, const Profile& processed,
                              const std::string& history, int bits, bool timeZeroFirst, int64_t& clipped);

}  // namespace karvel
