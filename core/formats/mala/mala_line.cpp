/*
 * Opens a MALA line by pairing the data file with its .rad header and settling how many traces can
 * be read. The extension gives the bytes per sample, the header the samples per trace, and the
 * file size divided by their product the traces present, which are then weighed against the
 * declared count. Each step needs the figures of the one before. The line is filled along the way,
 * so after a failure it is only partly set.
 */
#include "core/formats/mala/mala_line.h"

#include <cctype>

#include "core/formats/file_beside.h"
#include "core/formats/file_stream.h"
#include "platform/files.h"

namespace karvel {
namespace {

// Largest .rad header read: real ones hold a few dozen short lines.
constexpr size_t kMaxRadBytes = 1 << 20;

std::string LowerExtension(std::string_view path) {
  const size_t dot = path.rfind('.');
  // A dot inside a folder name is no extension: "data.v2/line" gives "".
  if (dot == std::string_view::npos || path.find_first_of("\\/", dot) != std::string_view::npos) return "";
  std::string extension(path.substr(dot));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

MalaOpen Fail(MalaStatus status, std::string message) { return {status, std::move(message)}; }

}  // namespace

double MalaLine::TimeWindowNs() const {
  if (rad.time_window_ns > 0) return rad.time_window_ns;
  // 512 samples at 5120 MHz give 100 ns.
  return rad.frequency_mhz > 0 ? rad.samples * 1000.0 / rad.frequency_mhz : 0;
}

int MalaSampleBytes(std::string_view path) {
  const std::string extension = LowerExtension(path);
  return extension == ".rd3" ? 2 : extension == ".rd7" ? 4 : 0;
}

MalaOpen OpenMalaLine(const std::string& path, MalaLine& line) {
  line = MalaLine();
  line.data_path = path;
  line.sample_bytes = MalaSampleBytes(path);
  if (line.sample_bytes == 0) return Fail(MalaStatus::kCannotRead, path + ": not an RD3 or RD7 file.");
  line.rad_path = FileBeside(path, ".rad");
  if (line.rad_path.empty())
    return Fail(MalaStatus::kNoRad, path + ": a MALA data file needs its .rad header beside it (" +
                                        WithExtension(path, ".rad") + "), and there is none.");
  std::string text;
  if (ReadWholeFile(line.rad_path, text, kMaxRadBytes) != WholeFileRead::kRead)
    return Fail(MalaStatus::kBadRad, path + ": its .rad header " + line.rad_path + " cannot be read.");
  if (const RadParse parsed = ParseRadHeader(text, line.rad); parsed.status != RadStatus::kRead)
    return Fail(MalaStatus::kBadRad, path + ": in its .rad header " + line.rad_path + ": " + parsed.message);
  // Positions are optional, so a missing .cor leaves "" and is no failure.
  line.cor_path = FileBeside(path, ".cor");

  UniqueFile file = OpenUniqueFile(path, "rb");
  const long long size = file ? StreamSize(file.get()) : -1;
  if (size < 0) return Fail(MalaStatus::kCannotRead, path + ": the file cannot be opened.");
  const long long trace_bytes = line.TraceBytes();
  // The divisor cannot be 0: the sample size is 2 or 4 by now, and the header parser refuses fewer
  // than 1 sample.
  const long long present = size / trace_bytes;
  const std::string figures = std::to_string(line.rad.samples) + " samples of " +
                              std::to_string(line.sample_bytes) + " bytes";
  if (present < 1)
    return Fail(MalaStatus::kNoTraces, path + ": holds " + std::to_string(size) + " bytes, not one whole trace of " +
                                           figures + ".");
  line.traces = present;
  const long long declared = line.rad.last_trace;
  // A negative count means that the header has no LAST TRACE; the file size alone then decides.
  if (declared < 0 || declared == present) return {};
  if (declared == 0) return Fail(MalaStatus::kNoTraces, path + ": its .rad gives LAST TRACE 0: the line holds no traces.");
  if (declared < present) {
    // Bytes beyond the declared traces are ignored without a note, since the count agrees with the
    // header.
    line.traces = declared;
    return {};
  }
  // At most 1e12 traces of at most 256 kB: the product fits.
  if (declared * trace_bytes - size > trace_bytes)
    return Fail(MalaStatus::kTooShort,
                path + ": its .rad declares " + std::to_string(declared) + " traces of " + figures + ", but the " +
                    std::to_string(size) + " bytes hold " + std::to_string(present) + ".");
  // With traces of 1000 bytes and a file of 9500, 10 declared traces lack 500 bytes and are cut to
  // the 9 present; 11 would lack 1500 and are refused above.
  line.note = "the .rad declares " + std::to_string(declared) + " traces; the file holds " +
              std::to_string(present) + ", which are read";
  return {};
}

}  // namespace karvel
