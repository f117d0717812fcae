// How a writer of one of the program's text files reports: created,
// written whole and moved into place, or not.
#pragma once

#include <cstdio>
#include <string>

#include "platform/atomic_output.h"

namespace karvel {

// Outcome of writing one of the program's text files.
enum class WriteResult { kWritten, kNotCreated, kNotWritten };

// Moves a file the program wrote into place: kNotWritten, with an older
// file of the name left as it was, when any write or the close failed (a
// full disk, for example).
WriteResult FinishWrittenFile(AtomicOutput& file);
// Closes a file written (or appended to) in place: kNotWritten when any
// write or the close failed.
WriteResult FinishWrittenFile(std::FILE* file);

// The message for a file that could not be created or written; it names the
// file so the user can see which folder or file is at fault.
std::string WriteFailureMessage(WriteResult result, const std::string& name);

}  // namespace karvel
