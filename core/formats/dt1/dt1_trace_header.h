// Recognising a DT1 file by the header of its first trace.
#pragma once

#include <cstdint>
#include <span>

namespace karvel {

inline constexpr long long kDt1TraceHeaderBytes = 128;

// Older DT1 files repeat the trace number (float 0) in float 6. Files from
// current units keep the time window in float 6 instead; they are known by
// the samples per trace in float 2 (as the HD gives them), the bytes per
// sample, 2, in float 5, and a file size of whole traces. `trace_header` is
// the first trace's 128 bytes; `num_samples` comes from the HD file.
bool LooksLikeDt1(std::span<const uint8_t> trace_header, int32_t num_samples, long long file_size);

}  // namespace karvel
