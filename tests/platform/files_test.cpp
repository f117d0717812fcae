/*
 * Runs each case through two readers, one taking a drive-letter name and one a native path, and
 * expects the same outcome from both. A case may create the file first, sets a size limit and
 * names the expected result; the text buffer starts with stale contents so that a reader that
 * merely appends, or leaves it alone, is caught.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_drives.h"

namespace karvel {
namespace {

struct WholeFileCase {
  const char* name;
  const char* contents;  // null: no such file
  size_t limit;
  WholeFileRead expected;
  const char* text;  // what the text holds afterwards when read
};

class ReadWholeFileTest : public ::testing::TestWithParam<WholeFileCase> {};

TEST_P(ReadWholeFileTest, ReadsTheFileOrSaysWhyNot) {
  const WholeFileCase& c = GetParam();
  test::TempDrives drives;
  if (c.contents) test::WriteFileText(drives.Drive() / "DATA" / "NOTE.TXT", c.contents);
  std::string text = "left over";
  // Read by the program's own spelling: drive letter, backslashes, other case.
  EXPECT_EQ(ReadWholeFile("c:\\data\\note.txt", text, c.limit), c.expected);
  if (c.expected == WholeFileRead::kRead) {
    EXPECT_EQ(text, c.text);
  }
  // The text is pinned down for a read file and, here, for one that did not open. After kTooLarge
  // the test makes no demand on it.
  if (c.expected == WholeFileRead::kNotOpened) {
    EXPECT_EQ(text, "");
  }
  text = "left over";
  EXPECT_EQ(ReadWholeNativeFile((drives.Drive() / "DATA" / "NOTE.TXT").string(), text, c.limit), c.expected);
  if (c.expected == WholeFileRead::kRead) {
    EXPECT_EQ(text, c.text);
  }
}

// The cases keep bare pointers into this string, so it must outlive them; a local string would
// not.
const std::string kLong(200000, 'x');  // more than one read buffer

// The limit is inclusive: five bytes pass a limit of 5, six give kTooLarge. An empty file counts
// as read, unlike a missing one.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadWholeFileTest,
    ::testing::Values(WholeFileCase{"small", "a\r\nb", SIZE_MAX, WholeFileRead::kRead, "a\r\nb"},
                      WholeFileCase{"empty", "", SIZE_MAX, WholeFileRead::kRead, ""},
                      WholeFileCase{"long", kLong.c_str(), SIZE_MAX, WholeFileRead::kRead, kLong.c_str()},
                      WholeFileCase{"at_the_limit", "12345", 5, WholeFileRead::kRead, "12345"},
                      WholeFileCase{"over_the_limit", "123456", 5, WholeFileRead::kTooLarge, ""},
                      WholeFileCase{"missing", nullptr, SIZE_MAX, WholeFileRead::kNotOpened, ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ReadWholeFile, AFolderIsAReadErrorNotAnEmptyFile) {
  test::TempDrives drives;
  // On Linux a folder can be opened for reading and only the read itself fails, so a reader that
  // checks just the open would report an empty file.
  drives.MakeDir("drives/c/FOLDER");
  std::string text;
  EXPECT_EQ(ReadWholeFile("c:\\FOLDER", text), WholeFileRead::kReadError);
}

}  // namespace
}  // namespace karvel
