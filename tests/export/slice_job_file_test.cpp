/*
 * Feeds slice job texts to the parser and checks the fields they fill or the message they are
 * refused with. An empty message means the text was accepted, so the tests of good texts assert
 * that before they look at a field. Parsing writes into a job the caller supplies, which is why
 * values set beforehand can serve as defaults. Refusals are compared word for word, line number
 * included.
 */
#include "core/slicejob/slice_job_file.h"

#include <gtest/gtest.h>

#include <string>

namespace karvel {
namespace {

TEST(SliceJobFile, KeysFillTheirFieldsAndMissingKeysKeepTheStartingValues) {
  SliceJobFile job;
  // These three keys are absent from the text below, so the values must survive the parse.
  job.settings.out_name = "START";
  job.settings.box_Ysize = 0.75f;
  job.settings.amp_choice = 1;
  // The text mixes the spellings a hand-edited file may hold: comment and blank lines,
  // indentation, no spaces round the equals sign, trailing blanks and tabs, a comment after a
  // value, and one Windows line end.
  const std::string text =
      "# the demo survey\n"
      "\n"
      "data_directory = C:\\GPR_working\n"
      "  X_first=0   \t\n"
      "X_last = 20 # metres\n"
      "X_columns = 81\r\n"
      "Z_first = -1.5e1\n"
      "slice_dir = 0\n"
      "background_text = FALSE\n"
      "envelope_text =\n";
  ASSERT_EQ(ParseSliceJobFile(text, job), "");
  EXPECT_EQ(job.data_directory, "C:\\GPR_working\\");
  EXPECT_EQ(job.settings.X_first, 0.0f);
  EXPECT_EQ(job.settings.X_last, 20.0f);
  EXPECT_EQ(job.settings.X_columns, 81);
  // Exponents are accepted: -1.5e1 is -15.
  EXPECT_EQ(job.settings.Z_first, -15.0f);
  EXPECT_EQ(job.settings.slice_dir, 0);
  EXPECT_EQ(job.settings.background_text, "FALSE");
  // A text key may be given with nothing after the equals sign, whereas a number key may not:
  // "Z_last =" is refused among the faults below.
  EXPECT_EQ(job.settings.envelope_text, "");
  EXPECT_EQ(job.settings.out_name, "START");
  EXPECT_EQ(job.settings.box_Ysize, 0.75f);
  EXPECT_EQ(job.settings.amp_choice, 1);
}

TEST(SliceJobFile, TheProcessingChainIsKeptAsWritten) {
  SliceJobFile job;
  ASSERT_EQ(ParseSliceJobFile("data_directory = c:\\\nprocessing = dewow:window=10  bandpass:low=50,high=300 envelope\n", job),
            "");
  // The steps are checked while parsing but stored unaltered, down to the two spaces after the
  // first one.
  EXPECT_EQ(job.settings.processing, "dewow:window=10  bandpass:low=50,high=300 envelope");
  SliceJobFile none;
  ASSERT_EQ(ParseSliceJobFile("data_directory = c:\\\n", none), "");
  EXPECT_EQ(none.settings.processing, "");
}

// A backslash is added unless the value already ends in either kind of separator. That holds for
// paths with forward slashes too: "/srv/survey" becomes "/srv/survey\".
TEST(SliceJobFile, DataDirectoryEndsInASeparatorAsWritten) {
  const struct {
    const char* value;
    const char* directory;
  } cases[] = {{"C:\\GPR_working", "C:\\GPR_working\\"},
               {"C:\\GPR_working\\", "C:\\GPR_working\\"},
               {"/srv/survey/", "/srv/survey/"},
               {"/srv/survey", "/srv/survey\\"}};
  for (const auto& c : cases) {
    SliceJobFile job;
    ASSERT_EQ(ParseSliceJobFile(std::string("data_directory = ") + c.value + "\n", job), "") << c.value;
    EXPECT_EQ(job.data_directory, c.directory);
  }
}

// The first case has no log key and shows the default; the third shows that a comment after the
// value is cut off before the word is compared.
TEST(SliceJobFile, TheLogIsASummaryUnlessTheFileAsksForTheFullLogOrNone) {
  const struct {
    const char* text;
    SliceLogDetail log;
  } cases[] = {{"data_directory = c:\\\n", SliceLogDetail::kSummary},
               {"data_directory = c:\\\nlog = full\n", SliceLogDetail::kFull},
               {"log = summary # one line per file\ndata_directory = c:\\\n", SliceLogDetail::kSummary},
               {"data_directory = c:\\\nlog=none\n", SliceLogDetail::kNone}};
  for (const auto& c : cases) {
    SliceJobFile job;
    ASSERT_EQ(ParseSliceJobFile(c.text, job), "") << c.text;
    EXPECT_EQ(job.log, c.log) << c.text;
  }
}

TEST(SliceJobFile, TheFirstFaultIsRefusedWithItsLineNumber) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"data_directory = c:\\\nX_frist = 1\n", "line 2: unknown key \"X_frist\""},
      {"# comment\nX_columns = ten\n", "line 2: X_columns: \"ten\" is not an integer"},
      {"X_columns = 8.5\n", "line 1: X_columns: \"8.5\" is not an integer"},
      {"\nX_first = 1,5\n", "line 2: X_first: \"1,5\" is not a number"},
      {"Z_last =\n", "line 1: Z_last: \"\" is not a number"},
      {"start_time = 1e39\n", "line 1: start_time: \"1e39\" is not a number"},
      {"X_first = nan\n", "line 1: X_first: \"nan\" is not a number"},
      {"X_first 3\n", "line 1: expected \"key = value\""},
      {" = 3\n", "line 1: expected \"key = value\""},
      {"slice_dir = 3\n", "line 1: slice_dir must be 0 (X), 1 (Y) or 2 (Z), not 3"},
      {"amp_choice = 2\n", "line 1: amp_choice must be 0 (absolute value), 1 (square) or -1 (none), not 2"},
      {"out_name = ..\\DEMO\n", "line 1: out_name \"..\\DEMO\" must be a plain name, without a folder"},
      {"X_first = 1\n\nx_first = 2\nX_first = 3\n", "line 3: unknown key \"x_first\""},
      {"X_first = 1\nX_first = 3\n", "line 2: X_first is given again (first on line 1)"},
      {"data_directory =\n", "line 1: data_directory is empty"},
      {"log = Full\n", "line 1: log must be full, summary or none, not \"Full\""},
      {"log = full\nlog = none\n", "line 2: log is given again (first on line 1)"},
      {"X_first = 1\nX_last = 2\n", "line 3: data_directory is missing (the folder of the FILEn.DZT profiles)"},
      {"\nprocessing = dewow:window=10 smooth\n",
       "line 2: processing: unknown step \"smooth\" (the steps are dc, dewow, timezero, gain, bandpass, envelope, "
       "background, equalise, migrate)"},
      {"processing = bandpass:low=300,high=50\n",
       "line 1: processing: bandpass: high must be above low, below the Nyquist frequency, not \"50\""},
      {"processing = migrate:velocity=0\n",
       "line 1: processing: migrate: velocity must be above 0 and at most 0.3 m/ns, not \"0\""},
  };
  for (const auto& c : cases) {
    // A new job for each case keeps the keys of one text from affecting the next.
    SliceJobFile job;
    EXPECT_EQ(ParseSliceJobFile(c.text, job), c.message) << c.text;
  }
}

}  // namespace
}  // namespace karvel
