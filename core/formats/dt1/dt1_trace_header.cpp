/*
 * Recognises a DT1 file from its first trace header, by two tests in turn, without reading the
 * file itself.
 */
#include "core/formats/dt1/dt1_trace_header.h"

#include "core/formats/byte_order.h"

namespace karvel {

bool LooksLikeDt1(std::span<const uint8_t> trace_header, int32_t num_samples, long long file_size) {
  if (trace_header.size() < kDt1TraceHeaderBytes) return false;
  if (LoadF32LE(trace_header, 0) == LoadF32LE(trace_header, 24)) return true;
  if (num_samples < 1) return false;
  // 512 samples give 128 + 1024 = 1152 bytes per trace.
  const long long trace_bytes = kDt1TraceHeaderBytes + 2LL * num_samples;
  return LoadF32LE(trace_header, 8) == static_cast<float>(num_samples) && LoadF32LE(trace_header, 20) == 2.0f &&
         file_size % trace_bytes == 0;
}

}  // namespace karvel
