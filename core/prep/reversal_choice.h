// Which profiles of a zig-zag survey are reversed: the user's choice, and
// what it means for one file. The decision follows the parity of the file
// number's units digit and is held two ways, as the marker that ends each
// entry of Align Profiles' file list, and as the copy-unchanged table of
// range mode.
#pragma once

#include <optional>
#include <string_view>

namespace karvel {

// The "Reverse" radio buttons; kReverseUnchosen until one is clicked.
enum ReverseChoice {
  kReverseUnchosen = -1,
  kReverseEven = 0,
  kReverseOdd = 1,
  kReverseAll = 2,
  kReverseNone = 3,
};

bool IsReverseChoice(int choice);

// Markers that end a file-list entry.
inline constexpr std::string_view kMarkReverse = "  *";
inline constexpr std::string_view kMarkCopy = "   ";
inline constexpr size_t kMarkerChars = 3;

// The marker for a file whose number ends in `unitsCharacter`. Even and Odd
// go by the parity of the character's code, which for a digit is the
// digit's own. Empty for kReverseUnchosen (or any other value).
std::string_view ReversalMarker(int choice, char unitsCharacter);

// Whether a list entry carries the reversal marker.
bool MarkedForReversal(std::string_view entry);

// The copy-unchanged entry of file number n: true to copy the file as it
// is, false to reverse it; nothing for kReverseUnchosen (the entry is then
// left as it was).
std::optional<bool> CopyUnchanged(int choice, int n);

}  // namespace karvel
