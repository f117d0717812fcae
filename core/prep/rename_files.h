// Convert and Rename's copying of the files straight off the radar unit
// (FILE____007.DZT) into the survey's naming scheme (FILE7.DZT).
#pragma once

#include <string>

#include "core/prep/first_file_record.h"
#include "core/report/progress.h"

namespace karvel {

// The prefix the radar unit gives every file name.
inline constexpr const char* kUnitFilePrefix = "FILE____";

// Source folder + source prefix + n with at least three digits,
// zero-padded, + ".DZT": 7 gives FILE____007.DZT, 1234 FILE____1234.DZT.
std::string RenameSourceName(const FirstFileRecord& firstFile, int n);

// The output folder joined with "FILE" + n + ".DZT".
std::string RenameTargetName(const std::string& outputDir, int n);

// Copies the source of every n from first to last (none when last < first)
// to its target, replacing an existing target, and goes on after a failed
// copy. A DZX mark file beside a source (same name, extension DZX) is copied
// beside its target too. Returns the number of copies that failed.
// `progress` hears of each source there before its copy; its false stops
// the copies there, with no DZX removed.
int RenameProfileFiles(const FirstFileRecord& firstFile, const std::string& outputDir, int first, int last,
                       const ProgressFn& progress = {});

}  // namespace karvel
