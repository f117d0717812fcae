// Conventions shared by S&S HD info files and the SEG-Y text headers that
// carry the same survey values: the keyword list and the gain lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvel {

// The HD keywords by index. HD files are scanned for the first 13; SEG-Y
// text headers for all 17.
inline constexpr const char* kHdKeywords[] = {
    "NUMBER OF TRACES",   "NUMBER OF PTS/TRC", "TIMEZERO AT POINT",  "TOTAL TIME WINDOW",
    "STARTING POSITION",  "FINAL POSITION",    "STEP SIZE USED",     "POSITION UNITS",
    "NOMINAL FREQUENCY",  "ANTENNA SEPARATION", "PULSER VOLTAGE (V)", "NUMBER OF STACKS",
    "SURVEY MODE",        "TRACES PER SECOND", "METERS PER MARK",    "NUMBER OF GAIN PTS",
    "GAIN POINTS"};
inline constexpr int kHdFileKeywordCount = 13;
inline constexpr int kSegyKeywordCount = 17;
enum HdKeyword {
  kHdNumTraces = 0, kHdNumSamples = 1, kHdTimeZero = 2, kHdTotalTime = 3, kHdStartPos = 4,
  kHdFinalPos = 5, kHdStepSize = 6, kHdPosUnits = 7, kHdAntFreq = 8, kHdAntSep = 9,
  kHdPulserVoltage = 10, kHdNumStacks = 11, kHdSurveyMode = 12, kHdTracesPerSec = 13,
  kHdMetersPerMark = 14, kHdNumGainPts = 15, kHdGainPoints = 16
};

// A "KEY = value" line split at its first "=", both parts trimmed.
struct KeywordLine {
  std::string key;
  std::string value;
};
// Nothing when the line holds no "=".
std::optional<KeywordLine> SplitKeywordLine(std::string_view line);

// Index of the keyword equal to `key` among the first 13, or -1.
int MatchHdKeyword(std::string_view key);
// Index of the first of the 17 keywords that occurs anywhere inside `key`,
// or -1 (so a card prefix in front does not disturb the match).
int FindHdKeywordInside(std::string_view key);

// The gain lines: "GAIN POINTS (db) =" followed by " %7.3f" of each value;
// before a value, a line that already holds `flush_at` characters or more is
// finished and a new one starts as "GAIN POINTS (db) = ". The last line is
// kept when it holds 20 characters or more.
std::vector<std::string> GainLines(int count, const double* values, size_t flush_at);

}  // namespace karvel
