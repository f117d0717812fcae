/*
 * Turns a MALA line into the GprSource the converter works from. OpenMalaSource has the line
 * opened first, then CheckCor tests any .cor against the trace count that opening found, and only
 * then is `source` filled. A failure at either step therefore returns with the caller's `source`
 * as it was.
 */
#include "core/convert/mala_source.h"

#include "core/formats/mala/mala_line.h"
#include "core/positions/cor_track.h"
#include "platform/files.h"

namespace karvel {
namespace {

// Largest .cor file read: a fix per trace of a long line is a few MB.
constexpr size_t kMaxCorBytes = size_t{256} << 20;

// A .cor beside the data must fit it, since the import places the line by it.
ConvertResult CheckCor(const MalaLine& line) {
  std::string text;
  if (ReadWholeFile(line.cor_path, text, kMaxCorBytes) != WholeFileRead::kRead)
    return ConvertResult::Fail(ConvertStatus::kBadMarks,
                               line.data_path + ": its positions " + line.cor_path + " cannot be read.");
  // An empty string means the positions fit; otherwise it is the text of the complaint, passed on
  // in the message.
  const std::string beyond = CheckCorTraces(ParseCorTrack(text), line.traces, line.cor_path);
  if (!beyond.empty())
    return ConvertResult::Fail(ConvertStatus::kBadMarks, line.data_path + ": in its positions " + beyond);
  return {};
}

}  // namespace

bool IsMalaDataName(const std::string& path) { return MalaSampleBytes(path) != 0; }

ConvertResult OpenMalaSource(const std::string& path, GprSource& source) {
  MalaLine line;
  if (const MalaOpen opened = OpenMalaLine(path, line); !opened.ok()) {
    return ConvertResult::Fail(
        opened.status == MalaStatus::kCannotRead ? ConvertStatus::kCannotOpen : ConvertStatus::kBadLayout,
        opened.message);
  }
  if (!line.cor_path.empty()) {
    if (ConvertResult cor = CheckCor(line); !cor.ok()) return cor;
  }
  // Clears an earlier reading. The defaults that stay describe the data: one channel, first trace
  // at byte 0, no trace headers.
  source = GprSource();
  const bool rd3 = line.sample_bytes == 2;
  source.kind = rd3 ? "RD3" : "RD7";
  source.description = rd3 ? "MALA RD3, 16-bit signed" : "MALA RD7, 32-bit signed";
  source.format = {SampleFormat::kSigned, line.sample_bytes, false};
  source.samples = line.rad.samples;
  source.traces = line.traces;
  source.note = line.note;
  source.companions.push_back(line.rad_path);
  if (!line.cor_path.empty()) source.companions.push_back(line.cor_path);
  SurveyFigures& f = source.figures;
  f.range_ns = static_cast<float>(line.TimeWindowNs());
  // An interval of 0.05 gives 20 scans per metre; zero or less leaves 0, which also avoids the
  // division.
  if (line.rad.distance_interval > 0) f.scans_per_m = static_cast<float>(1.0 / line.rad.distance_interval);
  f.antenna = line.rad.antennas;
  return {};
}

}  // namespace karvel
