/*
 * Checks that the text of a converter command parses back into the input and output names it
 * stands for, and that faulty text is refused. The good cases feed the writer's text straight to
 * the parser, which holds both to one format. The bad cases are one correct text with a single
 * change, or an empty text, and each must give the failure status, a telling message and empty
 * name lists.
 */
#include "core/convert/command_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/prep/converter.h"
#include "formats/case_name.h"

namespace karvel {
namespace {

using Names = std::vector<std::string>;

TEST(ConverterCommandFile, ReadsWhatConvertAndRenameWrites) {
  ConverterCommand command;
  const ConvertResult result = ParseConverterCommand(ConverterCommandText("C:\\GPR_Data\\", 7, 9), command);
  ASSERT_TRUE(result.ok()) << result.message;
  // The folder already ends in a backslash and gets no second one. An output takes its input's
  // number plus 100, so 7 becomes 107.
  EXPECT_EQ(command.inputs, (Names{"C:\\GPR_Data\\file7.dzt", "C:\\GPR_Data\\file8.dzt", "C:\\GPR_Data\\file9.dzt"}));
  EXPECT_EQ(command.outputs,
            (Names{"C:\\GPR_Data\\file107.dzt", "C:\\GPR_Data\\file108.dzt", "C:\\GPR_Data\\file109.dzt"}));
}

TEST(ConverterCommandFile, AnEmptyRangeAsksForNothing) {
  // By last - first + 1 these ranges count 0 and -2 files; both must parse as a success with empty
  // lists.
  for (const auto& [first, last] : {std::pair{5, 4}, std::pair{5, 2}}) {
    ConverterCommand command;
    const ConvertResult result = ParseConverterCommand(ConverterCommandText("c:\\out dir", first, last), command);
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_TRUE(command.inputs.empty());
    EXPECT_TRUE(command.outputs.empty());
  }
}

struct BadCase {
  const char* name;
  std::string text;
  const char* message_part;
};

// Has to stand above kBad, whose rows are built from it at start-up in order of definition.
const std::string kGood = "batch = 'true'\r\n\r\nnum_input_files = 2\r\ninput_filelist[] = \r\nc:\\a.dzt\r\nc:\\b.dzt\r\n"
                          "\r\noutput_filelist[] = \r\nc:\\a1.dzt\r\nc:\\b1.dzt\r\n";

// Replaces the first occurrence only, and from must occur in text: on npos, replace throws
// std::out_of_range while kBad is being filled, before a single test runs.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

const BadCase kBad[] = {
    {"count above the lists", Replaced(kGood, "= 2", "= 3"), "num_input_files is 3, but the lists hold 2 input"},
    {"count below the lists", Replaced(kGood, "= 2", "= 1"), "num_input_files is 1"},
    {"an output missing", Replaced(kGood, "c:\\b1.dzt\r\n", ""), "1 output names"},
    {"count not a number", Replaced(kGood, "= 2", "= two"), "\"two\" is not a whole number"},
    {"no batch line", Replaced(kGood, "batch = 'true'", "batch = 'false'"), "batch = 'true'"},
    {"no count line", Replaced(kGood, "num_input_files = 2", "files = 2"), "num_input_files"},
    {"no output heading", Replaced(kGood, "output_filelist[] = ", "outputs"), "output_filelist[] ="},
    {"empty file", "", "batch = 'true'"},
};

class ConverterCommandFileBad : public testing::TestWithParam<BadCase> {};

TEST_P(ConverterCommandFileBad, IsRefusedWithNothingToConvert) {
  ConverterCommand command;
  const ConvertResult result = ParseConverterCommand(GetParam().text, command);
  EXPECT_EQ(result.status, ConvertStatus::kBadCommandFile);
  EXPECT_NE(result.message.find(GetParam().message_part), std::string::npos) << result.message;
  EXPECT_TRUE(command.inputs.empty());
  EXPECT_TRUE(command.outputs.empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, ConverterCommandFileBad, testing::ValuesIn(kBad), test::RowName());

}  // namespace
}  // namespace karvel
