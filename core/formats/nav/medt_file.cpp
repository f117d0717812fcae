/*
 * Writes an editable listing of marks and turns the edited listing back into a mark file.
 * SaveMedtFile and ParseOpenMedtFile depend on each other's layout: 40 header tokens, then three
 * tokens per mark, then an end word. The parser knows tokens by position and by whether they read
 * as zero, as words do, so a change to the header's wording that alters its word count must be
 * matched in HeaderRule and kHeaderTokens. ParseMedtFile joins the parts and writes whatever rows
 * were accepted, even when a later one is bad.
 */
#include "core/formats/nav/medt_file.h"

#include <cctype>
#include <cstdio>
#include <iterator>
#include <optional>

#include "core/formats/nav/nav_file_writers.h"
#include "platform/path.h"

namespace karvel {
namespace {

const char* const kMedtMessages[] = {
    "ParseMedtFile() No errors.",
    "User has editted first line of text in indicated MEDT file. Program cannot accurately "
        "extract MRK file. Re-edit file indicated in ERROR REPORT box.",
    "User has editted second line of text in indicated MEDT file. Program cannot accurately "
        "extract MRK file. Re-edit file indicated in ERROR REPORT box.",
    "User has editted the third or fourth line of text in indicated MEDT file. Program cannot "
        "accurately extract MRK file. Re-edit file indicated in ERROR REPORT box.",
    "A MARK NUMBER in the indicated file was read in as a character. The file either ended "
        "prematurely or the user editted the file in this position. Re-edit file indicated in "
        "ERROR REPORT box.",
    "A TRACE NUMBER in the indicated file was read in as a character. The file either ended "
        "prematurely or the user editted the file in this position. Re-edit file indicated in "
        "ERROR REPORT box.",
    "The first DIFFERENCE FROM PREVIOUS should be the default *****. In the indicated file "
        "something else was found. The file either ended prematurely or the user editted the "
        "file in this position. Re-edit file indicated in ERROR REPORT box.",
    "A DIFFERENCE FROM PREVIOUS value in the indicated file was read in as a character. The "
        "file either ended prematurely or the user editted the file in this position. Re-edit "
        "file indicated in ERROR REPORT box.",
    "There is additional numeric data in the position that should read FILE_END.  Re-edit "
        "file indicated in ERROR REPORT box.",
    "The file was not found.",
    "ParseMedtFile() ERROR: Unable to create the MRK file.",
    "ParseMedtFile() ERROR: Unable to write the MRK file.",
};
static_assert(std::size(kMedtMessages) == static_cast<size_t>(ParseMedtFileStatus::kCount), "one message per outcome");

// Indexed by the status number like the messages, so both tables keep the order of the enum.
const char* const kMedtStatusNames[] = {"kParsed", "kLine1Edited", "kLine2Edited", "kLine3Or4Edited", "kBadMarkNumber", "kBadTraceNumber", "kBadFirstDifference", "kBadDifference", "kDataAfterEnd", "kNotFound", "kMrkNotCreated", "kMrkNotWritten"};
static_assert(std::size(kMedtStatusNames) == static_cast<size_t>(ParseMedtFileStatus::kCount), "one name per outcome");


// Reads the next run of non-blank characters, keeping at most
// kMaxMedtTokenChars of it. At the end of the listing the token is empty.
std::string ReadToken(std::FILE* file) {
  // Line ends count as blanks, so changed spacing or line breaks in the listing go unnoticed.
  int c = std::fgetc(file);
  while (c != EOF && std::isspace(c)) c = std::fgetc(file);
  std::string token;
  for (; c != EOF && !std::isspace(c); c = std::fgetc(file)) {
    // Characters past the limit are read but dropped; left in the stream, they would be taken for
    // the next token.
    if (token.size() < kMaxMedtTokenChars) token += static_cast<char>(c);
  }
  return token;
}

// Header checks: tokens 1 to 40 of the listing's first four lines. Words
// must read as 0, the two counts as non-zero.
struct HeaderToken {
  bool isCount;
  ParseMedtFileStatus error;
};

// The limits follow the text SaveMedtFile writes. "number of marks found in file =" is 7 tokens,
// so its count is the 8th; the second line has 5 words and its count is the 14th; the third and
// fourth lines add 19 and 7 words, up to 40.
HeaderToken HeaderRule(int index) {  // index 1..40
  if (index <= 7) return {false, ParseMedtFileStatus::kLine1Edited};
  if (index == 8) return {true, ParseMedtFileStatus::kLine1Edited};
  if (index <= 13) return {false, ParseMedtFileStatus::kLine2Edited};
  if (index == 14) return {true, ParseMedtFileStatus::kLine2Edited};
  return {false, ParseMedtFileStatus::kLine3Or4Edited};
}

constexpr int kHeaderTokens = 40;
constexpr const char* kFirstDifference = "*****";

// Checks the listing and collects the mark file's lines as far as it is
// sound: none when a header line was edited, else the count and the traces
// before the first bad row.
ParseMedtFileStatus ParseOpenMedtFile(std::FILE* medt, int expectedMarks, std::optional<MrkLines>& lines) {
  for (int index = 1; index <= kHeaderTokens; ++index) {
    const HeaderToken rule = HeaderRule(index);
    const bool nonZero = MedtTokenValue(ReadToken(medt)) != 0;
    // Words are not compared with the original text. A word removed from the first line is noticed
    // because the count moves to position 7, where zero is due. The counts need only be non-zero;
    // they are not checked against expectedMarks.
    if (nonZero != rule.isCount) return rule.error;
  }
  // Set only once the header has passed; until then the caller finds no lines and writes none.
  lines = MrkLines{expectedMarks, {}, std::nullopt};
  // The caller's expectedMarks, not the listing's own count, sets the rows read. With too few rows
  // the end word lands in a mark number's place and gives kBadMarkNumber; with too many, a number
  // stands where the end word is due and gives kDataAfterEnd.
  for (int row = 0; row < expectedMarks; ++row) {
    const std::string markNumber = ReadToken(medt);
    const std::string traceNumber = ReadToken(medt);
    const std::string difference = ReadToken(medt);
    if (MedtTokenValue(markNumber) == 0) return ParseMedtFileStatus::kBadMarkNumber;
    const int32_t trace = MedtTokenValue(traceNumber);
    if (trace == 0) return ParseMedtFileStatus::kBadTraceNumber;
    if (row == 0 && difference != kFirstDifference) return ParseMedtFileStatus::kBadFirstDifference;
    // The difference must be non-zero but is not compared with the trace numbers, so an editor may
    // change a trace without correcting it.
    if (row > 0 && MedtTokenValue(difference) == 0) return ParseMedtFileStatus::kBadDifference;
    // Added only after the whole row has passed, so a bad row leaves no trace in the mark file.
    lines->traces.push_back(trace);
  }
  // A missing token and the word "END_FILE" both read as 0.
  if (MedtTokenValue(ReadToken(medt)) != 0) return ParseMedtFileStatus::kDataAfterEnd;
  return ParseMedtFileStatus::kParsed;
}

}  // namespace

WriteResult SaveMedtFile(const std::string& name, int expectedMarks,
                         const std::vector<int32_t>& marks) {
  AtomicOutput out(name, "w");
  if (!out.is_open()) return WriteResult::kNotCreated;
  std::FILE* file = out.file();
  // Without marks the listing stays empty. Parsed later, it fails with kLine1Edited, because the
  // 8th token is missing and reads as 0.
  if (!marks.empty()) {
    std::fprintf(file, "number of marks found in file = %5d\n", static_cast<int>(marks.size()));
    std::fprintf(file, "number of marks expected = %5d\n", expectedMarks);
    std::fprintf(file,
                 "AFTER EDITING THE NUMBER OF MARKS FOUND MUST EQUAL THE NUMBER EXPECTED. DO NOT "
                 "EDIT TEXT IN THIS FILE!\n");
    std::fprintf(file, "mark number    trace number    difference from previous\n");
    std::fprintf(file, "%4d    %15d   %15s\n", 1, marks[0], kFirstDifference);
    // Starts at the second mark, as the first has no predecessor: marks 120 and 260 give a second
    // row with difference 140.
    for (size_t i = 1; i < marks.size(); ++i) {
      std::fprintf(file, "%4d    %15d   %15d\n", static_cast<int>(i + 1), marks[i],
                   marks[i] - marks[i - 1]);
    }
    std::fprintf(file, "END_FILE\n");
  }
  return FinishWrittenFile(out);
}

// Reads an optional sign and the digits after it, and stops at the first other character: "12abc"
// gives 12, "-5" gives -5, "*****" and "" give 0.
int32_t MedtTokenValue(const std::string& token) {
  size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  long long value = 0;
  for (; i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])); ++i) {
    // Held just beyond the 32-bit range so that it cannot overflow.
    if (value <= INT32_MAX) value = value * 10 + (token[i] - '0');
  }
  if (negative) value = -value;
  // For "4294967296" the collected value is above the range and comes back as INT32_MAX; with a
  // minus sign it gives INT32_MIN.
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

