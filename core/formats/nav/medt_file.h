// The MEDT mark listing: the marks the search found in one profile, written
// for the user to correct in a text editor, and read back token by token to
// make the profile's mark (MRK) file.
//
// Layout written (line forms):
//   "number of marks found in file = %5d\n"
//   "number of marks expected = %5d\n"
//   "AFTER EDITING THE NUMBER OF MARKS FOUND MUST EQUAL THE NUMBER EXPECTED. DO NOT EDIT TEXT IN THIS FILE!\n"
//   "mark number    trace number    difference from previous\n"
//   "%4d    %15d   %15s\n"  mark 1, its scan number, "*****"
//   "%4d    %15d   %15d\n"  mark i + 1, its scan number, the difference to mark i
//   "END_FILE\n"
// A listing of no marks is empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/formats/written_file.h"

namespace karvel {

// Creates (or replaces) the listing `name` for the marks found, expecting
// `expectedMarks`; an empty list gives an empty listing.
WriteResult SaveMedtFile(const std::string& name, int expectedMarks,
                         const std::vector<int32_t>& marks);

// A token of a listing holds at most this many characters; the rest of a
// longer run of non-blank characters is dropped, so it still counts as one
// token.
inline constexpr size_t kMaxMedtTokenChars = 499;

enum class ParseMedtFileStatus {
  kParsed,
  kLine1Edited,
  kLine2Edited,
  kLine3Or4Edited,
  kBadMarkNumber,
  kBadTraceNumber,
  kBadFirstDifference,
  kBadDifference,
  kDataAfterEnd,
  kNotFound,
  kMrkNotCreated,  // the caller names the mark file in its message
  kMrkNotWritten,
  kCount  // the number of outcomes, for the tables' checks
};

// Checks the listing `medtName`, expecting exactly `expectedMarks` mark rows,
// and writes the mark file `mrkName`: the expected count, then the trace
// number of every row. Returns the first error found; the mark file is then
// left as far as it was written (empty when the listing is missing).
ParseMedtFileStatus ParseMedtFile(const std::string& medtName, const std::string& mrkName, int expectedMarks);

// The fixed message of a ParseMedtFile status.
const char* ParseMedtFileMessage(ParseMedtFileStatus status);

// Name of a ParseMedtFile status ("kMedtLine1Edited"), for test output.
const char* ParseMedtFileStatusName(ParseMedtFileStatus status);

// The value of a listing token: its leading decimal integer (optional sign,
// then digits up to the first other character), 0 when it does not begin
// with a number; held to the 32-bit range.
int32_t MedtTokenValue(const std::string& token);

}  // namespace karvel
