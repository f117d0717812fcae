#include "core/formats/nav/medt_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_drives.h"

namespace karvel {
namespace {

using test::ReadFileText;
using test::TempDrives;
using test::WriteFileText;

constexpr const char* kHeader =
    "number of marks found in file =     3\n"
    "number of marks expected =     3\n"
    "AFTER EDITING THE NUMBER OF MARKS FOUND MUST EQUAL THE NUMBER EXPECTED. DO NOT EDIT TEXT IN "
    "THIS FILE!\n"
    "mark number    trace number    difference from previous\n";

class MedtFileTest : public ::testing::Test {
 protected:
  MedtFileTest() { drives.MakeDir("drives/c/work"); }

  std::filesystem::path Path(const char* name) const { return drives.Drive() / "work" / name; }
  static std::string Name(const char* name) { return std::string("C:\\work\\") + name; }

  // Writes `listing` as FILE1.MEDT and converts it expecting `expected` rows.
  ParseMedtFileStatus Parse(const std::string& listing, int expected = 3) {
    WriteFileText(Path("FILE1.MEDT"), listing);
    return ParseMedtFile(Name("FILE1.MEDT"), Name("FILE1.MRK"), expected);
  }
  std::string Mrk() const { return ReadFileText(Path("FILE1.MRK")); }

  // A listing as the search writes it for marks at 10, 55 and 90.
  static std::string Listing() {
    return std::string(kHeader) +
           "   1                 10             *****\n"
           "   2                 55                45\n"
           "   3                 90                35\n"
           "END_FILE\n";
  }
  static std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  }

