// MALA lines as the converter opens them: the .rad header, the RD3 trace
// file checked against it, and the .cor positions beside it. Input: the
// .rad text, then "\n#RD3\n" and the trace bytes, then "\n#COR\n" and the
// .cor text (each optional).
#include "core/convert/gpr_source.h"
#include "core/positions/cor_track.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace karvel;
  const auto [rad, rest] = fuzz::SplitInput(fuzz::AsText(data, size), "\n#RD3\n");
  const auto [traces, cor] = fuzz::SplitInput(rest, "\n#COR\n");
  fuzz::WriteScratch("c:\\FUZZ\\LINE.rad", rad);
  fuzz::WriteScratch("c:\\FUZZ\\LINE.rd3", traces);
  if (cor.empty()) fuzz::RemoveScratch("c:\\FUZZ\\LINE.cor");
  else fuzz::WriteScratch("c:\\FUZZ\\LINE.cor", cor);
  GprSource source;
  OpenGprSource("c:\\FUZZ\\LINE.rd3", source);
  const Track track = ParseCorTrack(cor);
  CheckCorTraces(track, source.traces, "c:\\FUZZ\\LINE.cor");
  return 0;
}
