/*
 * Builds a 3600-byte SEG-Y reel header in memory from survey values. BuildSegyReelHdr blanks and
 * numbers the forty text cards, lets WriteCards fill them through a CardWriter, and then replaces
 * unprintable bytes. After that it zeroes the binary part and stores the same survey values there
 * in little-endian order, clamped or cut to their fields. The order matters: each part is cleared
 * before it is filled, and the fixed-size text fields rely on the zeros for their end.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/byte_order.h"
#include "core/formats/dt1/hd_text.h"
#include "core/formats/segy/segy_reel_header.h"
#include "core/formats/text/string_printf.h"

namespace karvel {
namespace {

constexpr size_t kContentColumn = 4;  // column 5, behind "Cnn "
// Columns 5 to 79: the last column of a card is not read back.
constexpr size_t kCardText = segy::kCardSize - kContentColumn - 1;
constexpr size_t kGainCardFlush = 66;

bool Given(const char* text) { return text && *text; }

// Writes the text header card by card, each text from column 5 of the
// current card; nothing is written once the forty cards are used.
class CardWriter {
 public:
  // Keeps a reference to the header, which must outlive the writer. The "Cnn " labels are not
  // written here and have to be in place already.
  explicit CardWriter(SegyReelHeader& reel) : reel_(reel) {}

  bool HasCard() const { return card_ < segy::kCardCount; }
  void Next() { ++card_; }
  // Puts at most `max_chars` characters on the current card.
  void Put(std::string_view text, size_t max_chars = kCardText) {
    if (!HasCard()) return;
    // The card limit applies whatever max_chars says, so no text can run into the next card's
    // label. The rest of the card keeps its blanks.
    const size_t count = std::min({text.size(), max_chars, kCardText});
    std::memcpy(reel_.data() + card_ * segy::kCardSize + kContentColumn, text.data(), count);
  }
  void PutCard(std::string_view text, size_t max_chars = kCardText) {
    Put(text, max_chars);
    Next();
  }

 private:
  SegyReelHeader& reel_;
  size_t card_ = 0;
};

// The text split at its line feeds; a text ending in a line feed has no
// empty last line.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    // Without a further line feed find gives npos, min turns that into the text's size, and the
    // step past it ends the loop. "a\nb\n" gives "a" and "b"; an empty text gives no lines.
    const size_t end = std::min(text.find('\n', start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

int16_t ClampToInt16(long long value) {
  // Clamping comes before the cast, so 40000 is stored as 32767 and not as a negative number.
  return static_cast<int16_t>(std::clamp<long long>(value, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

int16_t TruncateToInt16(double value) {
  // NaN passes through clamp unchanged and has no defined conversion to an integer, so it is
  // caught first. Other values lose their fraction towards zero: 400.9 becomes 400.
  if (std::isnan(value)) return 0;
  return static_cast<int16_t>(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

float ToFloat(double value) {
  // Converting a double beyond the float range is undefined, so such a value becomes the largest
  // float of its sign.
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(value, -kMax, kMax));
}

// Puts at most `max_chars` characters of `text` at `offset`; the zero
// after them is already there.
void PutText(SegyReelHeader& reel, size_t offset, std::string_view text, size_t max_chars) {
  std::memcpy(reel.data() + offset, text.data(), std::min(text.size(), max_chars));
}

int MeasurementSystem(const char* units) {
  if (!units) return 0;
  const std::string_view text(units);
  // The search respects case and finds parts of words: "meters" gives 1 and "feet" gives 2, while
  // "Meters" or "ft" gives 0.
  const auto has = [&text](const char* word) { return text.find(word) != std::string_view::npos; };
  if (has("meter") || has("metre")) return 1;
  if (has("feet") || has("inches")) return 2;
  return 0;
}

void WriteCards(CardWriter& cards, const SurveyHeaderValues& v, const char* extra_text) {
  if (Given(v.job_number)) cards.Put(v.job_number, 10);
  // The first card is used up even without a job number, so titles start on the second card.
  cards.Next();
  if (Given(v.title1)) {
    cards.PutCard(v.title1, 69);
    if (Given(v.title2)) cards.PutCard(v.title2, 69);
  } else if (Given(extra_text)) {
    // At most two lines of the extra text stand in for the titles. With neither, the date moves up
    // to the second card.
    const std::vector<std::string> lines = Lines(extra_text);
    for (size_t i = 0; i < std::min<size_t>(2, lines.size()); ++i) cards.PutCard(lines[i], 69);
  }
  // These fourteen cards are always put. With the job card and two titles that makes 17, which
  // leaves 23 for the optional values, the gains and the history.
  cards.PutCard(StringPrintf("%02d/%02d/%02d  (DD/MM/YY)", v.date1, v.date2, v.date3));
  cards.PutCard(StringPrintf("NUMBER OF TRACES     = %ld", v.num_traces));
  cards.PutCard(StringPrintf("NUMBER OF PTS/TRC    = %ld", v.num_samples));
  cards.PutCard(StringPrintf("TIMEZERO AT POINT    = %ld", v.time_zero_sample));
  cards.PutCard(StringPrintf("TOTAL TIME WINDOW    = %d  ns", v.total_time_ns));
  cards.PutCard(StringPrintf("STARTING POSITION    = %f", v.start_pos));
  cards.PutCard(StringPrintf("FINAL POSITION       = %f", v.final_pos));
  cards.PutCard(StringPrintf("STEP SIZE USED       = %f", v.step_size));
  cards.PutCard(StringPrintf("POSITION UNITS       = %s", Given(v.pos_units) ? v.pos_units : "unknown"));
  cards.PutCard(StringPrintf("NOMINAL FREQUENCY    = %f  MHz", v.ant_freq));
  cards.PutCard(StringPrintf("ANTENNA SEPARATION   = %f", v.ant_sep));
  cards.PutCard(StringPrintf("PULSER VOLTAGE (V)   = %f", v.pulser_voltage));
  cards.PutCard(StringPrintf("NUMBER OF STACKS     = %d", v.num_stacks));
  cards.PutCard(StringPrintf("SURVEY MODE          = %s", Given(v.survey_mode) ? v.survey_mode : "unknown"));
  if (Given(v.source_file)) cards.PutCard(StringPrintf("SOURCE DATA FILE     = %s", v.source_file));
  if (v.traces_per_sec > 0) cards.PutCard(StringPrintf("TRACES PER SECOND    = %f", v.traces_per_sec));
  if (v.meters_per_mark > 0) cards.PutCard(StringPrintf("METERS PER MARK      = %f", v.meters_per_mark));
  // Gains and history share the remaining cards in this order, so a long gain list can push the
  // history off the header.
  if (v.gain_values && v.num_gain_pts > 0) {
    cards.PutCard(StringPrintf("NUMBER OF GAIN PTS   = %d", v.num_gain_pts));
    for (const std::string& line : GainLines(v.num_gain_pts, v.gain_values, kGainCardFlush)) cards.PutCard(line);
  }
  if (Given(v.proc_hist)) {
    // One card per history line, each CR LF pair taken as a blank and a line
    // end; the text after the last line end goes on the card that follows.
    std::string history(v.proc_hist);
    for (size_t i = 0; i + 1 < history.size(); ++i)
      if (history[i] == '\r' && history[i + 1] == '\n') history[i] = ' ';
    size_t start = 0;
    // Stops when the cards run out or no line end is left. Each line is cut at 74 characters, so
    // the end of a longer one is lost and not carried to the next card.
    for (size_t end; cards.HasCard() && (end = history.find('\n', start)) != std::string::npos; start = end + 1)
      cards.PutCard(std::string_view(history).substr(start, end - start), 74);
    // Takes the whole history when it has no line end. After a final line end the text here is
    // empty and the card stays blank.
    cards.Put(std::string_view(history).substr(start), 74);
  }
}

}  // namespace

void BuildSegyReelHdr(const SurveyHeaderValues& v, const char* extra_text, SegyReelHeader* reel_hdr) {
  if (!reel_hdr) return;
  SegyReelHeader& reel = *reel_hdr;
  // The header is overwritten before the values are read, so none of the texts in v may point into
  // it.
  std::fill_n(reel.begin(), segy::kTextHeaderSize, static_cast<uint8_t>(' '));
  // Exactly four characters are copied, "C01 " to "C40 ", without the terminating zero.
  for (size_t card = 0; card < segy::kCardCount; ++card)
    std::memcpy(reel.data() + card * segy::kCardSize, StringPrintf("C%02zu ", card + 1).c_str(), 4);
  CardWriter cards(reel);
  WriteCards(cards, v, extra_text);
  // Only printable characters and blanks in the text header.
  for (size_t i = 0; i < segy::kTextHeaderSize; ++i) {
    // As a signed value every byte from 128 up is negative, so one comparison catches those
    // together with control characters such as tabs and CR. It runs after WriteCards because the
    // caller's texts go in unfiltered.
    const auto value = static_cast<signed char>(reel[i]);
    if (value < 33 || value > 126) reel[i] = ' ';
  }

  std::fill(reel.begin() + segy::kTextHeaderSize, reel.end(), 0);
  const bool gain_given = v.gain_values && v.num_gain_pts > 0;
  // A single sample has no interval.
  const long long interval =
      v.num_samples > 1 ? static_cast<long long>(v.total_time_ns) * 1000 / (v.num_samples - 1) : 0;
  StoreI16LE(reel, segy::kTracesPerRecord, 1);
  // The interval is nanoseconds times 1000 over the gaps between samples: 100 ns with 501 samples
  // gives 100000 / 500 = 200 picoseconds. The product is formed in long long so that a long time
  // window cannot overflow.
  StoreI16LE(reel, segy::kInterval, ClampToInt16(interval));
  StoreI16LE(reel, segy::kFieldInterval, ClampToInt16(interval));
  StoreI16LE(reel, segy::kSamples, ClampToInt16(v.num_samples));
  StoreI16LE(reel, segy::kFieldSamples, ClampToInt16(v.num_samples));
  // Format 3 means two bytes per sample, as ReadSegyReelHdr counts them. A caller whose traces
  // differ must store its own format afterwards, as ReverseSegy does.
  StoreI16LE(reel, segy::kFormat, 3);
  StoreI16LE(reel, segy::kSortingCode, 3);
  StoreI16LE(reel, segy::kGainRecovery, gain_given ? 1 : 2);
  StoreI16LE(reel, segy::kAmplitudeRecovery, gain_given ? 4 : 1);
  StoreI16LE(reel, segy::kMeasurementSystem, static_cast<int16_t>(MeasurementSystem(v.pos_units)));
  // Above 32767 traces only the text card carries the true number.
  StoreI16LE(reel, segy::kExtNumTraces, ClampToInt16(v.num_traces));
  // Each text limit is one below its field's size, 9 of 10 bytes here, so a zero always ends the
  // text.
  if (v.job_number) PutText(reel, segy::kExtJobNumber, v.job_number, 9);
  if (Given(v.title1)) {
    PutText(reel, segy::kExtTitle1, v.title1, 69);
    if (v.title2) PutText(reel, segy::kExtTitle2, v.title2, 69);
  } else if (extra_text) {
    const std::string_view extra(extra_text);
    // Only the first line is kept, or the whole text when it has no line feed. The second title
    // field stays zero, although WriteCards may put a second line on a card.
    PutText(reel, segy::kExtTitle1, extra.substr(0, extra.find('\n')), 69);
  }
  PutText(reel, segy::kExtDate, StringPrintf("%02d/%02d/%02d (D/M/Y)", v.date1, v.date2, v.date3), 19);
  StoreI16LE(reel, segy::kExtStacks, ClampToInt16(v.num_stacks));
  StoreI16LE(reel, segy::kExtPulserVoltage, TruncateToInt16(v.pulser_voltage));
  if (v.survey_mode) PutText(reel, segy::kExtSurveyMode, v.survey_mode, 19);
  StoreF32LE(reel, segy::kExtFrequency, ToFloat(v.ant_freq));
}

}  // namespace karvel
