// Progress of work over a list of files, for long core routines to report
// as they go.
#pragma once

#include <functional>
#include <string>

namespace karvel {

// Called as file `index` (from 0) of `count` begins, and with `index` equal
// to `count` when the files are done; false asks the work to stop there. An
// empty function reports nothing.
using ProgressFn = std::function<bool(int index, int count, const std::string& file)>;

}  // namespace karvel
