#include "core/formats/sidecar_files.h"

#include <algorithm>

#include "core/formats/dt1_info_name.h"
#include "platform/files.h"

namespace karvel {

std::vector<std::string> DataFileAndSidecars(const std::string& data) {
  std::vector<std::string> files = {data};
  const std::size_t separator = data.find_last_of("\\/");
  const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
  const std::size_t lastDot = data.rfind('.');
  const std::string byLastDot = lastDot == std::string::npos || lastDot < nameStart ? data : data.substr(0, lastDot);
  for (const char* extension : {".HD", ".DZX", ".DZG", ".GPS", ".RAD", ".COR", ".CSV"}) {
    for (const std::string& name : {Dt1InfoFileName(data, extension), byLastDot + extension}) {
      if (FindName(name) == FoundKind::kFile && std::find(files.begin(), files.end(), name) == files.end())
        files.push_back(name);
    }
  }
  return files;
}

}  // namespace karvel
