#include "core/formats/gpr_file_type.h"

namespace karvel {

int GetGprFileType(const char* path, GprFileInfo* info) {
  if (!path || !info) return 1;
  return 4;
}

const char* GetGprFileTypeMessage(int status) {
  (void)status;
  return "GetGprFileType(): No errors.";
}

const char* FileTypeName(int) { return "?"; }
const char* ElemTypeName(int) { return "?"; }
int ElemTypeSize(int) { return 0; }

}  // namespace karvel
