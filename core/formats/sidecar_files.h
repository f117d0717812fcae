// The files that go with a radar data file: the data file itself and the
// files of its name with another extension beside it (HD info files, DZX
// mark lists, DZG and GPS position logs, RAD headers, COR coordinates), so
// that no output is ever written over any of them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace karvel {

// `data` followed by every companion file that exists beside it, named by
// either stem rule in use (cut at the first or at the last "." of the last
// component). Names as program file names, in the spelling of `data`.
std::vector<std::string> DataFileAndSidecars(const std::string& data);

// The same, with whether a companion file exists told by `exists` (one
// listing of the folder for many data files in it).
std::vector<std::string> DataFileAndSidecars(const std::string& data,
                                             const std::function<bool(const std::string&)>& exists);

}  // namespace karvel
