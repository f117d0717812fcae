// Processing chain text: parsed, and when accepted run on a small profile
// whose first byte after the text picks its shape.
#include <string>

#include "core/processing/processing_chain.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace karvel;
  if (size < 1) return 0;
  const std::string text(fuzz::AsText(data + 1, size - 1));
  ProcessingChain chain;
  if (!ProcessingChain::Parse(text, chain).empty()) return 0;
  Profile profile;
  profile.traces = 1 + data[0] % 7;
  profile.samples = 2 + data[0] % 61;
  profile.ns_per_sample = 0.1 + data[0] % 5;
  profile.header_time_zero_ns = data[0] % 2 ? std::optional<double>(data[0] % 17) : std::nullopt;
  for (int t = 0; t < profile.traces && data[0] % 3; ++t) profile.distance.push_back(0.05 * t);
  for (int i = 0; i < profile.traces * profile.samples; ++i) profile.values.push_back(static_cast<float>((i * 37 % 23) - 11));
  if (chain.Check(profile).empty()) chain.Apply(profile, RunInOrder, 1);
  return 0;
}
