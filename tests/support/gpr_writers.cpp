/*
 * Builds small radar files in memory as byte vectors and writes them to disk. The field helpers at
 * the top store numbers at given offsets, growing the vector as needed, and the DZT, DT1 and SEG-Y
 * builders lay out their headers with them before adding the samples. A fixture's edit hook runs
 * after the default header fields are stored, so its changes win; DZT checksums come after that
 * and cover the edited bytes. The fixture writers hand a builder's result to WriteBytes.
 */
#include "support/gpr_writers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace karvel::test {
namespace {

// Only lengthens, with zero bytes, so a field stored inside the vector leaves its size alone.
void Grow(Bytes& bytes, size_t end) {
  if (bytes.size() < end) bytes.resize(end, 0);
}

// Puts `text` at `offset`, at most `limit` bytes, without a terminator.
void PutText(Bytes& bytes, size_t offset, const std::string& text, size_t limit) {
  // A longer text is cut without notice, which keeps it from running into the field that follows.
  const size_t count = std::min(text.size(), limit);
  Grow(bytes, offset + count);
  std::copy_n(text.begin(), count, bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

std::string Printf(const char* format, auto... values) {
  // Output longer than 511 characters is cut to leave room for the terminator.
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

}  // namespace

void PutU16LE(Bytes& bytes, size_t offset, uint16_t value) {
  Grow(bytes, offset + 2);
  bytes[offset] = static_cast<uint8_t>(value);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void PutU32LE(Bytes& bytes, size_t offset, uint32_t value) {
  Grow(bytes, offset + 4);
  // Low byte first: 0x12345678 is stored as 78 56 34 12.
  for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutF32LE(Bytes& bytes, size_t offset, float value) {
  // Copies the bit pattern rather than converting the value: 1.0f is 0x3F800000 and is stored as
  // 00 00 80 3F.
  PutU32LE(bytes, offset, std::bit_cast<uint32_t>(value));
}

uint16_t GetU16LE(const Bytes& bytes, size_t offset) {
  // Reading does not grow the vector as writing does: at() throws std::out_of_range for a field
  // beyond the end.
  return static_cast<uint16_t>(bytes.at(offset) | (bytes.at(offset + 1) << 8));
}

uint32_t GetU32LE(const Bytes& bytes, size_t offset) {
  uint32_t value = 0;
  // The cast comes before the shift because a byte of 0x80 or more, shifted by 24 as an int, would
  // reach the sign bit.
  for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes.at(offset + i)) << (8 * i);
  return value;
}

float GetF32LE(const Bytes& bytes, size_t offset) {
  return std::bit_cast<float>(GetU32LE(bytes, offset));
}

void PutU16BE(Bytes& bytes, size_t offset, uint16_t value) {
  Grow(bytes, offset + 2);
  bytes[offset] = static_cast<uint8_t>(value >> 8);
  bytes[offset + 1] = static_cast<uint8_t>(value);
}

void PutU32BE(Bytes& bytes, size_t offset, uint32_t value) {
  Grow(bytes, offset + 4);
  // The shifts run 24, 16, 8, 0, so 0x12345678 is stored as 12 34 56 78.
  for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

uint16_t DztChecksumAt(const Bytes& bytes, size_t offset) {
  uint16_t sum = 0;
  for (size_t word = 0; word < 512; ++word) {
    const size_t at = offset + 2 * word;
    // Skipping this word makes the result independent of whatever checksum is already stored
    // there.
    if (at == offset + 126) continue;
    const uint16_t low = at < bytes.size() ? bytes[at] : 0;
    const uint16_t high = at + 1 < bytes.size() ? bytes[at + 1] : 0;
    // The addition is done in int and cut back to 16 bits, so the sum wraps modulo 65536.
    sum = static_cast<uint16_t>(sum + (low | (high << 8)));
  }
  return sum;
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
  // A bare file name has no parent path, so there is no folder to create for it.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// ---------------------------------------------------------------- DZT ----

uint32_t DefaultDztSample(int bits, int scan, int channel, int sample) {
  // The middle of the unsigned range: 128 for 8 bits, 32768 for 16. The 32-bit case is a constant,
  // which also keeps the shift below the width of the type.
  const uint32_t zero = bits >= 32 ? 0x80000000u : (1u << (bits - 1));
  // The remainder is 0 to 96, so values stay within 48 of the middle and fit even 8 bits. With 16
  // bits, scan 1, channel 0, sample 2 gives 137 % 97 = 40, hence 32768 + 40 - 48 = 32760.
  return zero + static_cast<uint32_t>((scan * 131 + channel * 17 + sample * 3) % 97) - 48u;
}

Bytes DztHeaderBytes(const DztFixture& f, int channel) {
  Bytes h(1024, 0);
  // The channel number goes into the high byte of the tag: channel 1 gives 0x01FF.
  PutU16LE(h, 0, static_cast<uint16_t>((channel << 8) | 0xFF));
  PutU16LE(h, 2, 1024);
  PutU16LE(h, 4, static_cast<uint16_t>(f.samples));
  PutU16LE(h, 6, static_cast<uint16_t>(f.bits));
  // The same middle value that DefaultDztSample uses. For 32 bits it would not fit this 16-bit
  // field, so 0 is stored.
  PutU16LE(h, 8, static_cast<uint16_t>(f.bits >= 1 && f.bits <= 16 ? 1u << (f.bits - 1) : 0u));
  PutF32LE(h, 10, f.scans_per_sec);
  PutF32LE(h, 14, f.scans_per_m);
  PutF32LE(h, 18, f.m_per_mark);
  PutF32LE(h, 22, f.position_ns);
  PutF32LE(h, 26, f.range_ns);
  PutU16LE(h, 30, 1);
  PutU32LE(h, 32, f.created);
  PutU32LE(h, 36, f.modified);
  // The variable area starts at 128 and holds gain block, comment and history back to back. The
  // gain block is a 2-byte count plus 4 bytes a point: two points take 10 bytes, so the comment
  // starts at 138. A comment "abc" counts 4 bytes with its zero terminator, which puts the history
  // at 142. An absent block has size 0 and moves nothing.
  const size_t gain_size = f.gain_points.empty() ? 0 : 4 * f.gain_points.size() + 2;
  const size_t text_offset = 128 + gain_size;
  const size_t text_size = f.comment.empty() ? 0 : f.comment.size() + 1;
  const size_t proc_offset = text_offset + text_size;
  const size_t proc_size = f.proc_hist.empty() ? 0 : f.proc_hist.size() + 1;
  PutU16LE(h, 40, 128);
  PutU16LE(h, 42, static_cast<uint16_t>(gain_size));
  PutU16LE(h, 44, static_cast<uint16_t>(text_offset));
  PutU16LE(h, 46, static_cast<uint16_t>(text_size));
  PutU16LE(h, 48, static_cast<uint16_t>(proc_offset));
  PutU16LE(h, 50, static_cast<uint16_t>(proc_size));
  PutU16LE(h, 52, static_cast<uint16_t>(f.channels));
  PutF32LE(h, 54, f.dielectric);
  PutF32LE(h, 58, f.top_m);
  PutF32LE(h, 62, f.depth_m);
  PutText(h, 98, f.antenna, 14);
  // Sets one low bit per channel, for at most four channels: 3 channels give 0x5307.
  const int mask_channels = std::clamp(f.channels, 1, 4);
  PutU16LE(h, 112, static_cast<uint16_t>(0x5300 | ((1 << mask_channels) - 1)));
  PutText(h, 114, f.file_name, 12);
  if (!f.gain_points.empty()) {
    PutU16LE(h, 128, static_cast<uint16_t>(f.gain_points.size()));
    for (size_t i = 0; i < f.gain_points.size(); ++i) PutF32LE(h, 130 + 4 * i, f.gain_points[i]);
  }
  // PutText adds no terminator; the zero byte counted in the size comes from the zero-filled
  // header.
  PutText(h, text_offset, f.comment, f.comment.size());
  PutText(h, proc_offset, f.proc_hist, f.proc_hist.size());
  h.resize(1024);  // an over-long variable area is cut at the header's end
  return h;
}

// All headers come first, then the scans with their channels interleaved. With 2 channels,
// 1024-byte headers and 512 samples of 16 bits, scan 1 of channel 1 starts at 2048 + (1 * 2 + 1) *
// 1024 = 5120.
size_t DztScanOffset(const DztFixture& f, int scan, int channel) {
  const size_t scan_bytes = static_cast<size_t>(f.samples) * static_cast<size_t>(f.bits / 8);
  return static_cast<size_t>(f.channels * f.header_bytes) +
         (static_cast<size_t>(scan) * static_cast<size_t>(f.channels) + static_cast<size_t>(channel)) *
             scan_bytes;
}

Bytes DztFileBytes(const DztFixture& f) {
  const size_t hb = static_cast<size_t>(f.header_bytes);
  const int bytes_per_sample = f.bits / 8;
  // The offset of the scan after the last one is the size of the whole file.
  Bytes file(DztScanOffset(f, f.scans, 0), 0);
  for (int channel = 0; channel < f.channels; ++channel) {
    Bytes header = DztHeaderBytes(f, channel);
    if (f.edit_header) f.edit_header(channel, header);
    // With 512-byte headers only the first half of the laid-out header reaches the file. The edit
    // hook must leave at least `hb` bytes in the header, because that many are read from it.
    std::copy_n(header.begin(), hb, file.begin() + static_cast<std::ptrdiff_t>(channel * hb));
  }
  for (int scan = 0; scan < f.scans; ++scan) {
    for (int channel = 0; channel < f.channels; ++channel) {
      size_t at = DztScanOffset(f, scan, channel);
      for (int s = 0; s < f.samples; ++s) {
        const uint32_t value =
            f.sample ? f.sample(scan, channel, s) : DefaultDztSample(f.bits, scan, channel, s);
        // Stores the low bytes first and drops the bits above the sample width.
        for (int b = 0; b < bytes_per_sample; ++b) file[at++] = static_cast<uint8_t>(value >> (8 * b));
      }
    }
  }
  // From the last header down, because a 512-byte header's sum also covers
  // the header after it.
  if (f.fix_checksum) {
    // With two 512-byte headers, channel 0's sum covers bytes 0 to 1023, including channel 1's
    // checksum at 638, which must therefore be final by then.
    for (int channel = f.channels - 1; channel >= 0; --channel) {
      const size_t at = static_cast<size_t>(channel) * hb;
      PutU16LE(file, at + 126, DztChecksumAt(file, at));
    }
  }
  return file;
}

void WriteDztFixture(const std::filesystem::path& path, const DztFixture& fixture) {
  WriteBytes(path, DztFileBytes(fixture));
}

Bytes CurrentUnitDzt(DztFixture fixture, int blocks) {
  // Copied out first, since the next statement replaces the hook. The wrapper calls it last, so a
  // test can still override the tag and the block count.
  const auto edit = fixture.edit_header;
  fixture.edit_header = [edit, blocks](int channel, Bytes& header) {
    PutU16LE(header, 0, static_cast<uint16_t>((channel << 8) | 0x07FF));
    PutU16LE(header, 2, static_cast<uint16_t>(blocks));
    if (edit) edit(channel, header);
  };
  Bytes file = DztFileBytes(fixture);
  // Counts 1024 bytes a channel whatever header_bytes says, so the fixture must keep that header
  // size.
  const size_t headers = static_cast<size_t>(fixture.channels) * 1024;
  // The maximum keeps the unsigned subtraction from wrapping when `blocks` is smaller than the
  // channel count; nothing is inserted then. One channel and 8 blocks insert 8192 - 1024 = 7168
  // bytes.
  Bytes extended(std::max(static_cast<size_t>(blocks) * 1024, headers) - headers, 0);
  for (size_t i = 0; i < extended.size(); i += 97) extended[i] = 0x5A;  // never read as scans
  // Each stored checksum covers just its own 1024-byte header, so inserting after the headers
  // leaves it valid. DztScanOffset does not count these bytes.
  file.insert(file.begin() + static_cast<std::ptrdiff_t>(headers), extended.begin(), extended.end());
  return file;
}

// ---------------------------------------------------------------- DT1 ----

int16_t DefaultDt1Sample(int trace, int sample) {
  // Runs from -1000 to 1000 for non-negative arguments: trace 1, sample 1 gives 48 - 1000 = -952.
  return static_cast<int16_t>((trace * 37 + sample * 11) % 2001 - 1000);
}

Bytes Dt1FileBytes(const Dt1Fixture& f) {
  Bytes file;
  for (int trace = 0; trace < f.traces; ++trace) {
    Bytes header(128, 0);
    PutF32LE(header, 0, static_cast<float>(trace + 1));
    // Half a unit per trace agrees with HdFixture's defaults: the tenth trace lies at 4.5, its
    // final position.
    PutF32LE(header, 4, static_cast<float>(trace) * 0.5f);
    PutF32LE(header, 8, static_cast<float>(f.samples));
    PutF32LE(header, 24, static_cast<float>(trace + 1));
    if (f.edit_trace_header) f.edit_trace_header(trace, header);
    file.insert(file.end(), header.begin(), header.end());
    for (int s = 0; s < f.samples; ++s) {
      const int16_t value = f.sample ? f.sample(trace, s) : DefaultDt1Sample(trace, s);
      // Writing at the current end makes PutU16LE grow the vector, which appends the sample.
      PutU16LE(file, file.size(), static_cast<uint16_t>(value));
    }
  }
  return file;
}

void WriteDt1Fixture(const std::filesystem::path& path, const Dt1Fixture& fixture) {
  WriteBytes(path, Dt1FileBytes(fixture));
}

std::string HdFileText(const HdFixture& f) {
  std::vector<std::string> lines;
  if (!f.job_number.empty()) lines.push_back(f.job_number);
  if (!f.title1.empty()) lines.push_back(f.title1);
  if (!f.title2.empty()) lines.push_back(f.title2);
  if (!f.date.empty()) lines.push_back(f.date + "  (MM/DD/YY)");
  lines.push_back(Printf("NUMBER OF TRACES     = %ld", f.num_traces));
  lines.push_back(Printf("NUMBER OF PTS/TRC    = %ld", f.num_samples));
  lines.push_back(Printf("TIMEZERO AT POINT    = %ld", f.time_zero));
  lines.push_back(Printf("TOTAL TIME WINDOW    = %d ns", f.total_time_ns));
  lines.push_back(Printf("STARTING POSITION    = %f", f.start_pos));
  lines.push_back(Printf("FINAL POSITION       = %f", f.final_pos));
  lines.push_back(Printf("STEP SIZE USED       = %f", f.step_size));
  // Joined as strings, so free text is neither read as a format nor cut by Printf's buffer.
  lines.push_back("POSITION UNITS       = " + f.pos_units);
  lines.push_back(Printf("NOMINAL FREQUENCY    = %f  MHz", f.ant_freq));
  lines.push_back(Printf("ANTENNA SEPARATION   = %f", f.ant_sep));
  lines.push_back(Printf("PULSER VOLTAGE (V)   = %f", f.pulser_voltage));
  lines.push_back(Printf("NUMBER OF STACKS     = %d", f.num_stacks));
  lines.push_back("SURVEY MODE          = " + f.survey_mode);
  lines.insert(lines.end(), f.history.begin(), f.history.end());
  std::string text;
  // The last line gets its ending too.
  for (const std::string& line : lines) text += line + f.line_end;
  return text;
}

void WriteTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines,
                    const std::string& line_end) {
  std::string text;
  for (const std::string& line : lines) text += line + line_end;
  // WriteBytes opens the file in binary mode, so `line_end` arrives byte for byte.
  WriteBytes(path, Bytes(text.begin(), text.end()));
}

// -------------------------------------------------------------- SEG-Y ----

int SegySampleBytes(int format) { return format == 3 ? 2 : 4; }

double DefaultSegySample(int trace, int sample) {
  // Whole numbers from -500 to 500, which every sample type written below holds exactly.
  return static_cast<double>((trace * 53 + sample * 7) % 1001 - 500);
}

Bytes SegyFileBytes(const SegyFixture& f) {
  const auto put16 = [&f](Bytes& bytes, size_t offset, uint16_t value) {
    f.big_endian ? PutU16BE(bytes, offset, value) : PutU16LE(bytes, offset, value);
  };
  const auto put32 = [&f](Bytes& bytes, size_t offset, uint32_t value) {
    f.big_endian ? PutU32BE(bytes, offset, value) : PutU32LE(bytes, offset, value);
  };
  Bytes file(3600, 0);
  // The text part is filled with ASCII blanks, while the 400 bytes of binary header after it stay
  // zero.
  std::fill_n(file.begin(), 3200, static_cast<uint8_t>(' '));
  PutText(file, 0, f.text_header, 3200);
  put16(file, 3212, 1);
  put16(file, 3216, static_cast<uint16_t>(f.interval));
  put16(file, 3218, static_cast<uint16_t>(f.interval));
  put16(file, 3220, static_cast<uint16_t>(f.samples));
  put16(file, 3222, static_cast<uint16_t>(f.samples));
  put16(file, 3224, static_cast<uint16_t>(f.format));
  put16(file, 3228, 1);
  // The vector holds only the reel header here, and traces are appended at its end, so a hook that
  // resizes it moves them all.
  if (f.edit_reel) f.edit_reel(file);
  for (int trace = 0; trace < f.traces; ++trace) {
    const size_t start = file.size();
    file.resize(start + 240, 0);
    put32(file, start, static_cast<uint32_t>(trace + 1));
    put16(file, start + 114, static_cast<uint16_t>(f.samples));
    put16(file, start + 116, static_cast<uint16_t>(f.interval));
    for (int s = 0; s < f.samples; ++s) {
      const double value = f.sample ? f.sample(trace, s) : DefaultSegySample(trace, s);
      const size_t at = file.size();
      if (f.format == 3) {
        // The fraction is dropped. The value must fit int16_t, because converting a double outside
        // the target's range is undefined; the 32-bit branch has the same rule for int32_t.
        put16(file, at, static_cast<uint16_t>(static_cast<int16_t>(value)));
      } else if (f.format == 2 || f.format == 4) {
        put32(file, at, static_cast<uint32_t>(static_cast<int32_t>(value)));
      } else {
        // Any other format code is written as the bits of a 32-bit float.
        put32(file, at, std::bit_cast<uint32_t>(static_cast<float>(value)));
      }
    }
  }
  return file;
}

void WriteSegyFixture(const std::filesystem::path& path, const SegyFixture& fixture) {
  WriteBytes(path, SegyFileBytes(fixture));
}

std::string SegyCards(const std::vector<std::string>& lines) {
  std::string text;
  for (int card = 1; card <= 40; ++card) {
    std::string line = Printf("C%02d ", card);
    // The "Ckk " prefix takes 4 of the 80 columns, leaving 76. Forty cards fill the 3200 bytes
    // exactly, without line breaks, and lines after the fortieth are ignored.
    if (static_cast<size_t>(card) <= lines.size()) line += lines[static_cast<size_t>(card - 1)].substr(0, 76);
    line.resize(80, ' ');
    text += line;
  }
  return text;
}

}  // namespace karvel::test
