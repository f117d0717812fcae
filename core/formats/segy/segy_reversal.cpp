// Trace reversal of a SEG-Y file: a rebuilt reel header (positions swapped,
// step negated, the reversal added to the history), then the traces in
// reverse order, renumbered from 0.
#include <cmath>
#include <limits>
#include <string>

#include "core/formats/byte_order.h"
#include "core/formats/reverse_run.h"
#include "core/formats/segy/segy_reel_header.h"
#include "core/formats/segy/segy_ss_info.h"
#include "core/formats/text/string_printf.h"

namespace karvel {
namespace {

// The trace header fields that number a trace: sequence within the line,
// sequence within the reel, and field record number (32-bit each).
constexpr size_t kTraceNumberFields[] = {0, 4, 8};

// The binary header fields that describe the traces themselves; they are
// carried over from the input, since its traces are copied unchanged.
constexpr size_t kTraceShapeFields[] = {segy::kInterval, segy::kFieldInterval, segy::kSamples,
                                        segy::kFieldSamples, segy::kFormat};

int TruncatedTimeWindow(double ns) {
  if (!(ns > 0)) return 0;
  return ns < std::numeric_limits<int>::max() ? static_cast<int>(ns) : std::numeric_limits<int>::max();
}

void StoreTraceNumber(std::span<uint8_t> trace, size_t offset, long index, bool big_endian) {
  StoreU32LE(trace, offset, static_cast<uint32_t>(index));
  if (big_endian) ReverseFieldBytes(trace, offset, 4);
}

}  // namespace

TraceFlipResult ReverseSegy(TraceFlipRun& run) {
  SegyReelHeader reel{};
  int swap_bytes = 0, num_traces = 0;
  if (const ReadSegyReelHdrStatus status = ReadSegyReelHdr(run.in_path(), &swap_bytes, &num_traces, &reel);
      status != kSegyReelRead)
    return run.FailInBox(kTraceFlipNoHeader, StringPrintf("\n%s\n", ReadSegyReelHdrMessage(status)));

  UniqueFile in;
  TraceFlipOutput out;
  if (auto failure = OpenTraceFlipStreams(run, "SGY", kTraceFlipNoFile, "wb", in, out)) return *failure;

  const int16_t format = LoadI16LE(reel, segy::kFormat);
  const int16_t samples = LoadI16LE(reel, segy::kSamples);
  TraceLayout layout;
  layout.unit =
      static_cast<long long>(segy::kTraceHeaderSize) + static_cast<long long>(samples) * (format == 3 ? 2 : 4);
  layout.front = static_cast<long long>(segy::kReelHeaderSize);
  layout.data = TraceFlipStreamSize(in.get()) - layout.front;
  CopyBlock block;
  if (auto failure = PrepareCopyBlock(run, layout, block)) return *failure;

  SegySsInfo info;
  ExtractSsInfoFromSegy(&info, reel);
  const SegyReelHeader input = reel;
  const PackedDateTime created = info.time_date_created;
  // The year is passed with four digits; the text header reader takes a
  // four-digit year as it stands, so the date reads back unchanged.
  // Each history line stands on a card of its own and a blank card ends the
  // history when it is read back, so the reversal line goes on the card
  // right after the old history, without a blank line in front.
  const std::string history = info.proc_hist + ReversalLine(run.in_path()).substr(1);
  // The positions swap and the step turns round; the reversed file names
  // itself as the source.
  const SurveyHeaderValues values = {.date1 = created.day(),
                                     .date2 = created.month(),
                                     .date3 = created.year(),
                                     .num_traces = info.total_traces,
                                     .num_samples = info.in_samps_per_trace,
                                     .time_zero_sample = info.timezero_sample,
                                     .total_time_ns = TruncatedTimeWindow(info.in_time_window),
                                     .start_pos = info.final_position,
                                     .final_pos = info.starting_position,
                                     .step_size = -info.position_step_size,
                                     .pos_units = info.position_units,
                                     .ant_freq = static_cast<double>(info.nominal_frequency),
                                     .ant_sep = info.antenna_separation,
                                     .pulser_voltage = info.pulser_voltage,
                                     .num_stacks = info.number_of_stacks,
                                     .survey_mode = info.survey_mode,
                                     .proc_hist = history.c_str(),
                                     .source_file = run.out_path(),
                                     .job_number = info.job_number,
                                     .title1 = info.title1,
                                     .title2 = info.title2};
  BuildSegyReelHdr(values, nullptr, &reel);
  // The rebuilt header must describe the traces that follow it: their
  // sample format, count and interval as the input gives them, and the
  // input's byte order.
  for (size_t field : kTraceShapeFields) StoreI16LE(reel, field, LoadI16LE(input, field));
  if (swap_bytes) SwapSegyBinaryHeader(&reel);
  // A reel header that cannot be written is reported before the traces are
  // copied behind it; a failure the stream buffer hides until later shows
  // as an I/O error of the copy.
  if (std::fwrite(reel.data(), 1, reel.size(), out->file()) != reel.size()) {
    in.reset();
    out.reset();
    return run.FailInBox(kTraceFlipNoFile, StringPrintf("\nTRACEFLIP: ERROR - short count from fwrite() to file %s\n",
                                                        run.out_path()));
  }

  run.Box("TRACEFLIP: Reversing scan order ");
  // Trace numbers are written in the byte order of the file's other values.
  const bool big_endian = swap_bytes != 0;
  const UnitUpdate renumber = [big_endian](std::span<uint8_t> trace, long index) {
    for (size_t field : kTraceNumberFields) StoreTraceNumber(trace, field, index, big_endian);
  };
  const ReverseCopyResult copy = ReverseCopy(in.get(), out->file(), layout, block, renumber, run.console());
  static constexpr TraceFlipEndTexts kEndTexts = {
      " WARNING: Reverse operation may not be complete!", true,
      "\nTRACEFLIP - ERROR: Sizes of input and output files do not match.\n WARNING: Reverse operation may not be "
      "complete!",
      true, "traces", true};
  return EndTraceFlip(run, in, block, out, copy, kEndTexts);
}

}  // namespace karvel
