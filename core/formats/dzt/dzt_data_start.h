// Where the scans of a DZT file begin.
//
// SIR-2000 files put the scans right after their headers (one per channel).
// Files from current units put them after an extended header, at the byte
// rh_data_offset names: below 1024 it counts 1024-byte blocks (128 gives
// byte 131072), from 1024 on it is a byte offset. Readers that assume the
// scans follow the headers must refuse such files; the converter reads them.
#pragma once

#include <string>
#include <string_view>

#include "core/formats/dzt/dzt_header.h"

namespace karvel {

// The byte where the scans begin, for a file whose headers are
// `header_bytes` (1024, or 512 as the header-size probe found) long each.
// rh_data_offset 0, 512 with 512-byte headers, and 1024 (which older units
// write into every header) all mean right after the headers.
long long DztDataStart(const DztHeader& first, int header_bytes);

// Whether the scans begin right after the rh_nchan headers.
bool DztDataFollowsHeaders(const DztHeader& first, int header_bytes);

// Whether the DZT file `name` (headers of `header_bytes` each, as
// identification found) has its scans elsewhere than right after its
// headers. False when its first header cannot be read: the readers report
// that themselves.
bool DztFileNeedsConversion(std::string_view name, int header_bytes);

// What the slice run, the mark search and `karvel-cli info` say of a file
// whose scans do not follow its headers: it names the file and says to
// convert it first.
std::string DztNeedsConversionMessage(std::string_view file);

}  // namespace karvel
