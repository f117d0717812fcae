/*
 * Checks how script lines are split into commands, how text is quoted for transcripts, and which
 * command-line switches are recognised. ReadAll runs a whole script through one ScriptReader and
 * lets a ScriptError pass through to the test. The tests that loop over a table stream the input
 * into the failure message, since one test body covers all the rows.
 */
#include "app/script.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/registration.h"

namespace karvel {
namespace {

std::vector<ScriptCommand> ReadAll(const std::string& text) {
  std::istringstream in(text);
  ScriptReader reader(in);
  std::vector<ScriptCommand> commands;
  while (std::optional<ScriptCommand> command = reader.Next()) commands.push_back(*command);
  return commands;
}

TEST(ScriptReader, TakesValuesAsTheRestOfTheLineOrQuoted) {
  const std::vector<ScriptCommand> commands = ReadAll(
      "# comment\n"
      "set 1003 c:\\GPR_working\\ \n"
      "set 1027 \"a\\tb\\\\c\\\"d\\x41\"\n"
      "set 1061\r\n"
      "files \"c:\\\\raw dir\\\\FILE____001.DZT\" c:\\x.dzt\n"
      "files\n"
      "folder C:\\GPR working\n"
      "folder\n");
  ASSERT_EQ(commands.size(), 7u);
  EXPECT_EQ(commands[0].line, 2);
  // An unquoted value runs to the end of the line with its backslashes and trailing blank kept;
  // the quoted one next has its escapes decoded, \x41 becoming A.
  EXPECT_EQ(commands[0].values, (std::vector<std::string>{"1003", "c:\\GPR_working\\ "}));
  EXPECT_EQ(commands[1].values[1], "a\tb\\c\"dA");
  // The carriage return is not part of the value, and a set without a value gets an empty string,
  // not a shorter list.
  EXPECT_EQ(commands[2].values, (std::vector<std::string>{"1061", ""}));
  EXPECT_EQ(commands[3].values, (std::vector<std::string>{"c:\\raw dir\\FILE____001.DZT", "c:\\x.dzt"}));
  EXPECT_TRUE(commands[4].values.empty());
  // Unlike files, folder takes the rest of the line as one value, so the blank needs no quotes.
  EXPECT_EQ(commands[5].values, std::vector<std::string>{"C:\\GPR working"});
  EXPECT_TRUE(commands[6].values.empty());
}

TEST(ScriptReader, RejectsMalformedLines) {
  // A missing number, a word after dump, text after a closing quote, the escape \q and an unknown
  // verb.
  for (const char* text : {"click\n", "dump now\n", "set 5 \"x\" y\n", "set 5 \"\\q\"\n", "jump 3\n"}) {
    EXPECT_THROW(ReadAll(text), ScriptError) << text;
  }
}

struct VerbCase {
  const char* line;
  ScriptVerb kind;
  std::vector<std::string> values;
};

TEST(ScriptReader, NamesEachCommandByItsVerb) {
  const VerbCase cases[] = {
      {"click 1008", ScriptVerb::kClick, {"1008"}},
      {"set 1003 c:\\x", ScriptVerb::kSet, {"1003", "c:\\x"}},
      {"files a b", ScriptVerb::kFiles, {"a", "b"}},
      {"folder", ScriptVerb::kFolder, {}},
      {"reply Cancel", ScriptVerb::kReply, {"Cancel"}},
      {"syscommand 61536", ScriptVerb::kSysCommand, {"61536"}},
      {"open CSliceDlg", ScriptVerb::kOpen, {"CSliceDlg"}},
      {"close", ScriptVerb::kClose, {}},
      {"dump", ScriptVerb::kDump, {}},
  };
  for (const VerbCase& c : cases) {
    const std::vector<ScriptCommand> commands = ReadAll(std::string(c.line) + "\n");
    ASSERT_EQ(commands.size(), 1u) << c.line;
    EXPECT_EQ(commands[0].kind, c.kind) << c.line;
    EXPECT_EQ(commands[0].values, c.values) << c.line;
  }
}

TEST(ScriptReader, NamesTheMissingArgument) {
  const std::pair<const char*, const char*> cases[] = {
      {"click\n", "click: missing number"},     {"syscommand\n", "syscommand: missing number"},
      {"open\n", "open: missing class"},        {"reply\n", "reply: missing answer"},
      {"set\n", "set: missing control ID"},    {"jump 3\n", "unknown command \"jump\""},
  };
  for (const auto& [text, reason] : cases) {
    try {
      ReadAll(text);
      // Reached when nothing was thrown, which would otherwise pass unnoticed.
      ADD_FAILURE() << text;
    } catch (const ScriptError& error) {
      EXPECT_STREQ(error.what(), reason);
      EXPECT_EQ(error.Line(), 1);
    }
  }
}

TEST(Transcript, QuotesWithCEscapes) {
  // The control bytes 0x01 and 0x7F become \x and two uppercase hex digits, while the two UTF-8
  // bytes c3 a9 pass through as they are.
  EXPECT_EQ(QuoteForTranscript("a\"b\\c\nd\te\x01\x7f\xc3\xa9"), "\"a\\\"b\\\\c\\nd\\te\\x01\\x7F\xc3\xa9\"");
}

// Escapes at either end, next to each other or alone, and plain text
// between them, appended after what the line already holds.
TEST(Transcript, AppendsQuotedTextAfterTheLine) {
  // The pairs hold std::string, not const char*, so that the row built with length 3 keeps its
  // null byte.
  const std::pair<std::string, std::string> cases[] = {
      {"", "\"\""},
      {"plain", "\"plain\""},
      {"\n", "\"\\n\""},
      {"\x1f\"", "\"\\x1F\\\"\""},
      {"\tmid\\", "\"\\tmid\\\\\""},
      {std::string("a\0b", 3), "\"a\\x00b\""},
  };
  for (const auto& [text, quoted] : cases) {
    std::string line = "CONTROL 1 = ";
    AppendQuoted(line, text);
    EXPECT_EQ(line, "CONTROL 1 = " + quoted) << QuoteForTranscript(text);
  }
}

struct SwitchCase {
  std::vector<std::string> args;
  std::optional<RegistrationSwitch> expected;
};

TEST(Registration, CountsASwitchOnlyAtTheEndOfTheCommandLine) {
  // The last argument decides: "/UnregServer" after "x" counts, "/RegServer" before "x" does not.
  // Case is ignored, but a leading dash or slash and the whole word are needed.
  const SwitchCase cases[] = {
      {{"/RegServer"}, RegistrationSwitch::kRegister},
      {{"-regserver"}, RegistrationSwitch::kRegister},
      {{"--UNREGSERVER"}, RegistrationSwitch::kUnregister},
      {{"x", "/UnregServer"}, RegistrationSwitch::kUnregister},
      {{"/RegServer", "x"}, std::nullopt},
      {{"RegServer"}, std::nullopt},
      {{"/RegServer2"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const SwitchCase& c : cases) {
    EXPECT_EQ(FindRegistrationSwitch(c.args), c.expected) << (c.args.empty() ? "" : c.args[0]);
  }
}

TEST(Registration, RecognisesTheEmbeddingSwitches) {
  EXPECT_TRUE(HasEmbeddingSwitch({"-Embedding"}));
  EXPECT_TRUE(HasEmbeddingSwitch({"x", "/automation"}));
  EXPECT_FALSE(HasEmbeddingSwitch({"Embedding"}));
  EXPECT_FALSE(HasEmbeddingSwitch({"-Embeddings"}));
}

}  // namespace
}  // namespace karvel
