/*
 * Turns the converter's command file into matched lists of input and output names, or into a
 * failure that says what is wrong. ReadConverterCommand loads the text under a size limit and
 * hands it to ParseConverterCommand, which walks the lines once with a single index: batch line,
 * count, input list, output list. The command is built aside and handed over only once the counts
 * agree, so after a failure the caller holds an empty one.
 */
#include "core/convert/command_file.h"

#include <charconv>
#include <utility>
#include <string_view>

#include "core/formats/text/text_fields.h"
#include "platform/files.h"

namespace karvel {
namespace {

constexpr size_t kMaxCommandFileBytes = 16 << 20;

// "key = value": the trimmed value when the trimmed key matches.
bool KeyValue(std::string_view line, std::string_view key, std::string_view& value) {
  // Splits at the first '=', so the value may itself hold more of them. On a mismatch `value`
  // keeps what it had.
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos || TrimmedText(line.substr(0, equals)) != key) return false;
  value = TrimmedText(line.substr(equals + 1));
  return true;
}

ConvertResult Bad(const std::string& what) { return ConvertResult::Fail(ConvertStatus::kBadCommandFile, what); }

}  // namespace

ConvertResult ParseConverterCommand(const std::string& text, ConverterCommand& parsed) {
  parsed = {};
  ConverterCommand command;
  const std::vector<std::string_view> lines = TextLines(text);
  size_t at = 0;
  const auto skip_empty = [&] {
    while (at < lines.size() && lines[at].empty()) ++at;
  };
  std::string_view value;
  skip_empty();
  if (at >= lines.size() || !KeyValue(lines[at], "batch", value) || value != "'true'")
    return Bad("the first line is not \"batch = 'true'\".");
  ++at;
  skip_empty();
  long long count = 0;
  if (at >= lines.size() || !KeyValue(lines[at], "num_input_files", value)) return Bad("no \"num_input_files\" line.");
  // An empty value or one too large for the type sets the error; "12x" parses as 12 and is caught
  // because `end` stops short of the value's end.
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
  if (error != std::errc() || end != value.data() + value.size())
    return Bad("num_input_files \"" + std::string(value) + "\" is not a whole number.");
  ++at;

  // The two lists: every non-empty line up to the next list's heading.
  const auto read_list = [&](std::string_view heading, const char* next, std::vector<std::string>& names) {
    // Blank lines are not skipped here, so the input heading must stand directly below the count.
    if (at >= lines.size() || !KeyValue(lines[at], heading, value) || !value.empty()) return false;
    // Stops on the next heading without passing it, which is where the second call expects `at`.
    // With no `next` the list runs to the end of the text.
    for (++at; at < lines.size() && !(next && KeyValue(lines[at], next, value)); ++at) {
      if (!lines[at].empty()) names.emplace_back(lines[at]);
    }
    return true;
  };
  if (!read_list("input_filelist[]", "output_filelist[]", command.inputs))
    return Bad("no \"input_filelist[] =\" line after the count.");
  if (!read_list("output_filelist[]", nullptr, command.outputs))
    return Bad("no \"output_filelist[] =\" line after the input list.");

  // A count of -3 wants 0 names, so it passes only with both lists empty.
  const long long wanted = count > 0 ? count : 0;
  const auto held = [](const std::vector<std::string>& names) { return static_cast<long long>(names.size()); };
  if (held(command.inputs) != wanted || held(command.outputs) != wanted) {
    const std::string counts = "num_input_files is " + std::to_string(count) + ", but the lists hold " +
                               std::to_string(command.inputs.size()) + " input and " +
                               std::to_string(command.outputs.size()) + " output names.";
    return Bad(counts);
  }
  parsed = std::move(command);
  return {};
}

ConvertResult ReadConverterCommand(const std::string& path, ConverterCommand& command) {
  command = {};
  std::string text;
  switch (ReadWholeFile(path, text, kMaxCommandFileBytes)) {
    case WholeFileRead::kRead: break;
    case WholeFileRead::kNotOpened: return Bad(path + " cannot be opened.");
    case WholeFileRead::kTooLarge: return Bad(path + " is too large for a command file.");
    case WholeFileRead::kReadError: return Bad(path + " cannot be read.");
  }
  ConvertResult result = ParseConverterCommand(text, command);
  // The read failures above already name the path; the parser does not know it.
  if (!result.ok()) result.message = path + ": " + result.message;
  return result;
}

}  // namespace karvel
