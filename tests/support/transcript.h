// Reading the headless driver's transcript in end-to-end tests.
#pragma once

#include <string>
#include <vector>

namespace karvel::test {

// The transcript's lines.
std::vector<std::string> TranscriptLines(const std::string& transcript);

// The transcript's event lines (OPEN, CLOSE, MESSAGE, FILES, FOLDER, EXIT),
// leaving out what the program prints itself, such as the reversal's
// progress report.
std::vector<std::string> TranscriptEvents(const std::string& transcript);

// The transcript's MESSAGE lines.
std::vector<std::string> TranscriptMessages(const std::string& transcript);

// Those of `lines` from each OPEN line of the form `form` (a dialog class
// such as "CInputParametersDlg") through its CLOSE line.
std::vector<std::string> FormLines(const std::vector<std::string>& lines, const std::string& form);

// `text` double-quoted as the transcript writes strings.
std::string TranscriptQuote(const std::string& text);

// The MESSAGE line of a box with an OK button.
std::string MessageEvent(const std::string& title, const std::string& text);

}  // namespace karvel::test
