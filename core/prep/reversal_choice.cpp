/*
 * Turns the reversal choice into a decision for one file, in two opposite senses: the marker flags
 * a reversal, while CopyUnchanged is true for a plain copy. The two switches must therefore change
 * together.
 */
#include "core/prep/reversal_choice.h"

namespace karvel {

bool IsReverseChoice(int choice) { return choice >= kReverseEven && choice <= kReverseNone; }

std::string_view ReversalMarker(int choice, char unitsCharacter) {
  // Digit codes start at 48, an even number, so '7' (55) is odd like 7 itself.
  const bool even = static_cast<unsigned char>(unitsCharacter) % 2 == 0;
  switch (choice) {
    case kReverseEven: return even ? kMarkReverse : kMarkCopy;
    case kReverseOdd: return even ? kMarkCopy : kMarkReverse;
    case kReverseAll: return kMarkReverse;
    case kReverseNone: return kMarkCopy;
    default: return {};
  }
}

bool MarkedForReversal(std::string_view entry) { return entry.ends_with(kMarkReverse); }

std::optional<bool> CopyUnchanged(int choice, int n) {
  const bool even = n % 2 == 0;
  switch (choice) {
    case kReverseEven: return !even;
    case kReverseOdd: return even;
    case kReverseAll: return false;
    case kReverseNone: return true;
    default: return std::nullopt;
  }
}

}  // namespace karvel
