/*
 * Checks reading and writing of HD header files, CR LF text with a date line, keyword lines and a
 * history. Reader tests write lines to a temporary c: drive and look at the fields filled by
 * GetSsHdFile; writer tests hand header values to SaveSsHdFile and compare the file's text. The
 * last test runs both in turn. InitSsHdInfo comes before a read, since numbers and history that a
 * file does not set keep what they held, and some tests put marker values there to tell a field
 * left alone from one that was stored.
 */
#include "core/formats/dt1/hd_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/gpr_writers.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

class SsHdFileTest : public testing::Test {
 protected:
  // Writes the lines (CR LF ends) as c:\DATA\LINE.HD and reads them back.
  int Read(const std::vector<std::string>& lines) {
    // Each call replaces the file but does not reset info_, so a second Read in a test starts from
    // the fields left by the first unless InitSsHdInfo runs between.
    test::WriteTextLines(drives_.Drive('c') / "DATA" / "LINE.HD", lines);
    return GetSsHdFile(&info_, "c:\\DATA\\LINE.HD");
  }

  void SetUp() override { InitSsHdInfo(&info_); }

  test::TempDrives drives_;
  SsHdInfo info_;
};

// SURVEY MODE must stay last: lines that a test adds behind this list are then history. The
// over-long units and mode texts are there to be cut.
const std::vector<std::string> kKeywordLines = {
    "NUMBER OF TRACES     = 120",      "NUMBER OF PTS/TRC    = 512",
    "TIMEZERO AT POINT    = 0",        "TOTAL TIME WINDOW    = 50 ns",
    "STARTING POSITION    = -1.500000", "FINAL POSITION       = 58.000000",
    "STEP SIZE USED       = 0.500000", "POSITION UNITS       = metres and more",
    "NOMINAL FREQUENCY    = 100.000000  MHz", "ANTENNA SEPARATION   = 1.000000",
    "PULSER VOLTAGE (V)   = 400.000000", "NUMBER OF STACKS     = 16",
    "SURVEY MODE          = Reflection with a long mode text beyond 31 chars"};

