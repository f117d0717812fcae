// The marks a GSSI DZX file (the XML file beside a DZT file of a current
// unit) lists: the <scan> of every <WayPt> (way points) and of every
// element whose name holds "Mark" (user marks), namespace prefixes ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/convert/convert_result.h"

namespace karvel {

// The DZX file beside `dzt_path`: the same name with the extension DZX, in
// any case; "" when there is none.
std::string DzxFileBeside(const std::string& dzt_path);

// Reads the scans listed in the DZX file `dzx_path` into `scans`, in
// increasing order without repeats, keeping those below `traces`.
// Failures: ConvertStatus::kBadMarks (not XML, or a <scan> that is not a whole
// number), ConvertStatus::kCannotOpen.
ConvertResult ReadDzxMarks(const std::string& dzx_path, long long traces, std::vector<int32_t>& scans);

}  // namespace karvel
