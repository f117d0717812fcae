/*
 * Checks ExtractSsInfoFromSegy, which parses the 80-column cards of a SEG-Y text header into a
 * SegySsInfo. Headers come from BuildSegyReelHdr, which holds writer and parser to the same card
 * format, or are laid out by hand, mostly through WithCards, to reach irregular input. Card order
 * matters to the parser: a date card ends the search for titles, and a gain count has to come
 * before its values. Extract starts from a fresh struct, while tests about kept values call the
 * parser directly on one they have prepared.
 */
#include "core/formats/segy/segy_ss_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/formats/segy/segy_reel_header.h"
#include "support/gpr_writers.h"

namespace karvel {
namespace {

// A reel header whose text header holds the given cards (with prefixes).
SegyReelHeader WithCards(const std::vector<std::string>& lines) {
  // The empty braces zero the header, so the part behind the cards holds no leftover values.
  SegyReelHeader reel{};
  const std::string text = test::SegyCards(lines);
  std::copy(text.begin(), text.end(), reel.begin());
  return reel;
}

SegySsInfo Extract(const SegyReelHeader& reel) {
  SegySsInfo info;
  ExtractSsInfoFromSegy(&info, reel);
  return info;
}

TEST(ExtractSsInfoFromSegy, ReadsBackWhatBuildSegyReelHdrWrote) {
  // Eleven values need two gain cards, six on the first and five on the second. The end values
  // -99.000 and 999.000 take seven characters of an eight-character column, so a space still
  // separates neighbours.
  const double gains[11] = {-99, 0, 10, 20, 30, 40, 50, 60, 70, 80, 999};
  SegyReelHeader reel;
  BuildSegyReelHdr(SurveyHeaderValues{.date1 = 15,
                                      .date2 = 7,
                                      .date3 = 2010,
                                      .num_traces = 120,
                                      .num_samples = 512,
                                      .time_zero_sample = 20,
                                      .total_time_ns = 50,
                                      .start_pos = -1.5,
                                      .final_pos = 59.5,
                                      .step_size = 0.5,
                                      .pos_units = "meters",
                                      .ant_freq = 250.7,
                                      .ant_sep = 1.25,
                                      .pulser_voltage = 400,
                                      .num_stacks = 16,
                                      .survey_mode = "Reflection",
                                      .proc_hist = "first history line\nsecond line\nok\nnever read",
                                      .source_file = "c:\\IN.SGY",
                                      .job_number = "JOB7",
                                      .title1 = "First title",
                                      .title2 = "Second title",
                                      .traces_per_sec = 32,
                                      .meters_per_mark = 2,
                                      .num_gain_pts = 11,
                                      .gain_values = gains},
                   nullptr, &reel);
  const SegySsInfo info = Extract(reel);
  EXPECT_STREQ(info.job_number, "JOB7");
  EXPECT_STREQ(info.title1, "First title");
  EXPECT_STREQ(info.title2, "Second title");
  EXPECT_EQ(info.time_date_created.day(), 15);
  EXPECT_EQ(info.time_date_created.month(), 7);
  EXPECT_EQ(info.time_date_created.year(), 2010) << "a four-digit year reads back";
  EXPECT_EQ(info.total_traces, 120);
  EXPECT_EQ(info.in_samps_per_trace, 512);
  EXPECT_EQ(info.timezero_sample, 20);
  EXPECT_EQ(info.in_time_window, 50.0);
  // A position may be negative, whereas a negative trace count is ignored, as a later test shows.
  EXPECT_EQ(info.starting_position, -1.5);
  EXPECT_EQ(info.final_position, 59.5);
  EXPECT_EQ(info.position_step_size, 0.5);
  EXPECT_STREQ(info.position_units, "meters");
  // The survey gives 250.7; the integer field drops the fraction.
  EXPECT_EQ(info.nominal_frequency, 250);
  EXPECT_EQ(info.antenna_separation, 1.25);
  EXPECT_EQ(info.pulser_voltage, 400.0);
  EXPECT_EQ(info.number_of_stacks, 16);
  EXPECT_STREQ(info.survey_mode, "Reflection");
  EXPECT_EQ(info.traces_per_sec, 32.0);
  EXPECT_EQ(info.meters_per_mark, 2.0);
  ASSERT_EQ(info.num_gain_pts, 11);
  EXPECT_EQ(info.gain_values, std::vector<double>(std::begin(gains), std::end(gains)));
  // The history starts at the source card, so the rate and gain cards appear here as text as well
  // as in their own fields. Prefixes and trailing spaces are gone, and each line ends in a line
  // feed. The card holding ok has two characters and ends the collection, so the line behind it is
  // missing.
  const std::string history =
      "SOURCE DATA FILE     = c:\\IN.SGY\n"
      "TRACES PER SECOND    = 32.000000\n"
      "METERS PER MARK      = 2.000000\n"
      "NUMBER OF GAIN PTS   = 11\n"
      "GAIN POINTS (db) = -99.000   0.000  10.000  20.000  30.000  40.000\n"
      "GAIN POINTS (db) =   50.000  60.000  70.000  80.000 999.000\n"
      "first history line\n"
      "second line\n";
  EXPECT_EQ(info.proc_hist, history) << "up to the first card with fewer than 5 characters";
  // The size counts a terminating zero on top of the characters.
  EXPECT_EQ(info.proc_hist_size, static_cast<int32_t>(history.size() + 1));
}

TEST(ExtractSsInfoFromSegy, DateRoundTripsForTwoAndFourDigitYears) {
  const struct {
    int year_written;
    int year_read;
  } cases[] = {{98, 1998}, {5, 2005}, {69, 2069}, {80, 1980}, {1998, 1998}, {2005, 2005}, {2107, 2107}};
  for (const auto& c : cases) {
    SegyReelHeader reel;
    BuildSegyReelHdr(SurveyHeaderValues{.date1 = 1,
                                        .date2 = 12,
                                        .date3 = c.year_written,
                                        .num_traces = 1,
                                        .num_samples = 2,
                                        .total_time_ns = 10,
                                        .pos_units = "m",
                                        .survey_mode = "x"},
                     nullptr, &reel);
    const SegySsInfo info = Extract(reel);
    EXPECT_EQ(info.time_date_created.year(), c.year_read) << c.year_written;
    EXPECT_EQ(info.time_date_created.month(), 12);
    EXPECT_EQ(info.time_date_created.day(), 1);
  }
}

TEST(ExtractSsInfoFromSegy, DateCardsSetOnlyTheDateBits) {
  SegySsInfo info;
  // The low 16 bits hold the time of day, which a date card does not carry, so they must survive
  // the call.
  info.time_date_created.value = 0xABCD;
  ExtractSsInfoFromSegy(&info, WithCards({"", "", "15/07/98  (DD/MM/YY)"}));
  EXPECT_EQ(info.time_date_created.value, (18u << 25) | (7u << 21) | (15u << 16) | 0xABCDu);
  // The struct already holds 18 as its year, for 1998. The year 2005 is 25, and 18 | 25 would be
  // 27, so reading 25 shows that the old date bits are cleared before the new ones are set.
  ExtractSsInfoFromSegy(&info, WithCards({"15/07/05"}));
  EXPECT_EQ(info.time_date_created.value >> 25, 25u);

  SegySsInfo partial;
  ExtractSsInfoFromSegy(&partial, WithCards({"15/07"}));
  EXPECT_EQ(partial.time_date_created.value, 0u) << "needs all three numbers";
  ExtractSsInfoFromSegy(&partial, WithCards({"15/-7/98"}));
  EXPECT_EQ(partial.time_date_created.value, 0u) << "no negative number";
}

TEST(ExtractSsInfoFromSegy, JobAndTitlesDependOnTheDateCard) {
  // With the date on card 4, the three cards before it are the job and both titles.
  SegySsInfo info = Extract(WithCards({"JOB", "TITLE A", "TITLE B", "01/02/03"}));
  EXPECT_STREQ(info.job_number, "JOB");
  EXPECT_STREQ(info.title1, "TITLE A");
  EXPECT_STREQ(info.title2, "TITLE B");

  // The date on card 2 ends the title search, so card 3 is not taken as a title although a second
  // title could stand there.
  info = Extract(WithCards({"JOB=1", "01/02/03", "NOT A TITLE"}));
  EXPECT_STREQ(info.job_number, "JOB=1") << "taken without the = test";
  EXPECT_STREQ(info.title1, "");

  // There is no date card here, yet the titles are still taken. The job is cut to 9 characters and
  // a title to 69. Card 2 is read as a keyword because of its =, and card 3 still goes to title2
  // rather than moving up into title1.
  info = Extract(WithCards({"JOB-NUMBER-LONG", "NUMBER OF TRACES = 5", std::string(75, 'T')}));
  EXPECT_STREQ(info.job_number, "JOB-NUMBE");
  EXPECT_STREQ(info.title1, "") << "a keyword card is no title";
  EXPECT_EQ(std::string(info.title2), std::string(69, 'T'));
  EXPECT_EQ(info.total_traces, 5);
}

TEST(ExtractSsInfoFromSegy, CardsWithoutPrefixAreReadFromTheirFirstColumn) {
  std::string text;
  // Laid out by hand because WithCards adds prefixes. Skipping the four prefix columns regardless
  // would leave nothing of JOBX, so the parser has to notice that they are text.
  for (const char* line : {"JOBX", "SURVEY TITLE", "01/02/03", "NUMBER OF TRACES = 77"}) {
    std::string card = line;
    card.resize(80, ' ');
    text += card;
  }
  text.resize(3200, ' ');
  SegyReelHeader reel{};
  std::copy(text.begin(), text.end(), reel.begin());
  const SegySsInfo info = Extract(reel);
  EXPECT_STREQ(info.job_number, "JOBX");
  EXPECT_STREQ(info.title1, "SURVEY TITLE");
  EXPECT_EQ(info.total_traces, 77);
}

TEST(ExtractSsInfoFromSegy, KeywordsAreFoundInsideLongerKeys) {
  // Three blank cards keep the keywords out of the job and title places, and show that blank cards
  // there do not end the scan.
  const SegySsInfo info = Extract(WithCards(
      {"", "", "", "my own NUMBER OF STACKS value = 8", std::string(40, 'k') + " NUMBER OF TRACES = 9",
       "NOMINAL FREQUENCY = 1e30", "NUMBER OF TRACES = 0", "TIMEZERO AT POINT = 0"}));
  EXPECT_EQ(info.number_of_stacks, 8);
  // The later card with 0 traces does not replace the 9, so a count of 0 is treated as not
  // supplied.
  EXPECT_EQ(info.total_traces, 9) << "a key longer than 31 characters still matches";
  EXPECT_EQ(info.nominal_frequency, 0) << "beyond 32 bits: not stored";
  EXPECT_EQ(info.timezero_sample, 0);
}

TEST(ExtractSsInfoFromSegy, GainValuesAreCountedOverAllGainCards) {
  SegySsInfo info = Extract(WithCards({"", "", "", "NUMBER OF GAIN PTS = 3", "GAIN POINTS (db) =   1.500  -3.000   6.250"}));
  EXPECT_EQ(info.num_gain_pts, 3);
  EXPECT_EQ(info.gain_values, (std::vector<double>{1.5, -3.0, 6.25}));

  // Values continue from card to card: 1 and 2 from the first, 3 from the second, where the x ends
  // the reading and the 4 is lost.
  info = Extract(WithCards({"", "", "", "NUMBER OF GAIN PTS = 5", "GAIN POINTS (db) = 1 2", "GAIN POINTS (db) = 3 x 4"}));
  EXPECT_EQ(info.num_gain_pts, 3) << "lowered to the values found";
  EXPECT_EQ(info.gain_values, (std::vector<double>{1, 2, 3}));

  // The announced count is also the upper limit, so the third value is dropped.
  info = Extract(WithCards({"", "", "", "NUMBER OF GAIN PTS = 2", "GAIN POINTS (db) = 1 2 3"}));
  EXPECT_EQ(info.gain_values, (std::vector<double>{1, 2}));

  // The x behind the 0 ends the reading, so four announced values shrink to two.
  info = Extract(WithCards({"", "", "", "NUMBER OF GAIN PTS = 4", "GAIN POINTS (db) = 1 0x10 inf nan"}));
  EXPECT_EQ(info.gain_values, (std::vector<double>{1, 0})) << "finite decimal numbers only; 0x10 reads as its 0";

  info = Extract(WithCards({"", "", "", "NUMBER OF GAIN PTS = 4"}));
  EXPECT_EQ(info.num_gain_pts, 0);
  EXPECT_TRUE(info.gain_values.empty());

  // The gain card comes first here, so its values are passed over, and the count that follows does
  // not bring them back.
  info = Extract(WithCards({"", "", "", "GAIN POINTS (db) = 1 2", "NUMBER OF GAIN PTS = 1"}));
  EXPECT_EQ(info.num_gain_pts, 0) << "no count above 1 before the values";
}

TEST(ExtractSsInfoFromSegy, ValuesTheCardsDoNotSupplyStayAsTheCallerSetThem) {
  // Values set beforehand act as defaults. A trace count of -1 and a voltage of 0 count as not
  // supplied, and units without a card keep their text.
  SegySsInfo info;
  info.total_traces = 44;
  info.pulser_voltage = 3;
  strcpy(info.position_units, "feet");
  ExtractSsInfoFromSegy(&info, WithCards({"", "", "", "NUMBER OF TRACES = -1", "PULSER VOLTAGE (V) = 0"}));
  EXPECT_EQ(info.total_traces, 44);
  EXPECT_EQ(info.pulser_voltage, 3.0);
  EXPECT_STREQ(info.position_units, "feet");
  EXPECT_TRUE(info.proc_hist.empty());
  // Without history the size stays 0, not the 1 that a lone terminating zero would give.
  EXPECT_EQ(info.proc_hist_size, 0);

  SegySsInfo untouched;
  untouched.total_traces = 5;
  // 100 bytes cannot hold the 3200-byte text header, so the struct is left as it was.
  const uint8_t too_short[100] = {};
  ExtractSsInfoFromSegy(&untouched, too_short);
  EXPECT_EQ(untouched.total_traces, 5);
}

}  // namespace
}  // namespace karvel
