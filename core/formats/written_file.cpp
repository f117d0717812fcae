/*
 * Turns the end of a file write into a WriteResult and words a failure for the user.
 */
#include "core/formats/written_file.h"

namespace karvel {

WriteResult FinishWrittenFile(AtomicOutput& file) {
  return file.Commit() ? WriteResult::kWritten : WriteResult::kNotWritten;
}

WriteResult FinishWrittenFile(std::FILE* file) {
  // Read before fclose, after which the stream is gone; fclose can still fail by itself when it
  // flushes buffered data.
  const bool writeFailed = std::ferror(file) != 0;
  const bool closeFailed = std::fclose(file) != 0;
  return writeFailed || closeFailed ? WriteResult::kNotWritten : WriteResult::kWritten;
}

std::string WriteFailureMessage(WriteResult result, const std::string& name) {
  return (result == WriteResult::kNotCreated ? "Unable to create file " : "Unable to write file ") +
         name + ".";
}

}  // namespace karvel
