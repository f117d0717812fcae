// karvel-cli process IN OUT STEP... [--bits 32] [--plot PNG]: runs a
// processing chain on one profile and writes it as a DZT file, the chain
// appended to its processing history; --plot draws the profile before and
// after side by side. Everything is checked before OUT is written; neither
// output may be the input or a file that goes with it.
#include <cstdio>
#include <string>

#include "core/convert/convert_file.h"
#include "core/processfile/profile_file.h"
#include "core/radargram/radargram.h"
#include "platform/files.h"
#include "platform/parallel/parallel_for.h"
#include "tools/commands.h"
#include "core/viewer/rgb_image.h"

namespace karvel::cli {
namespace {

constexpr const char* kUsage = "usage: karvel-cli process IN OUT STEP... [--bits 32] [--plot PNG]\n";

int Refuse(const std::string& why) {
  std::fprintf(stderr, "process: %s\n", why.c_str());
  return kExitRefused;
}

// `picture` over a white background.
RgbImage OnWhite(const RgbaPicture& picture) {
  RgbImage image(picture.width, picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* pixel = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
      const auto blend = [&](int c) { return static_cast<uint8_t>((pixel[c] * pixel[3] + 255 * (255 - pixel[3])) / 255); };
      image.Set(x, y, {blend(0), blend(1), blend(2)});
    }
  }
  return image;
}

}  // namespace

int RunProcess(const Args& args) {
  std::string steps, plot;
  int bits = 0;
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--bits" || args[i] == "--plot") {
      if (i + 1 >= args.size()) return std::fprintf(stderr, "%s", kUsage), kExitUsage;
      if (args[i] == "--plot") {
        plot = args[++i];
      } else if (args[++i] == "32") {
        bits = 32;
      } else {
        return Refuse("--bits takes 32 only, not \"" + args[i] + "\"");
      }
    } else {
      steps += (steps.empty() ? "" : " ") + args[i];
    }
  }
  if (args.size() < 3 || steps.empty()) return std::fprintf(stderr, "%s", kUsage), kExitUsage;
  // Neither output may be written over the input, a file that goes with it,
  // or the other output, however it is spelt.
  std::vector<std::string> outputs = {args[1]};
  if (!plot.empty()) outputs.push_back(plot);
  if (const ConvertResult onto = RefuseOutputsOntoInput(args[0], outputs); !onto.ok()) return Refuse(onto.message);
  if (!plot.empty() && SameFile(plot, args[1])) return Refuse(plot + ": the picture would replace the output " + args[1] + ".");

  ProcessingChain chain;
  if (std::string fault = ProcessingChain::Parse(steps, chain); !fault.empty()) return Refuse(fault);
  ProfileFile file;
  if (std::string fault = ReadProfileFile(args[0], file); !fault.empty()) return Refuse(fault);
  if (std::string fault = CheckWritable(file, bits); !fault.empty()) return Refuse(args[0] + ": " + fault);
  if (std::string fault = chain.Check(file.profile); !fault.empty()) return Refuse(args[0] + ": " + fault);

  // One profile is its own survey: equalise leaves it at its level.
  Profile processed = file.profile;
  if (!chain.Apply(processed, RunParallel)) {
    std::fprintf(stderr, "process: not enough memory to process %s\n", args[0].c_str());
    return 1;
  }
  int64_t clipped = 0;
  if (std::string fault = WriteProcessedDzt(args[1], file, processed, "karvel process " + chain.Describe(), bits,
                                            chain.ShiftsTimeZero(), clipped);
      !fault.empty()) {
    std::fprintf(stderr, "process: %s\n", fault.c_str());
    return 1;
  }
  std::fprintf(stderr, "Processed %s into %s: %d traces of %d samples, %s; %lld samples clipped\n", args[0].c_str(),
               args[1].c_str(), processed.traces, processed.samples, chain.Describe().c_str(),
               static_cast<long long>(clipped));
  if (!plot.empty()) {
    const RgbaPicture both = SideBySide(RenderRadargram(file.profile.values, file.profile.traces, file.profile.samples),
                                        RenderRadargram(processed.values, processed.traces, processed.samples));
    if (!WritePng(plot, OnWhite(both))) {
      std::fprintf(stderr, "process: %s cannot be written\n", plot.c_str());
      return 1;
    }
    std::fprintf(stderr, "Drawn %s\n", plot.c_str());
  }
  return kExitOk;
}

}  // namespace karvel::cli
