// karvel-cli info FILE...: what the program sees in radar data files.
//
// For each file: the identification status and, when the file could be
// examined, its nine figures; for DZT files also the reader's verdict on
// the header of channel 0 and its main fields. Exit status 0 when every
// file was examined, 1 otherwise, 2 without files.
#include <cstdio>
#include <string>

#include "core/formats/dzt_data_start.h"
#include "core/formats/gpr_file_type.h"
#include "core/formats/read_dzt_header.h"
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

// Prints one file's report; true when the file could be examined.
bool DescribeFile(const std::string& path) {
  GprFileInfo info;
  const GprFileTypeStatus status = GetGprFileType(path.c_str(), &info);
  std::printf("file = \"%s\"\n", path.c_str());
  std::printf("status = %d \"%s\"\n", static_cast<int>(status), GetGprFileTypeMessage(status));
  if (status != kGprFileTypeExamined) return false;  // the figures are not meaningful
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
  return true;
}

}  // namespace

int RunInfo(const Args& args) {
  if (args.empty()) {
    std::fprintf(stderr, "usage: karvel-cli info FILE...\n");
    return 2;
  }
  bool all_examined = true;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) std::printf("\n");
    all_examined = DescribeFile(args[i]) && all_examined;
  }
  return all_examined ? 0 : 1;
}

}  // namespace karvel::cli
