// Writers of small radar data files for tests: GSSI DZT, S&S DT1 with its HD
// info file, and SEG-Y, each with chosen sizes, channels, sample widths,
// byte order and header fields. They lay the bytes out on their own (they do
// not use the formats library), so a fixture is an independent description
// of the file that the code under test must read back.
//
// Each format has a plain description struct with sensible defaults, a
// builder returning the file's bytes (so a test can still break any byte),
// and a writer that creates the file with its parent folders.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace karvel::test {

using Bytes = std::vector<uint8_t>;

// Little-endian field helpers for editing fixture bytes (the vector grows
// when the field lies beyond its end).
void PutU16LE(Bytes& bytes, size_t offset, uint16_t value);
void PutU32LE(Bytes& bytes, size_t offset, uint32_t value);
void PutF32LE(Bytes& bytes, size_t offset, float value);
uint16_t GetU16LE(const Bytes& bytes, size_t offset);
uint32_t GetU32LE(const Bytes& bytes, size_t offset);
float GetF32LE(const Bytes& bytes, size_t offset);
// Big-endian counterparts, for SEG-Y files written the standard way.
void PutU16BE(Bytes& bytes, size_t offset, uint16_t value);
void PutU32BE(Bytes& bytes, size_t offset, uint32_t value);

// The 16-bit wrapping sum of the 512 little-endian words of the 1024 bytes
// from `offset` (bytes past the end count as zero), with the checksum field
// at offset + 126 counted as 0.
uint16_t DztChecksumAt(const Bytes& bytes, size_t offset);

// Writes `bytes` (or `text`) to `path`, creating parent folders.
void WriteBytes(const std::filesystem::path& path, const Bytes& bytes);

// ---------------------------------------------------------------- DZT ----
struct DztFixture {
  int channels = 1;          // rh_nchan, one header per channel
  int samples = 512;         // rh_nsamp
  int bits = 16;             // rh_bits: 8, 16 or 32
  int header_bytes = 1024;   // bytes each header takes in the file: 1024 or 512
  int scans = 10;            // scans per channel
  float scans_per_sec = 64.0f, scans_per_m = 0.0f, m_per_mark = 0.0f;
  float position_ns = 0.0f, range_ns = 50.0f;
  float dielectric = 8.0f, top_m = 0.0f, depth_m = 0.0f;
  uint32_t created = 0, modified = 0;  // packed date-times
  std::string antenna = "3000", file_name = "FILE001";
  std::vector<float> gain_points = {0.0f, 10.0f};  // the range-gain block
  std::string comment;       // comment text; none when empty
  std::string proc_hist;     // processing history; none when empty
  // Sample value of (scan, channel, sample), cut to `bits`. The default is
  // the zero level plus a small pattern that never repeats within a scan.
  std::function<uint32_t(int scan, int channel, int sample)> sample;
  // Changes a channel's 1024-byte header after it is laid out and before the
  // checksum is stored (set fix_checksum false to keep a wrong one).
  std::function<void(int channel, Bytes& header)> edit_header;
  bool fix_checksum = true;
};

// The 1024-byte header of `channel` as the fixture lays it out (before
// edit_header and without checksum).
Bytes DztHeaderBytes(const DztFixture& fixture, int channel);
// The whole file. Checksums cover the 1024 bytes from each header's start in
// the file (so with 512-byte headers they include what follows).
Bytes DztFileBytes(const DztFixture& fixture);
void WriteDztFixture(const std::filesystem::path& path, const DztFixture& fixture);
// Byte offset of the scan of (scan, channel) in the file.
size_t DztScanOffset(const DztFixture& fixture, int scan, int channel);
// Default sample pattern of DztFixture.
uint32_t DefaultDztSample(int bits, int scan, int channel, int sample);
// The fixture as a SIR-3000/4000 writes it: header tag 0x07FF, rh_data
// `blocks` (the scans begin at blocks * 1024, after an extended header).
Bytes CurrentUnitDzt(DztFixture fixture, int blocks);

// ---------------------------------------------------------------- DT1 ----
struct Dt1Fixture {
  int samples = 256;  // samples per trace (16-bit signed)
  int traces = 10;
  // Sample value of (trace, sample); default: a small pattern.
  std::function<int16_t(int trace, int sample)> sample;
  // Changes a trace's 128-byte header after the trace numbers (floats 0 and
  // 6, counted from 1) are stored.
  std::function<void(int trace, Bytes& trace_header)> edit_trace_header;
};

Bytes Dt1FileBytes(const Dt1Fixture& fixture);
void WriteDt1Fixture(const std::filesystem::path& path, const Dt1Fixture& fixture);
int16_t DefaultDt1Sample(int trace, int sample);

// An HD info file: optional job and title lines, a date line, the keyword
// lines in the usual order with the usual spacing, and history lines.
struct HdFixture {
  std::string job_number = "JOB1";
  std::string title1 = "Test line";
  std::string title2;                 // no line when empty
  std::string date = "15/07/2010";    // the date line's numbers; no line when empty
  long num_traces = 10, num_samples = 256, time_zero = 20;
  int total_time_ns = 50;
  double start_pos = 0.0, final_pos = 4.5, step_size = 0.5;
  std::string pos_units = "meters";
  double ant_freq = 100.0, ant_sep = 1.0, pulser_voltage = 400.0;
  int num_stacks = 16;
  std::string survey_mode = "Reflection";
  std::vector<std::string> history;  // lines after the SURVEY MODE line
  std::string line_end = "\r\n";
};

std::string HdFileText(const HdFixture& fixture);
// Writes lines joined (and ended) by `line_end`.
void WriteTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines,
                    const std::string& line_end = "\r\n");

// -------------------------------------------------------------- SEG-Y ----
struct SegyFixture {
  int format = 3;            // data sample format code written at 3224
  int samples = 512;         // samples per trace (3220)
  int interval = 100;        // sample interval (3216), picoseconds here
  int traces = 10;
  bool big_endian = false;   // byte order of the binary header, trace headers and samples
  std::string text_header;   // laid into the 3200 bytes as given, blank-padded
  // Sample value of (trace, sample), converted to the format's element type.
  std::function<double(int trace, int sample)> sample;
  // Changes the 3600-byte reel header after it is laid out.
  std::function<void(Bytes& reel)> edit_reel;
};

// Bytes per sample of a SEG-Y format code: 2 for format 3, else 4.
int SegySampleBytes(int format);
Bytes SegyFileBytes(const SegyFixture& fixture);
void WriteSegyFixture(const std::filesystem::path& path, const SegyFixture& fixture);
double DefaultSegySample(int trace, int sample);

// A text header of forty 80-column cards, card k starting "Ckk " and then
// the k-th line (cut to 76 characters); missing lines leave the card blank.
std::string SegyCards(const std::vector<std::string>& lines);

}  // namespace karvel::test