ParseMedtFileStatus ParseMedtFile(const std::string& medtName, const std::string& mrkName, int expectedMarks) {
  std::FILE* medt = OpenFile(medtName, "r");
  // The mark file is kept whatever the listing's checks find (empty or cut
  // at the first error, which shows where the listing went wrong); only a
  // failed write leaves an older mark file as it was.
  AtomicOutput mrk(mrkName, "w");
  if (!medt) {
    // The result is not looked at, since the missing listing is what gets reported.
    FinishWrittenFile(mrk);
    return ParseMedtFileStatus::kNotFound;
  }
  if (!mrk.is_open()) {
    // The listing is a plain FILE pointer, so each return after a successful open has to close it
    // first.
    std::fclose(medt);
    return ParseMedtFileStatus::kMrkNotCreated;
  }
  std::optional<MrkLines> lines;
  const ParseMedtFileStatus status = ParseOpenMedtFile(medt, expectedMarks, lines);
  std::fclose(medt);
  if (lines) WriteMrkLines(mrk.file(), *lines);
  const WriteResult written = FinishWrittenFile(mrk);
  // A fault in the listing takes precedence: a failed write is reported only when the listing
  // itself was sound.
  if (status == ParseMedtFileStatus::kParsed && written != WriteResult::kWritten) return ParseMedtFileStatus::kMrkNotWritten;
  return status;
}

const char* ParseMedtFileMessage(ParseMedtFileStatus status) {
  // As an unsigned number a negative status becomes very large, so the one comparison covers both
  // ends of the table.
  const auto row = static_cast<size_t>(status);
  return row < std::size(kMedtMessages) ? kMedtMessages[row] : "ParseMedtFile() ERROR: Unknown status.";
}

const char* ParseMedtFileStatusName(ParseMedtFileStatus status) {
  const auto row = static_cast<size_t>(status);
  return row < std::size(kMedtStatusNames) ? kMedtStatusNames[row] : "?";
}

}  // namespace karvel
