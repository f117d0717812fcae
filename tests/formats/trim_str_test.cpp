/*
 * Runs one table through two forms of TrimStr, one that edits a char buffer in place and one that
 * is compared by value.
 */
#include "core/formats/text/trim_str.h"

#include <gtest/gtest.h>

#include <string>

namespace karvel {
namespace {

struct TrimCase {
  std::string text;
  std::string trimmed;
};

TEST(TrimStr, RemovesBytesOutside33To126FromBothEndsOnly) {
  const TrimCase cases[] = {
      {"  NUMBER OF TRACES \t", "NUMBER OF TRACES"},
      {"   ", ""},
      {"", ""},
      {"\xC8value\xC8", "value"},
      {"\r\nA B\r\n", "A B"},
      {"\x7F" "x" "\x01", "x"},
      {"a\tb", "a\tb"},
      {"~!", "~!"},
  };
  for (const TrimCase& c : cases) {
    // The pointer form changes its argument, so it gets a copy and c.text stays whole for the
    // second call.
    std::string buffer = c.text;
    char* result = TrimStr(buffer.data());
    EXPECT_EQ(result, buffer.data()) << "returns the same text";
    EXPECT_EQ(std::string(result), c.trimmed) << '"' << c.text << '"';
    EXPECT_EQ(TrimStr(c.text), c.trimmed);
  }
  EXPECT_EQ(TrimStr(static_cast<char*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace karvel
