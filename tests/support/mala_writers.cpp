/*
 * Builds MALA lines in memory and writes them: a header text and a block of samples from the same
 * fixture, so their counts agree unless the fixture overrides the last trace. Position rows are
 * built separately and returned as text for the caller to store.
 */
#include "support/mala_writers.h"

#include <cmath>
#include <cstdio>

namespace karvel::test {

// For non-negative indices the result stays within -250 to 250, so it fits 16-bit samples as well.
int32_t DefaultMalaSample(int trace, int sample) { return (trace * 13 + sample * 7) % 501 - 250; }

std::string RadText(const MalaFixture& f) {
  // snprintf cuts the text at 1023 characters, so an overlong antenna name would cost the keys at
  // the end.
  char text[1024];
  std::snprintf(text, sizeof text,
                "SAMPLES:%d\r\nFREQUENCY:%.6f\r\nFREQUENCY STEPS:20\r\nSIGNAL POSITION:0.000000\r\n"
                "RAW SIGNAL POSITION:0\r\nDISTANCE FLAG:1\r\nTIME FLAG:0\r\nPROGRAM FLAG:0\r\n"
                "EXTERNAL FLAG:0\r\nTIME INTERVAL:0.000000\r\nDISTANCE INTERVAL:%.6f\r\nOPERATOR:\r\n"
                "CUSTOMER:\r\nSITE:\r\nANTENNAS:%s\r\nANTENNA ORIENTATION:NOT VALID FIELD\r\n"
                "ANTENNA SEPARATION:0.180000\r\nCOMMENT:\r\nTIMEWINDOW:%.6f\r\nSTACKS:16\r\n"
                "STACK EXPONENT:4\r\nSTACKING TIME:0.020000\r\nLAST TRACE:%lld\r\nSTOP POSITION:0.600000\r\n",
                f.samples, f.frequency_mhz, f.distance_interval, f.antennas.c_str(), f.time_window_ns,
                f.last_trace >= 0 ? f.last_trace : static_cast<long long>(f.traces));
  return text;
}

Bytes MalaTraceBytes(const MalaFixture& f) {
  Bytes bytes;
  bytes.reserve(static_cast<size_t>(f.traces) * static_cast<size_t>(f.samples * f.sample_bytes));
  for (int trace = 0; trace < f.traces; ++trace) {
    for (int s = 0; s < f.samples; ++s) {
      // Going through unsigned keeps the two's complement bits: -250 with two bytes is stored as
      // 06 FF, low byte first.
      const uint32_t value = static_cast<uint32_t>(f.sample ? f.sample(trace, s) : DefaultMalaSample(trace, s));
      for (int b = 0; b < f.sample_bytes; ++b) bytes.push_back(static_cast<uint8_t>(value >> (8 * b)));
    }
  }
  return bytes;
}

std::filesystem::path WriteMalaLine(const std::filesystem::path& stem, const MalaFixture& f) {
  std::filesystem::path data = stem;
  // Appending, unlike replacing an extension, keeps a stem that itself contains a dot intact.
  data += f.sample_bytes == 2 ? ".rd3" : ".rd7";
  WriteBytes(data, MalaTraceBytes(f));
  std::filesystem::path rad = stem;
  rad += ".rad";
  const std::string text = RadText(f);
  WriteBytes(rad, Bytes(text.begin(), text.end()));
  return data;
}

std::string CorText(const std::vector<CorFix>& fixes) {
  std::string text;
  char row[256];
  for (const CorFix& fix : fixes) {
    // The time is made up from the trace number: trace 75 gives 10:01:15, and the minutes wrap
    // after an hour. Signs move into the letters, so latitude -1.5 becomes 1.50000000 with S,
    // while zero counts as N or E.
    std::snprintf(row, sizeof row, "%lld\t2026-06-01\t10:%02lld:%02lld\t%.8f\t%c\t%.8f\t%c\t%.3f\tM\t%d\r\n", fix.trace,
                  (fix.trace / 60) % 60, fix.trace % 60, std::fabs(fix.latitude), fix.latitude < 0 ? 'S' : 'N',
                  std::fabs(fix.longitude), fix.longitude < 0 ? 'W' : 'E', fix.elevation, fix.quality);
    text += row;
  }
  return text;
}

}  // namespace karvel::test
