// Converts one radar data file (DZT of any generation with its DZX marks,
// DT1 with its HD, SEG-Y) into the 16-bit DZT layout the rest of the program
// reads: one 1024-byte header per channel, the scans right after them,
// samples unsigned 16-bit around 32768.
//
// Amplitudes are scaled once per file by a power of two, the largest that
// keeps the largest amplitude within +-32767: it lands in the upper half of
// the 16-bit range, never clipped, and integer samples are only shifted, so
// no level is invented. 16-bit samples are kept as they are. Sample 1 of
// every scan is the unit's mark word: 0xE800 on marked scans, 0xE000
// elsewhere (16-bit DZT files keep theirs, with the flag added where a DZX
// mark lies). Sample 0 of DZT files other than 16-bit (a trace counter in
// files from current units) becomes the zero level.
//
// The input is read in pieces of about 256 KB at their own offsets, each
// read and decoded by one core while it is in that core's cache, a window
// of 16 MB at a time; each window's output is written in one write per
// output while the next window is decoded, so memory stays two windows of
// output and a piece per core. Inputs whose amplitudes are scaled are gone
// over twice (first for the largest amplitude, on every core), except one of
// at most a window, which is read once and held. A file cut short while it
// is read fails the conversion as unreadable.
// The output is written under a temporary name and renamed into place when
// complete; a failure leaves no output and an existing file of that name
// untouched. The input is never written.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/convert/convert_result.h"
#include "core/convert/gpr_source.h"
#include "platform/path.h"

namespace karvel {

struct ConversionReport {
  std::string description;  // the input's kind and encoding
  long long traces = 0;
  int channels = 0;
  int samples = 0;
  bool kept = false;  // 16-bit samples kept as they are
  int exponent = 0;   // otherwise amplitudes were multiplied by 2^exponent
  size_t marks = 0;   // marked scans in the output
  std::string note;   // what the reading had to make of the input; "" when nothing

  std::string ScaleText() const;  // "kept" or "x 2^-15"
};

// What conversions of many files reuse from one file to the next: the
// piece and window buffers, and the listing of each input folder for finding the
// inputs' companion files (which no output may replace). Allocating and
// clearing megabytes, or listing the folder a dozen times, costs more than
// the samples of a small file. A context serves one thread at a time.
class ConvertContext {
 public:
  // `threads`: the threads each conversion decodes on (0: every core, for
  // one file at a time; 1 for one context per worker of work spread over
  // the files, which then reads and decodes on the worker alone).
  explicit ConvertContext(unsigned threads = 0);
  ~ConvertContext();
  ConvertContext(const ConvertContext&) = delete;
  ConvertContext& operator=(const ConvertContext&) = delete;

  struct Buffers;
  Buffers& buffers() { return *buffers_; }
  unsigned threads() const { return threads_; }
  // `data` and its companion files, the folder listed once per context.
  std::vector<std::string> InputsOf(const std::string& data);

 private:
  unsigned threads_;
  std::unique_ptr<Buffers> buffers_;
  std::map<std::string, FolderListing> listings_;  // by folder
};

// ConvertStatus::kSameFile when one of `outputs` is `in` or a file that goes with it
// (its HD, DZX, position logs ...) under any spelling; ok otherwise.
ConvertResult RefuseOutputsOntoInput(const std::string& in, const std::vector<std::string>& outputs);

// Converts `in` into `out` (program file names), every channel of the input
// in the one output. Refuses an output that is the input under any spelling
// (ConvertStatus::kSameFile), and more than 4 channels (ConvertStatus::kBadLayout). Without
// a context the call uses one of its own. `opened`: the input as
// OpenGprSource read it already (its headers are not read again).
ConvertResult ConvertGprFile(const std::string& in, const std::string& out, ConversionReport* report = nullptr,
                             ConvertContext* context = nullptr, const GprSource* opened = nullptr);

// One channel of the input (counted from 1) written as a single-channel file.
struct ChannelOutput {
  int channel = 1;
  std::string path;
};

// Converts the channels `outputs` name, each into its own single-channel
// file with the header figures of its channel, in one pass over the input.
// Every channel has the marks of the scans and the amplitude scale of the
// whole input, so the files of one recording stay comparable. A channel
// the input does not hold is refused (ConvertStatus::kNoSuchChannel) before anything
// is written; a failure leaves none of the outputs written.
ConvertResult ConvertGprChannels(const std::string& in, const std::vector<ChannelOutput>& outputs,
                                 ConversionReport* report = nullptr, ConvertContext* context = nullptr,
                                 const GprSource* opened = nullptr);

}  // namespace karvel
