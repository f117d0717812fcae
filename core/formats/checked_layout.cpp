/*
 * Divides the bytes left after the file's headers by the size of one scan, and lowers the trace
 * count to that quotient where it is larger.
 */
#include "core/formats/checked_layout.h"

#include <algorithm>

namespace karvel {

GprFileInfo CheckedLayout(const GprFileInfo& info, long long fileSize) {
  GprFileInfo checked = info;
  const long long traceBytes = static_cast<long long>(info.trace_hdr_bytes) +
                               static_cast<long long>(info.num_samples) * ElemTypeSize(info.input_datatype);
  // The channels' scans follow one another, a trace of each per scan.
  const long long scanBytes = traceBytes * std::max(info.num_channels, 1);
  const long long dataBytes = fileSize - static_cast<long long>(std::max(info.num_hdrs, 0)) * info.header_bytes;
  // Division drops a cut-off last scan: 10000 bytes at 1128 per scan hold 8. The tests also keep
  // the divisor above zero.
  const long long held = fileSize > 0 && info.num_samples > 0 && traceBytes > 0 && dataBytes > 0 ? dataBytes / scanBytes : 0;
  checked.num_traces = static_cast<int32_t>(std::min<long long>(info.num_traces, held));
  return checked;
}

}  // namespace karvel
