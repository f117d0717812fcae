// Names for parameterised cases: the row's sentence with every character
// that is not a letter or digit turned into "_".
#pragma once

#include <cctype>
#include <string>

namespace karvel::test {

inline std::string CaseName(std::string sentence) {
  for (char& c : sentence)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return sentence;
}

// For INSTANTIATE_TEST_SUITE_P over rows that have a `name` member.
struct RowName {
  template <class ParamInfo>
  std::string operator()(const ParamInfo& row) const {
    return CaseName(row.param.name);
  }
};

}  // namespace karvel::test