std::vector<std::string> With(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST_F(SsHdFileTest, ReadsJobTitlesDateAndEveryKeyword) {
  ASSERT_EQ(Read(With({"LINE 5", "  First title  ", "Second title", "15/07/2010  (MM/DD/YY)"},
                      With(kKeywordLines, {"first history line", "second"}))),
            0);
  EXPECT_STREQ(info_.job_number, "LINE 5");
  EXPECT_STREQ(info_.title1, "First title");
  EXPECT_STREQ(info_.title2, "Second title");
  EXPECT_EQ(info_.day, 15);
  EXPECT_EQ(info_.month, 7);
  EXPECT_EQ(info_.year, 2010);
  EXPECT_EQ(info_.num_traces, 120);
  EXPECT_EQ(info_.num_samples, 512);
  EXPECT_EQ(info_.time_zero_sample, 0);
  EXPECT_EQ(info_.total_time_ns, 50);
  EXPECT_FLOAT_EQ(info_.start_pos, -1.5f);
  EXPECT_FLOAT_EQ(info_.final_pos, 58.0f);
  EXPECT_FLOAT_EQ(info_.step_size, 0.5f);
  // The units keep 7 characters, the blank among them; the survey mode below keeps 31.
  EXPECT_STREQ(info_.pos_units, "metres ");
  EXPECT_FLOAT_EQ(info_.ant_freq, 100.0f);
  EXPECT_FLOAT_EQ(info_.ant_sep, 1.0f);
  EXPECT_FLOAT_EQ(info_.pulser_voltage, 400.0f);
  EXPECT_EQ(info_.num_stacks, 16);
  EXPECT_STREQ(info_.survey_mode, "Reflection with a long mode tex");
  EXPECT_EQ(info_.proc_hist, "first history line\nsecond\n");
}

TEST_F(SsHdFileTest, DateNumbersAreTakenByPositionNotMeaning) {
  ASSERT_EQ(Read(With({"2010/07/15"}, kKeywordLines)), 0);
  EXPECT_EQ(info_.day, 10) << "the two characters in front of the first /";
  EXPECT_EQ(info_.month, 7);
  // The year is what follows the second slash, so 2010/07/15 comes back as day 10, month 7, year
  // 15.
  EXPECT_EQ(info_.year, 15);
}

TEST_F(SsHdFileTest, DateLinesWithFewCharactersOrOneSlash) {
  ASSERT_EQ(Read(With({"5/07/98"}, kKeywordLines)), 0);
  EXPECT_EQ(info_.day, 5);
  EXPECT_EQ(info_.month, 7);
  EXPECT_EQ(info_.year, 98);

  InitSsHdInfo(&info_);
  ASSERT_EQ(Read(With({"/07/98"}, kKeywordLines)), 0);
  EXPECT_EQ(info_.day, 0);
  EXPECT_EQ(info_.month, 7);

  InitSsHdInfo(&info_);
  info_.month = 3;
  // The day is again the two characters in front of the slash, so the word DAY is passed over.
  // With one line before the date only the job number is filled.
  ASSERT_EQ(Read(With({"A", "DAY 12/ONLY"}, kKeywordLines)), 0);
  EXPECT_EQ(info_.day, 12);
  EXPECT_EQ(info_.month, 3) << "only the day is set";
  EXPECT_STREQ(info_.job_number, "A");
  EXPECT_STREQ(info_.title1, "");
}

TEST_F(SsHdFileTest, WithoutDateLineJobAndTitlesAreLinesWithoutEquals) {
  // Each of these lines holds an equals sign, so none is taken as job or title. The expected texts
  // are empty and not the blanks from InitSsHdInfo, so the read has to clear them.
  ASSERT_EQ(Read({"NUMBER OF TRACES = 200", "NUMBER OF STACKS = 4", "SURVEY MODE = x"}), 0);
  EXPECT_STREQ(info_.job_number, "");
  EXPECT_STREQ(info_.title1, "");
  EXPECT_EQ(info_.num_traces, 200);

  // "NUMBER OF PTS/TRC" holds a "/", so within the first ten lines it is
  // taken as the date line and the two lines in front as job and title.
  InitSsHdInfo(&info_);
  // The job number keeps 9 characters, here "NUMBER OF". A line taken as job or title is still
  // read as a keyword line, which is why the second line's 120 replaces the 200.
  ASSERT_EQ(Read(With({"NUMBER OF TRACES = 200"}, kKeywordLines)), 0);
  EXPECT_STREQ(info_.job_number, "NUMBER OF");
  EXPECT_EQ(info_.num_traces, 120) << "the later line wins";

  InitSsHdInfo(&info_);
  // Places go by line position: the first line has an equals sign and leaves the job empty, and
  // the second still becomes title1 and not the job number.
  ASSERT_EQ(Read({"NUMBER OF TRACES = 200", "Title without date", "SURVEY MODE = x"}), 0);
  EXPECT_EQ(info_.num_traces, 200);
  EXPECT_STREQ(info_.job_number, "");
  EXPECT_STREQ(info_.title1, "Title without date");
  EXPECT_EQ(info_.day, 0);

  InitSsHdInfo(&info_);
  // A long line is read in pieces of 79 characters. title1 keeps 69 of the first piece, and the
  // remaining 100 - 79 = 21 become the next line, title2. So one long title shifts the lines
  // behind it.
  ASSERT_EQ(Read(With({"JOB-NUMBER-TOO-LONG", std::string(100, 'T')}, kKeywordLines)), 0);
  EXPECT_STREQ(info_.job_number, "JOB-NUMBE");
  EXPECT_EQ(std::string(info_.title1), std::string(69, 'T'));
  EXPECT_EQ(std::string(info_.title2), std::string(21, 'T')) << "the rest of the long line is the next piece";
}

TEST_F(SsHdFileTest, WithDateLineTheLinesInFrontAreTakenEvenWithEquals) {
  // The date in second place leaves one line for the job and none for the titles.
  ASSERT_EQ(Read(With({"JOB=1", "15/07/10"}, kKeywordLines)), 0);
  EXPECT_STREQ(info_.job_number, "JOB=1");
  EXPECT_STREQ(info_.title1, "");
}

TEST_F(SsHdFileTest, IntegerValuesAreStoredOnlyWhenInRange) {
  info_.num_traces = 33;
  info_.num_samples = 44;
  info_.time_zero_sample = 7;
  // Counts must be above 0, so 0 and -5 leave the markers 33 and 44. Sample 0 is a valid time
  // zero, so there 0 replaces the 7.
  ASSERT_EQ(Read({"NUMBER OF TRACES = 0", "NUMBER OF PTS/TRC = -5", "TIMEZERO AT POINT = 0"}), 0);
  EXPECT_EQ(info_.num_traces, 33);
  EXPECT_EQ(info_.num_samples, 44);
  EXPECT_EQ(info_.time_zero_sample, 0);

  // There is no InitSsHdInfo in between, so 44 is still the marker. 40000 would not fit in 16
  // signed bits, which end at 32767. The negative frequency is refused and leaves the 0 from
  // SetUp, while 1e300 is a finite double and is stored at the float limit of about 3.4e38.
  ASSERT_EQ(Read({"NUMBER OF TRACES = 40000", "NUMBER OF PTS/TRC = 99999999999",
                  "NOMINAL FREQUENCY = -100", "PULSER VOLTAGE (V) = 1e300"}),
            0);
  EXPECT_EQ(info_.num_traces, 40000) << "fields are 32 bits wide";
  EXPECT_EQ(info_.num_samples, 44) << "beyond 32 bits: not stored";
  EXPECT_EQ(info_.ant_freq, 0.0f);
  EXPECT_GT(info_.pulser_voltage, 1e38f) << "clamped to the float range";
}

TEST_F(SsHdFileTest, UnitsInValuesAreIgnoredByTheNumberConversion) {
  ASSERT_EQ(Read({"TOTAL TIME WINDOW    = 50 ns", "NOMINAL FREQUENCY    = 100.000000  MHz",
                  "STARTING POSITION = none"}),
            0);
  EXPECT_EQ(info_.total_time_ns, 50);
  EXPECT_FLOAT_EQ(info_.ant_freq, 100.0f);
  EXPECT_EQ(info_.start_pos, 0.0f) << "no number: 0, always stored";
}

// Only finite decimal numbers are numbers: "inf", "nan" and hexadecimal
// texts leave a positive-only field as it was and store 0 in a position.
TEST_F(SsHdFileTest, NonDecimalRealsHoldNoNumber) {
  // 1e400 is beyond the range of a double and so counts as no number, unlike 1e300 above, which is
  // only beyond float.
  for (const std::string value : {"inf", "-inf", "nan", "infinity  MHz", "0x64", "1e400"}) {
    InitSsHdInfo(&info_);
    // Set after the init, so that a 0 afterwards must have been stored by the read.
    info_.start_pos = 7;
    ASSERT_EQ(Read({"NOMINAL FREQUENCY    = " + value, "ANTENNA SEPARATION = " + value,
                    "STARTING POSITION = " + value}),
              0)
        << value;
    EXPECT_EQ(info_.ant_freq, 0.0f) << value;
    EXPECT_EQ(info_.ant_sep, 0.0f) << value;
    EXPECT_EQ(info_.start_pos, 0.0f) << value;
  }
}

TEST_F(SsHdFileTest, HistoryNeedsLinesAfterTheSurveyModeLine) {
  info_.proc_hist = "kept";
  // The list ends with SURVEY MODE and has nothing behind it, so the old history is not even
  // cleared.
  ASSERT_EQ(Read(kKeywordLines), 0);
  EXPECT_EQ(info_.proc_hist, "kept");

  ASSERT_EQ(Read({"NUMBER OF TRACES = 3", "history without a survey mode line"}), 0);
  EXPECT_EQ(info_.proc_hist, "kept");

  // The second SURVEY MODE line starts the history anew, which drops "old". The 85 characters are
  // longer than one 79-character piece yet come back without a break, and the empty line stays as
  // a newline of its own.
  ASSERT_EQ(Read({"SURVEY MODE = a", "old", "SURVEY MODE = b", std::string(85, 'h'), "", "end"}), 0);
  EXPECT_EQ(info_.proc_hist, std::string(85, 'h') + "\n\nend\n") << "after the last SURVEY MODE line";
  EXPECT_STREQ(info_.survey_mode, "b");
}

TEST_F(SsHdFileTest, FileWithoutKeywordLinesIsNotAnHdFile) {
  strcpy(info_.job_number, "X");
  // An equals sign alone makes no keyword line. The result 5 is the code explained by the message
  // below, not the 5 in the text.
  EXPECT_EQ(Read({"just text", "01/02/03", "NOT A KEYWORD = 5"}), 5);
  EXPECT_STREQ(GetSsHdFileMessage(5), "GetSsHdFile() ERROR: This file not recognized as a S&S HD file.");
  EXPECT_EQ(info_.day, 1) << "fields read so far stay";
}

TEST_F(SsHdFileTest, MissingFileAndArguments) {
  // The reader prints its own message when the file cannot be opened, so stdout is caught from
  // here until GetCapturedStdout ends it.
  testing::internal::CaptureStdout();
  EXPECT_EQ(GetSsHdFile(&info_, "c:\\DATA\\NONE.HD"), 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\nERROR: Unable to open input file c:\\DATA\\NONE.HD\nFile or path name not found.\n");
  EXPECT_EQ(GetSsHdFile(nullptr, "x"), 1);
  EXPECT_EQ(GetSsHdFile(&info_, nullptr), 1);
  EXPECT_STREQ(GetSsHdFileMessage(2), "GetSsHdFile() ERROR: Unable to open input file.");
  EXPECT_STREQ(GetSsHdFileMessage(3), "GetSsHdFile() ERROR: Unexpected EOF.");
  EXPECT_STREQ(GetSsHdFileMessage(4), "GetSsHdFile() ERROR: Unable to allocate storage for proc_hist.");
}

TEST(InitSsHdInfo, BlanksTextsAndClearsNumbers) {
  SsHdInfo info;
  info.num_traces = 5;
  info.proc_hist = "x";
  InitSsHdInfo(&info);
  // The texts are filled with blanks and not left empty, so a test for an empty text does not
  // recognise a record that was only initialised.
  EXPECT_EQ(std::string(info.job_number), std::string(15, ' '));
  EXPECT_EQ(std::string(info.title2), std::string(79, ' '));
  EXPECT_EQ(std::string(info.survey_mode), std::string(31, ' '));
  EXPECT_EQ(info.num_traces, 0);
  EXPECT_TRUE(info.proc_hist.empty());
}

// SaveSsHdFile with everything given, and the file it writes.
TEST(SaveSsHdFile, WritesEveryLineWithCrLfEnds) {
  test::TempDrives drives;
  const double gains[3] = {1.5, -3, 6.25};
  // Some values are cut on the way out: the job number to 10 characters, title1 at its newline.
  // The starting position is left out and prints as 0.
  ASSERT_EQ(SaveSsHdFile(SurveyHeaderValues{.date1 = 15,
                                            .date2 = 7,
                                            .date3 = 10,
                                            .num_traces = 120,
                                            .num_samples = 512,
                                            .time_zero_sample = 20,
                                            .total_time_ns = 50,
                                            .final_pos = 59.5,
                                            .step_size = 0.5,
                                            .pos_units = "metres",
                                            .ant_freq = 100.0,
                                            .ant_sep = 1.0,
                                            .pulser_voltage = 400.0,
                                            .num_stacks = 16,
                                            .survey_mode = "Reflection",
                                            .proc_hist = "line one\r\nline two",
                                            .source_file = "c:\\IN.DT1",
                                            .job_number = "JOB-12345678",
                                            .title1 = "Title one\nignored",
                                            .title2 = "Title two",
                                            .traces_per_sec = 32.0,
                                            .meters_per_mark = 2.0,
                                            .num_gain_pts = 3,
                                            .gain_values = gains},
                         "c:\\OUT.HD"),
            kSaveSsHdWritten);
  // In the history the CR becomes a blank and the LF becomes CR LF, hence the blank behind "line
  // one". One more line end closes the text.
  const std::string expected =
      "JOB-123456\r\n"
      "Title one\r\n"
      "Title two\r\n"
      "15/07/10  (MM/DD/YY)\r\n"
      "NUMBER OF TRACES     = 120\r\n"
      "NUMBER OF PTS/TRC    = 512\r\n"
      "TIMEZERO AT POINT    = 20\r\n"
      "TOTAL TIME WINDOW    = 50 ns\r\n"
      "STARTING POSITION    = 0.000000\r\n"
      "FINAL POSITION       = 59.500000\r\n"
      "STEP SIZE USED       = 0.500000\r\n"
      "POSITION UNITS       = metres\r\n"
      "NOMINAL FREQUENCY    = 100.000000  MHz\r\n"
      "ANTENNA SEPARATION   = 1.000000\r\n"
      "PULSER VOLTAGE (V)   = 400.000000\r\n"
      "NUMBER OF STACKS     = 16\r\n"
      "SURVEY MODE          = Reflection\r\n"
      "SOURCE DATA FILE     = c:\\IN.DT1\r\n"
      "TRACES PER SECOND    = 32.000000\r\n"
      "METERS PER MARK      = 2.000000\r\n"
      "NUMBER OF GAIN PTS   = 3\r\n"
      "GAIN POINTS (db) =   1.500  -3.000   6.250\r\n"
      "line one \r\nline two\r\n";
  EXPECT_EQ(test::ReadFileText(drives.Drive('c') / "OUT.HD"), expected);
}

TEST(SaveSsHdFile, OmitsOptionalLinesAndWritesUnknownForMissingTexts) {
  test::TempDrives drives;
  // Five gain points without gain values and a negative distance per mark must give no line at
  // all.
  ASSERT_EQ(SaveSsHdFile(SurveyHeaderValues{.date1 = 1,
                                            .date2 = 2,
                                            .date3 = 3,
                                            .num_traces = 1,
                                            .num_samples = 2,
                                            .time_zero_sample = 3,
                                            .total_time_ns = 4,
                                            .pos_units = "",
                                            .job_number = "",
                                            .meters_per_mark = -1,
                                            .num_gain_pts = 5},
                         "c:\\OUT.HD"),
            kSaveSsHdWritten);
  const std::string text = test::ReadFileText(drives.Drive('c') / "OUT.HD");
  // The date line is 20 characters and its CR LF 2. It stands first because an empty job number
  // and missing titles leave out their lines rather than writing blank ones.
  EXPECT_EQ(text.substr(0, 22), "01/02/03  (MM/DD/YY)\r\n");
  EXPECT_NE(text.find("POSITION UNITS       = unknown\r\n"), std::string::npos);
  // Ending here proves that no optional line or history follows. The survey mode was not given and
  // the units were empty, and both print as unknown.
  EXPECT_TRUE(text.ends_with("SURVEY MODE          = unknown\r\n")) << text;
}

TEST(SaveSsHdFile, ElevenGainValuesWrapAfterSeven) {
  test::TempDrives drives;
  const double gains[11] = {-99, 0, 10, 20, 30, 40, 50, 60, 70, 80, 999};
  ASSERT_EQ(SaveSsHdFile(SurveyHeaderValues{.date1 = 1,
                                            .date2 = 2,
                                            .date3 = 3,
                                            .num_traces = 1,
                                            .num_samples = 2,
                                            .time_zero_sample = 3,
                                            .total_time_ns = 4,
                                            .pos_units = "m",
                                            .survey_mode = "m",
                                            .num_gain_pts = 11,
                                            .gain_values = gains},
                         "c:\\OUT.HD"),
            kSaveSsHdWritten);
  const std::string text = test::ReadFileText(drives.Drive('c') / "OUT.HD");
  // Seven values fill the first line and the other 4 of 11 go to the second, under the same
  // keyword. Values take 8 columns; the continuation line has one more blank in front, so 60.000
  // ends one column further right than -99.000.
  EXPECT_TRUE(text.ends_with(
      "NUMBER OF GAIN PTS   = 11\r\n"
      "GAIN POINTS (db) = -99.000   0.000  10.000  20.000  30.000  40.000  50.000\r\n"
      "GAIN POINTS (db) =   60.000  70.000  80.000 999.000\r\n"))
      << text;
}

TEST(SaveSsHdFile, ReportsMissingOrUncreatableOutput) {
  test::TempDrives drives;
  EXPECT_EQ(SaveSsHdFile(SurveyHeaderValues{.date1 = 1,
                                            .date2 = 2,
                                            .date3 = 3,
                                            .num_traces = 1,
                                            .num_samples = 2,
                                            .time_zero_sample = 3,
                                            .total_time_ns = 4,
                                            .pos_units = "",
                                            .survey_mode = "",
                                            .proc_hist = ""},
                         nullptr),
            1);
  // The writer does not create missing directories, so this path gives the open failure.
  EXPECT_EQ(SaveSsHdFile(SurveyHeaderValues{.date1 = 1,
                                            .date2 = 2,
                                            .date3 = 3,
                                            .num_traces = 1,
                                            .num_samples = 2,
                                            .time_zero_sample = 3,
                                            .total_time_ns = 4,
                                            .pos_units = "",
                                            .survey_mode = "",
                                            .proc_hist = ""},
                         "c:\\NO\\SUCH\\DIR\\X.HD"),
            2);
  EXPECT_STREQ(SaveSsHdFileMessage(1), "SaveSsHdFile() ERROR: NULL pointer passed for output HD filename.");
  EXPECT_STREQ(SaveSsHdFileMessage(2), "SaveSsHdFile() ERROR: Unable to open output HD file.");
}

TEST(SaveSsHdFile, RecordWrittenAndReadBackKeepsItsValues) {
  test::TempDrives drives;
  test::HdFixture source;
  source.history = {"original history"};
  // Above 32767, so a 16-bit signed field on either side would lose it.
  source.num_traces = 40000;
  const std::string text = test::HdFileText(source);
  test::WriteBytes(drives.Drive('c') / "IN.HD", test::Bytes(text.begin(), text.end()));
  SsHdInfo in;
  InitSsHdInfo(&in);
  ASSERT_EQ(GetSsHdFile(&in, "c:\\IN.HD"), kGetSsHdRead);

  // The second pass gives empty units, which the writer prints as unknown and the reader then
  // returns as that word.
  for (const char* units : {"meters", ""}) {
    SurveyHeaderValues values = HeaderValuesOf(in);
    values.pos_units = units;
    values.source_file = "c:\\IN.DT1";
    ASSERT_EQ(SaveSsHdFile(values, "c:\\OUT.HD"), kSaveSsHdWritten);
    SsHdInfo out;
    InitSsHdInfo(&out);
    ASSERT_EQ(GetSsHdFile(&out, "c:\\OUT.HD"), kGetSsHdRead);
    // The reader keeps 9 characters and the writer up to 10, so a job number that was read once
    // survives further rounds.
    EXPECT_STREQ(out.job_number, in.job_number);
    EXPECT_STREQ(out.title1, in.title1);
    EXPECT_EQ(out.day, in.day);
    EXPECT_EQ(out.month, in.month);
    EXPECT_EQ(out.year, in.year);
    EXPECT_EQ(out.num_traces, 40000);
    EXPECT_EQ(out.num_samples, in.num_samples);
    EXPECT_EQ(out.time_zero_sample, in.time_zero_sample);
    EXPECT_EQ(out.total_time_ns, in.total_time_ns);
    EXPECT_EQ(out.num_stacks, in.num_stacks);
    EXPECT_EQ(out.final_pos, in.final_pos);
    EXPECT_STREQ(out.pos_units, *units ? units : "unknown");
    EXPECT_STREQ(out.survey_mode, in.survey_mode);
    EXPECT_EQ(out.proc_hist, "SOURCE DATA FILE     = c:\\IN.DT1\noriginal history\n\n")
        << "the optional lines follow SURVEY MODE; the history's own line end is doubled";
  }
}

}  // namespace
}  // namespace karvel