  TempDrives drives;
};

#define EXPECT_MEDT(expected, actual) \
  EXPECT_STREQ(ParseMedtFileStatusName(expected), ParseMedtFileStatusName(actual))

// ---- writing ----

TEST_F(MedtFileTest, TheListingHasTheSearchLayoutByteForByte) {
  ASSERT_EQ(SaveMedtFile(Name("FILE1.MEDT"), 2, {10, 55}), WriteResult::kWritten);
  EXPECT_EQ(ReadFileText(Path("FILE1.MEDT")),
            "number of marks found in file =     2\n"
            "number of marks expected =     2\n"
            "AFTER EDITING THE NUMBER OF MARKS FOUND MUST EQUAL THE NUMBER EXPECTED. DO NOT EDIT "
            "TEXT IN THIS FILE!\n"
            "mark number    trace number    difference from previous\n"
            "   1                 10             *****\n"
            "   2                 55                45\n"
            "END_FILE\n");
}

TEST_F(MedtFileTest, FoundAndExpectedCountsAreWrittenAsTheyAre) {
  std::vector<int32_t> marks;
  for (int i = 0; i < 12; ++i) marks.push_back(100 * (i + 1));
  ASSERT_EQ(SaveMedtFile(Name("FILE1.MEDT"), 11, marks), WriteResult::kWritten);
  const std::string text = ReadFileText(Path("FILE1.MEDT"));
  EXPECT_EQ(text.substr(0, 71),
            "number of marks found in file =    12\nnumber of marks expected =    11\n");
  EXPECT_NE(text.find("\n  12               1200               100\nEND_FILE\n"), std::string::npos);
}

TEST_F(MedtFileTest, NoMarksGiveAnEmptyListingThatReplacesTheOldOne) {
  WriteFileText(Path("FILE1.MEDT"), "old contents");
  ASSERT_EQ(SaveMedtFile(Name("FILE1.MEDT"), 4, {}), WriteResult::kWritten);
  EXPECT_EQ(ReadFileText(Path("FILE1.MEDT")), "");
}

TEST_F(MedtFileTest, AListingInAMissingFolderIsNotCreated) {
  EXPECT_EQ(SaveMedtFile("C:\\missing\\FILE1.MEDT", 1, {5}), WriteResult::kNotCreated);
}

// ---- reading back ----

TEST_F(MedtFileTest, AnUneditedListingGivesTheExpectedCountAndTheTraceNumbers) {
  EXPECT_MEDT(ParseMedtFileStatus::kParsed, Parse(Listing()));
  EXPECT_EQ(Mrk(), "3\n10\n55\n90\n");
}

TEST_F(MedtFileTest, ListingsThatPass) {
  struct Case {
    const char* what;
    std::string listing;
  };
  const Case cases[] = {
      {"found count differing from the rows", Replace(Listing(), "file =     3", "file =     5")},
      {"no END_FILE", Replace(Listing(), "END_FILE\n", "")},
      {"a word changed into another word", Replace(Listing(), "marks found", "ticks found")},
      {"Windows line ends", [] {
         std::string text;
         for (char c : Listing()) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
         return text;
       }()},
      {"rows joined on one line, mark numbers out of sequence",
       std::string(kHeader) + "7 10 ***** 7 55 45 7 90 35 END_FILE"},
      {"a word of more than 499 characters", Replace(Listing(), "AFTER", std::string(600, 'A'))},
  };
  for (const Case& c : cases) {
    EXPECT_MEDT(ParseMedtFileStatus::kParsed, Parse(c.listing)) << c.what;
    EXPECT_EQ(Mrk(), "3\n10\n55\n90\n") << c.what;
  }
}

TEST_F(MedtFileTest, EachEditThatBreaksTheLayoutHasItsError) {
  struct Case {
    const char* what;
    std::string listing;
    ParseMedtFileStatus status;
    const char* mrk;  // what the mark file holds afterwards
  };
  const Case cases[] = {
      {"a word of line 1 made a number", Replace(Listing(), "marks found in", "marks 10 in"),
       ParseMedtFileStatus::kLine1Edited, ""},
      {"found count 0", Replace(Listing(), "file =     3", "file =     0"), ParseMedtFileStatus::kLine1Edited, ""},
      {"the empty listing of a file without marks", "", ParseMedtFileStatus::kLine1Edited, ""},
      {"a word of line 2 made a number", Replace(Listing(), "marks expected", "marks 2"),
       ParseMedtFileStatus::kLine2Edited, ""},
      {"expected count 0", Replace(Listing(), "expected =     3", "expected =     0"),
       ParseMedtFileStatus::kLine2Edited, ""},
      {"a word of line 3 made a number", Replace(Listing(), "DO NOT", "DO 1"), ParseMedtFileStatus::kLine3Or4Edited,
       ""},
      {"a word of line 4 made a number", Replace(Listing(), "from previous", "from 9"),
       ParseMedtFileStatus::kLine3Or4Edited, ""},
      {"one row fewer", Replace(Listing(), "   3                 90                35\n", ""),
       ParseMedtFileStatus::kBadMarkNumber, "3\n10\n55\n"},
      {"a mark number made a word", Replace(Listing(), "   2      ", "   x      "),
       ParseMedtFileStatus::kBadMarkNumber, "3\n10\n"},
      {"a trace number of 0", Replace(Listing(), "     55", "      0"), ParseMedtFileStatus::kBadTraceNumber,
       "3\n10\n"},
      {"a mark at the first scan", Replace(Listing(), "     10", "      0"), ParseMedtFileStatus::kBadTraceNumber,
       "3\n"},
      {"a first difference other than *****", Replace(Listing(), "*****", "    0"),
       ParseMedtFileStatus::kBadFirstDifference, "3\n"},
      {"a later difference made a word", Replace(Listing(), "45\n", "xx\n"), ParseMedtFileStatus::kBadDifference,
       "3\n10\n"},
      {"one extra row", Replace(Listing(), "END_FILE", "   4                 99                 9\nEND_FILE"),
       ParseMedtFileStatus::kDataAfterEnd, "3\n10\n55\n90\n"},
  };
  for (const Case& c : cases) {
    EXPECT_MEDT(c.status, Parse(c.listing)) << c.what;
    EXPECT_EQ(Mrk(), c.mrk) << c.what;
  }
}

TEST_F(MedtFileTest, AMissingListingIsNotFoundAndLeavesAnEmptyMarkFile) {
  EXPECT_MEDT(ParseMedtFileStatus::kNotFound, ParseMedtFile(Name("FILE9.MEDT"), Name("FILE9.MRK"), 3));
  EXPECT_EQ(ReadFileText(Path("FILE9.MRK")), "");
  EXPECT_STREQ(ParseMedtFileMessage(ParseMedtFileStatus::kNotFound), "The file was not found.");
}

TEST_F(MedtFileTest, AMarkFileThatCannotBeCreatedIsReported) {
  WriteFileText(Path("FILE1.MEDT"), Listing());
  EXPECT_MEDT(ParseMedtFileStatus::kMrkNotCreated, ParseMedtFile(Name("FILE1.MEDT"), "C:\\missing\\FILE1.MRK", 3));
}

TEST_F(MedtFileTest, ErrorMessagesAreQuotedExactly) {
  EXPECT_STREQ(ParseMedtFileMessage(ParseMedtFileStatus::kLine1Edited),
               "User has editted first line of text in indicated MEDT file. Program cannot accurately "
               "extract MRK file. Re-edit file indicated in ERROR REPORT box.");
  EXPECT_STREQ(ParseMedtFileMessage(ParseMedtFileStatus::kBadFirstDifference),
               "The first DIFFERENCE FROM PREVIOUS should be the default *****. In the indicated file "
               "something else was found. The file either ended prematurely or the user editted the "
               "file in this position. Re-edit file indicated in ERROR REPORT box.");
  EXPECT_STREQ(ParseMedtFileMessage(ParseMedtFileStatus::kDataAfterEnd),
               "There is additional numeric data in the position that should read FILE_END.  Re-edit "
               "file indicated in ERROR REPORT box.");
}

TEST(MedtTokenValueTest, ReadsTheLeadingDecimalInteger) {
  struct Case {
    const char* token;
    int32_t value;
  };
  const Case cases[] = {{"12", 12},          {"12abc", 12},   {"-3", -3},
                        {"+7", 7},           {"abc", 0},      {"-", 0},
                        {"", 0},             {"0", 0},        {"*****", 0},
                        {"END_FILE", 0},     {"3.9", 3},      {"99999999999", INT32_MAX},
                        {"-99999999999", INT32_MIN}};
  for (const Case& c : cases) EXPECT_EQ(MedtTokenValue(c.token), c.value) << c.token;
}

}  // namespace
}  // namespace karvel
