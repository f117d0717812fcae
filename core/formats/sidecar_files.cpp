/*
 * Lists a data file with its existing companions by trying each known extension under two naming
 * rules, the data file first.
 */
#include "core/formats/sidecar_files.h"

#include <algorithm>

#include "core/formats/dt1/dt1_info_name.h"
#include "core/formats/file_beside.h"
#include "platform/files.h"

namespace karvel {

// Only plain files count, so a folder with a companion's name is left out.
std::vector<std::string> DataFileAndSidecars(const std::string& data) {
  return DataFileAndSidecars(data, [](const std::string& name) { return FindName(name) == FoundKind::kFile; });
}

std::vector<std::string> DataFileAndSidecars(const std::string& data,
                                             const std::function<bool(const std::string&)>& exists) {
  std::vector<std::string> files = {data};
  for (const char* extension : {".HD", ".DZX", ".DZG", ".GPS", ".RAD", ".COR", ".CSV"}) {
    for (const std::string& name : {Dt1InfoFileName(data, extension), WithExtension(data, extension)}) {
      // For "line1.dt1" both rules give "line1.HD", which must be listed once.
      if (exists(name) && std::find(files.begin(), files.end(), name) == files.end())
        files.push_back(name);
    }
  }
  return files;
}

}  // namespace karvel
