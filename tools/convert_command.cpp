// karvel-cli convert IN OUT [--channel K] | IN OUTDIR --all-channels:
// writes OUT as the radar data file IN in the 16-bit DZT layout the program
// reads (see core/convert/convert_file.h): every channel in OUT, channel K
// alone (from 1), or each channel into OUTDIR/STEM_chK.DZT. One report line
// per output goes to the standard error; exit status 0 when converted, 1
// when not (no output is then written), 2 for wrong arguments, 3 when
// another run holds the output folder and --no-wait was given.
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>

#include "core/convert/convert_batch.h"
#include "core/convert/gpr_source.h"
#include "core/formats/file_beside.h"
#include "core/formats/text/text_fields.h"
#include "core/prep/profile_paths.h"
#include "platform/files.h"
#include "platform/path.h"
#include "tools/commands.h"
#include "tools/outcome_text.h"
#include "tools/output_lock.h"

namespace karvel::cli {
namespace {

int Usage() {
  std::fprintf(stderr, "usage: karvel-cli convert IN OUT [--channel K] [--no-wait]\n"
                       "       karvel-cli convert IN OUTDIR --all-channels [--no-wait]\n");
  return kExitUsage;
}

int Say(const std::string& in, const std::string& out, const ConvertResult& result, const ConversionReport& report) {
  std::fprintf(stderr, "%s\n", ConversionLine(in, out, result, report).c_str());
  return result.ok() ? kExitOk : 1;
}

// Each channel of `in` into `folder` as STEM_ch1.DZT ...
int ConvertAllChannels(const std::string& in, const std::string& folder) {
  if (FindName(folder) != FoundKind::kFolder) {
    std::fprintf(stderr, "FAILED %s -> %s: %s is not a folder.\n", in.c_str(), folder.c_str(), folder.c_str());
    return 1;
  }
  GprSource source;
  if (ConvertResult opened = OpenGprSource(in, source); !opened.ok()) return Say(in, folder, opened, {});
  const std::string stem = WithExtension(FileNameOfPath(in), "");
  std::vector<ChannelOutput> outputs;
  for (int channel = 1; channel <= source.channels; ++channel)
    outputs.push_back({channel, JoinFolder(folder, stem + "_ch" + std::to_string(channel) + ".DZT")});
  ConversionReport report;
  const ConvertResult result = ConvertGprChannels(in, outputs, &report);
  if (!result.ok()) return Say(in, folder, result, report);
  for (const ChannelOutput& output : outputs)
    Say(in + " channel " + std::to_string(output.channel), output.path, result, report);
  return kExitOk;
}

}  // namespace

int RunConvert(const Args& args) {
  std::vector<std::string> names;
  std::optional<int> channel;
  bool all_channels = false;
  bool no_wait = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--all-channels") {
      all_channels = true;
    } else if (args[i] == "--no-wait") {
      no_wait = true;
    } else if (args[i] == "--channel") {
      if (i + 1 >= args.size() || channel) return Usage();
      const std::string& number = args[++i];
      const std::optional<long long> read = FieldInteger(number);
      // Any whole number goes on: the converter names the channels the file holds.
      if (!read || *read < std::numeric_limits<int>::min() || *read > std::numeric_limits<int>::max()) {
        return Tell("convert", "--channel takes a channel number from 1, not \"" + number + "\"", kExitUsage);
      }
      channel = static_cast<int>(*read);
    } else {
      names.push_back(args[i]);
    }
  }
  if (names.size() != 2 || (all_channels && channel)) return Usage();
  const std::string& in = names[0];
  const std::string& out = names[1];
  const std::string label = channel ? in + " channel " + std::to_string(*channel) : in;
  // Refused before the lock file or anything else is written beside it.
  if (!all_channels) {
    if (const ConvertResult refused = RefuseOutputsOntoInput(in, {out}); !refused.ok())
      return Say(label, out, refused, {});
  }
  // One run at a time converts into a folder.
  const std::string folder =
      all_channels ? ResolvePath(out) : std::filesystem::path(ResolvePath(out)).parent_path().string();
  FolderLock lock(folder, LockHolder("convert"));
  if (!LockOutputFolder(lock, folder, no_wait)) return kExitRefused;
  RemoveStaleTemporariesBeside(all_channels ? JoinFolder(out, "") : out);
  if (all_channels) return ConvertAllChannels(in, out);
  ConversionReport report;
  const ConvertResult result =
      channel ? ConvertGprChannels(in, {{*channel, out}}, &report) : ConvertGprFile(in, out, &report);
  return Say(label, out, result, report);
}

}  // namespace karvel::cli
