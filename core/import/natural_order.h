// The order people give numbered names: runs of digits compare by their
// value ("XLINE2" before "XLINE10", "FILE____002" before "FILE____010"),
// other characters without regard to case.
#pragma once

#include <string_view>

namespace karvel {

bool NaturalLess(std::string_view a, std::string_view b);

}  // namespace karvel
