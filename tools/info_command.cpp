// karvel-cli info FILE...: what the program sees in radar data files.
//
// For each file: the identification status and, when the file was
// recognised, its nine figures; for DZT files also the reader's verdict on
// the header of channel 0 and its main fields. Then what the converter
// reads (data start, sample layout, scans, each channel, the marks a DZX
// lists) and which reading the slice engine would use. A file that nothing
// reads is said for what it is (an HD file with its values), with "not a
// radar profile Karvel reads". Exit status 0 when every file is a profile
// the program reads, 1 otherwise, 2 without files.
#include <cstdio>
#include <string>

#include "core/convert/profile_reading.h"
#include "core/formats/dzt/dzt_data_start.h"
#include "core/formats/gpr_file_type.h"
#include "core/formats/dzt/dzt_header_reader.h"
#include "core/formats/dt1/hd_file.h"
#include "tools/commands.h"

namespace karvel::cli {
namespace {

void PrintDztHeader(const std::string& path) {
  int num_hdrs = 0, num_traces = 0;
  DztHeader header;
  const ReadDztHeaderStatus status = ReadOneDztHeader(path.c_str(), &num_hdrs, &num_traces, 0, nullptr, &header);
  std::printf("dzt_status = %d \"%s\"\n", status, ReadOneDztHeaderMessage(status));
  if (!DztHeaderChecked(status)) return;  // an error: the header is not usable
  std::printf("rh_nsamp = %u\n", header.rh_nsamp());
  std::printf("rh_bits = %u\n", header.rh_bits());
  std::printf("rh_nchan = %u\n", header.rh_nchan());
  std::printf("rhf_range_ns = %g\n", static_cast<double>(header.rhf_range_ns()));
  std::printf("rhf_position_ns = %g\n", static_cast<double>(header.rhf_position_ns()));
  std::printf("rh_data_offset = %u\n", header.rh_data_offset());
  std::printf("checksum_valid = %s\n", DztChecksumValid(header) ? "yes" : "no");
}

constexpr size_t kMarksListed = 20;

void PrintConverterReading(const GprSource& source) {
  std::printf("converter = \"%s\"\n", source.description.c_str());
  std::printf("data_start = %lld\n", source.data_start);
  std::printf("sample_layout = \"%d samples of %d bytes a trace%s%s\"\n", source.samples, source.format.bytes,
              source.trace_header_bytes > 0 ? (", after a " + std::to_string(source.trace_header_bytes) +
                                               "-byte trace header").c_str()
                                            : "",
              source.channels > 1 ? (", " + std::to_string(source.channels) +
                                     " channels one after another in every scan").c_str()
                                  : "");
  std::printf("scans = %lld\n", source.traces);
  std::printf("channels = %d\n", source.channels);
  for (int c = 0; c < source.channels; ++c) {
    const SurveyFigures& f = source.FiguresOf(c);
    std::printf("channel %d = antenna \"%s\" samples %d range_ns %g position_ns %g\n", c + 1, f.antenna.c_str(),
                // + 0.0 prints a negated zero (a SEG-Y delay of 0) as 0.
                source.samples, static_cast<double>(f.range_ns), static_cast<double>(f.position_ns) + 0.0);
  }
  for (const std::string& companion : source.companions) std::printf("read_with = \"%s\"\n", companion.c_str());
  if (!source.listed_marks.empty()) {
    std::string scans;
    for (size_t i = 0; i < source.listed_marks.size() && i < kMarksListed; ++i)
      scans += " " + std::to_string(source.listed_marks[i]);
    if (source.listed_marks.size() > kMarksListed) scans += " ...";
    std::printf("listed_marks = %zu scans%s\n", source.listed_marks.size(), scans.c_str());
  }
  if (!source.note.empty()) std::printf("note = \"%s\"\n", source.note.c_str());
}

// The values of an HD info file, by its keywords.
void PrintHdValues(const std::string& path) {
  SsHdInfo hd;
  InitSsHdInfo(&hd);
  if (GetSsHdFile(&hd, path.c_str()) != kGetSsHdRead) return;
  std::printf("NUMBER OF TRACES = %d\n", hd.num_traces);
  std::printf("NUMBER OF PTS/TRC = %d\n", hd.num_samples);
  std::printf("TIMEZERO AT POINT = %d\n", hd.time_zero_sample);
  std::printf("TOTAL TIME WINDOW = %d\n", hd.total_time_ns);
  std::printf("STARTING POSITION = %g\n", static_cast<double>(hd.start_pos));
  std::printf("FINAL POSITION = %g\n", static_cast<double>(hd.final_pos));
  std::printf("STEP SIZE USED = %g\n", static_cast<double>(hd.step_size));
  std::printf("POSITION UNITS = \"%s\"\n", hd.pos_units);
  std::printf("NOMINAL FREQUENCY = %g\n", static_cast<double>(hd.ant_freq));
  std::printf("ANTENNA SEPARATION = %g\n", static_cast<double>(hd.ant_sep));
  std::printf("PULSER VOLTAGE (V) = %g\n", static_cast<double>(hd.pulser_voltage));
  std::printf("NUMBER OF STACKS = %d\n", hd.num_stacks);
  std::printf("SURVEY MODE = \"%s\"\n", hd.survey_mode);
}

// Prints one file's report; true when it is a profile the program reads.
bool DescribeFile(const std::string& path) {
  std::printf("file = \"%s\"\n", path.c_str());
  const ProfileReading reading = ReadProfile(path);
  const GprFileTypeStatus status = reading.status;
  const bool open_failure = status != kGprFileTypeExamined && status != kGprFileTypeShortRead;
  if (reading.identified || open_failure) {
    std::printf("status = %d \"%s\"\n", static_cast<int>(status), GetGprFileTypeMessage(status));
  }
  if (open_failure && !reading.converted.ok()) return false;
  if (reading.identified) {
    const GprFileInfo& info = reading.info;
    std::printf("header_bytes = %d\n", info.header_bytes);
    std::printf("num_hdrs = %d\n", info.num_hdrs);
    std::printf("trace_hdr_bytes = %d\n", info.trace_hdr_bytes);
    std::printf("num_samples = %d\n", info.num_samples);
    std::printf("num_channels = %d\n", info.num_channels);
    std::printf("num_traces = %d\n", info.num_traces);
    std::printf("input_datatype = %d %s\n", info.input_datatype, ElemTypeName(info.input_datatype));
    std::printf("total_time_ns = %d\n", info.total_time_ns);
    std::printf("file_type = %d %s\n", info.file_type, FileTypeName(info.file_type));
    if (info.file_type == FILE_DZT || info.file_type == FILE_MOD_DZT) {
      PrintDztHeader(path);
      if (DztFileNeedsConversion(path, info.header_bytes))
        std::printf("note = \"%s\"\n", DztNeedsConversionMessage(path).c_str());
    }
  }
  if (reading.engine == EngineReading::kNotAProfile) {
    if (!reading.kind.name.empty()) std::printf("kind = \"%s\"\n", reading.kind.name.c_str());
    if (reading.kind.kind == FileKind::kSsHd) PrintHdValues(path);
    const std::string verdict = NotAProfileText(path, reading);
    std::printf("verdict = \"%s\"\n", verdict.c_str());
    std::fprintf(stderr, "%s\n", verdict.c_str());
    return false;
  }
  if (reading.converted.ok()) PrintConverterReading(reading.source);
  else std::printf("converter_error = \"%s\"\n", reading.converted.message.c_str());
  std::printf("slice_engine = \"%s\"\n", EngineReadingText(reading).c_str());
  return true;
}

}  // namespace

int RunInfo(const Args& args) {
  if (args.empty()) {
    std::fprintf(stderr, "usage: karvel-cli info FILE...\n");
    return 2;
  }
  bool all_profiles = true;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) std::printf("\n");
    all_profiles = DescribeFile(args[i]) && all_profiles;
  }
  return all_profiles ? 0 : 1;
}

}  // namespace karvel::cli
