/*
 * Turns the text header of a SEG-Y file into survey values. The buffer is cut into forty cards,
 * and the card prefix, if in use, is dropped from each. Job number, titles and date are then taken
 * by position, and the rest by keyword. Keyword cards are applied in the order they stand, which
 * matters for the gain list, since its count has to be known before its values. The gain count is
 * then fitted to the values found, and the processing history is gathered last, from the uncut
 * cards.
 */
#include "core/formats/segy/segy_ss_info.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "core/formats/dt1/hd_text.h"
#include "core/formats/text/leading_number.h"
#include "core/formats/segy/segy_reel_header.h"
#include "core/formats/text/text_field.h"
#include "core/formats/text/trim_str.h"

namespace karvel {
namespace {

constexpr size_t kPrefixLength = 4;  // "Cnn "
constexpr size_t kMinHistoryCard = 5;
constexpr int kInt32Max = std::numeric_limits<int32_t>::max();

// The forty cards as texts of at most 79 characters, each up to its first
// zero byte (the last column is left out).
std::vector<std::string> Cards(std::span<const uint8_t> text) {
  // The caller has checked that the buffer holds the whole text header, so no card reaches past
  // its end. The result has an entry for every card, even empty ones, which lets callers index the
  // first cards directly.
  std::vector<std::string> cards;
  for (size_t card = 0; card < segy::kCardCount; ++card) {
    const auto* begin = reinterpret_cast<const char*>(text.data() + card * segy::kCardSize);
    cards.emplace_back(begin, strnlen(begin, segy::kCardSize - 1));
  }
  return cards;
}

// Clamping the start keeps substr from throwing on a card shorter than the prefix: a 2-character
// card with skip 4 gives "".
std::string FromColumn(const std::string& card, size_t skip) {
  return card.substr(std::min(skip, card.size()));
}

template <size_t N>
void TakeText(char (&field)[N], const std::string& text, size_t max_chars) {
  SetTextField(field, TrimStr(text), max_chars);
}

std::optional<long long> NonNegative(std::optional<long long> value) {
  return value && *value >= 0 ? value : std::nullopt;
}

// Day, month and year of a date card, each only when its number is there.
struct DateNumbers {
  std::optional<long long> first, second, third;
};

// The text must hold at least one slash, as the caller's search ensures. In "DATE 12/05/98" the
// first slash is at 7, so the first number is read from position 5 and gives 12, followed by 5 and
// 98.
DateNumbers ReadDate(const std::string& text) {
  DateNumbers date;
  const size_t slash1 = text.find('/');
  const size_t start = slash1 >= 2 ? slash1 - 2 : 0;
  date.first = LeadingInteger(text.substr(start, slash1 - start));
  const size_t slash2 = text.find('/', slash1 + 1);
  // With a single slash the second and third numbers stay unset, and the caller then stores no
  // date at all.
  if (slash2 == std::string::npos) return date;
  date.second = LeadingInteger(text.substr(slash1 + 1, slash2 - slash1 - 1));
  date.third = LeadingInteger(text.substr(slash2 + 1));
  return date;
}

// Stores the date bits, keeping the time of day. The year counts from 1900:
// two-digit years below 70 are in the 2000s, and four-digit years (1900 on)
// are taken as they stand, so a card written with either reads back.
void StoreDate(PackedDateTime& when, long long day, long long month, long long year) {
  // Both 5 and 2005 become 105, and both 98 and 1998 become 98.
  if (year < 70) year += 100;
  else if (year >= 1900) year -= 1900;
  // The % operator keeps the sign of a negative value, so the base is added to bring it into
  // range: year 75 gives -5, stored as 123. Reducing each part to its own width also keeps it out
  // of its neighbours' bits.
  const auto modulo = [](long long value, long long base) {
    return static_cast<uint32_t>(((value % base) + base) % base);
  };
  when.value = (when.value & 0xFFFFu) | (modulo(year - 80, 128) << 25) | (modulo(month, 16) << 21) |
               (modulo(day, 32) << 16);
}

void StoreCount(int32_t& field, const std::string& text, long long minimum) {
  const long long value = LeadingInteger(text).value_or(0);
  // Text without a number counts as 0, so a minimum of 1 leaves the field as it was. The upper
  // bound keeps the cast from changing the value.
  if (value >= minimum && value <= kInt32Max) field = static_cast<int32_t>(value);
}

double Real(const std::string& text) { return LeadingDouble(text).value_or(0.0); }

void StorePositive(double& field, const std::string& text) {
  // Zero, negative and unreadable values leave the field unchanged.
  if (Real(text) > 0) field = Real(text);
}

// Numbers separated by blanks, appended to the gain values until the text
// ends or the count is reached.
void AppendGainValues(SegySsInfo& info, const std::string& text) {
  std::string_view rest = text;
  while (static_cast<int32_t>(info.gain_values.size()) < info.num_gain_pts) {
    size_t used = 0;
    const std::optional<double> value = LeadingDouble(rest, used);
    // Anything that is not a number ends this card only; the next gain card goes on filling the
    // same list.
    if (!value) break;
    info.gain_values.push_back(*value);
    // Stepping past the number just read is what moves the loop on to the next one.
    rest.remove_prefix(used);
  }
}

void ApplyCard(SegySsInfo& info, const KeywordLine& line) {
  const std::string& value = line.value;
  switch (FindHdKeywordInside(line.key)) {
    case kHdNumTraces: StoreCount(info.total_traces, value, 1); break;
    case kHdNumSamples: StoreCount(info.in_samps_per_trace, value, 1); break;
    case kHdNumStacks: StoreCount(info.number_of_stacks, value, 1); break;
    case kHdTimeZero: StoreCount(info.timezero_sample, value, 0); break;
    case kHdTotalTime: StorePositive(info.in_time_window, value); break;
    case kHdAntSep: StorePositive(info.antenna_separation, value); break;
    case kHdPulserVoltage: StorePositive(info.pulser_voltage, value); break;
    case kHdTracesPerSec: StorePositive(info.traces_per_sec, value); break;
    case kHdMetersPerMark: StorePositive(info.meters_per_mark, value); break;
    case kHdAntFreq:
      // The range is checked before the cast because converting a double outside the int32_t range
      // is undefined. The fraction is cut off, so 112.5 is stored as 112.
      if (Real(value) > 0 && Real(value) < kInt32Max) info.nominal_frequency = static_cast<int32_t>(Real(value));
      break;
    // Positions and step may be zero or negative, so they are stored without a sign check.
    case kHdStartPos: info.starting_position = Real(value); break;
    case kHdFinalPos: info.final_position = Real(value); break;
    case kHdStepSize: info.position_step_size = Real(value); break;
    case kHdPosUnits: SetTextField(info.position_units, value); break;
    case kHdSurveyMode: SetTextField(info.survey_mode, value); break;
    case kHdNumGainPts: {
      const long long count = LeadingInteger(value).value_or(0);
      // A count outside this range leaves both the earlier count and the earlier list in place.
      if (count > 1 && count <= kInt32Max) {
        // A new count starts a new list; it fills as the gain cards are read.
        info.num_gain_pts = static_cast<int32_t>(count);
        info.gain_values.clear();
      }
      break;
    }
    case kHdGainPoints:
      if (info.num_gain_pts >= 1) AppendGainValues(info, value);
      break;
    default: break;
  }
}

// The cards after the first "SURVEY MODE" card, each trimmed and without its
// prefix, up to the first card with fewer than 5 characters.
void ReadHistory(SegySsInfo& info, const std::vector<std::string>& cards, size_t skip) {
  const auto mode_card = std::find_if(cards.begin(), cards.end(), [](const std::string& card) {
    return card.find(kHdKeywords[kHdSurveyMode]) != std::string::npos;
  });
  if (mode_card == cards.end()) return;
  std::string history;
  for (auto card = mode_card + 1; card != cards.end(); ++card) {
    const std::string trimmed = TrimStr(*card);
    // The limit grows with the prefix: with skip 4, a trimmed card under 9 characters, such as a
    // bare "C25", ends the history. It also guarantees that substr below starts inside the card.
    if (trimmed.size() < skip + kMinHistoryCard) break;
    history += trimmed.substr(skip) + "\n";
  }
  if (history.empty()) return;
  // The size counts the terminating zero, so "ABCDE\n" gives 7. It has to be taken before the
  // string is moved away.
  info.proc_hist_size = static_cast<int32_t>(history.size() + 1);
  info.proc_hist = std::move(history);
}

}  // namespace

void ExtractSsInfoFromSegy(SegySsInfo* info, std::span<const uint8_t> reel_hdr) {
  if (!info || reel_hdr.size() < segy::kTextHeaderSize) return;
  const std::vector<std::string> cards = Cards(reel_hdr);
  // The second card alone decides whether all forty cards are cut by the prefix.
  const size_t skip = !cards[1].empty() && (cards[1][0] == 'C' || cards[1][0] == 'c') ? kPrefixLength : 0;
  std::vector<std::string> texts;
  for (const std::string& card : cards) texts.push_back(FromColumn(card, skip));

  // Emptied first, so that names from an earlier read do not remain when no card supplies new
  // ones.
  info->job_number[0] = info->title1[0] = info->title2[0] = '\0';
  const auto date_card = std::find_if(texts.begin(), texts.end(),
                                      [](const std::string& text) { return text.find('/') != std::string::npos; });
  if (date_card == texts.end()) {
    const auto take_unless_keyword = [&texts](auto& field, size_t card, size_t max_chars) {
      // An equals sign marks a keyword card, which must not end up as a job number or title.
      if (texts[card].find('=') == std::string::npos) TakeText(field, texts[card], max_chars);
    };
    take_unless_keyword(info->job_number, 0, 9);
    take_unless_keyword(info->title1, 1, 69);
    take_unless_keyword(info->title2, 2, 69);
  } else {
    // Counted from 1. Only cards before the date card are names: with the date on the third card,
    // card is 3, so job number and first title are filled and the second title stays empty.
    const size_t card = static_cast<size_t>(date_card - texts.begin()) + 1;
    const DateNumbers date = ReadDate(*date_card);
    if (card >= 2) TakeText(info->job_number, texts[0], 9);
    if (card >= 3) TakeText(info->title1, texts[1], 69);
    if (card >= 4) TakeText(info->title2, texts[2], 69);
    if (NonNegative(date.first) && NonNegative(date.second) && NonNegative(date.third))
      StoreDate(info->time_date_created, *date.first, *date.second, *date.third);
  }

  for (const std::string& text : texts) {
    if (const std::optional<KeywordLine> line = SplitKeywordLine(text)) ApplyCard(*info, *line);
  }
  // Covers a negative count passed in by the caller, which the minimum below would let through.
  if (info->gain_values.empty()) info->num_gain_pts = 0;
  // The count never exceeds the list: 8 announced and 5 read gives 5.
  info->num_gain_pts = std::min(info->num_gain_pts, static_cast<int32_t>(info->gain_values.size()));

  ReadHistory(*info, cards, skip);
}

}  // namespace karvel
