/*
 * Parses the text, checks it on the profile, then applies it; a non-empty result from either stops
 * it.
 */
#include "core/velocity/trace_time.h"

#include "core/processing/processing_chain.h"

namespace karvel {

bool RunChainOn(const char* text, Profile& profile) {
  ProcessingChain chain;
  if (!ProcessingChain::Parse(text, chain).empty() || !chain.Check(profile).empty()) return false;
  return chain.Apply(profile, RunInOrder);
}

}  // namespace karvel
