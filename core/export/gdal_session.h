// GDAL set up for one export: drivers registered, errors kept for the caller
// instead of printed, no auxiliary .aux.xml files.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace karvel {

// A GDAL dataset handle closed when it goes out of scope.
struct GdalDatasetCloser {
  void operator()(void* dataset) const;
};
using GdalDataset = std::unique_ptr<void, GdalDatasetCloser>;

class GdalSession {
 public:
  GdalSession();
  ~GdalSession();
  GdalSession(const GdalSession&) = delete;
  GdalSession& operator=(const GdalSession&) = delete;

  // Whether an error was raised on this thread; its text. A session is set
  // up per thread: each thread that writes with GDAL holds one.
  static bool Failed();
  static std::string LastError();

 private:
  std::optional<std::string> previousPam_;
};

}  // namespace karvel
