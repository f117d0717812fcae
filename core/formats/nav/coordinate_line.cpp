#include "core/formats/nav/coordinate_line.h"

namespace karvel {
namespace {

void WriteRealField(std::FILE* file, const CoordinateLineForm& form, float value) {
  // Large enough for any float with its decimals (at most 39 digits before
  // the point).
  char text[64];
  const int length = std::snprintf(text, sizeof text, "%.*f", form.decimals, static_cast<double>(value));
  std::fprintf(file, "%-*s", form.realWidth, text);
  if (length >= form.realWidth) std::fputc(' ', file);
}

}  // namespace

void WriteCoordinateLine(std::FILE* file, const CoordinateLineForm& form, float x, float y, int z) {
  WriteRealField(file, form, x);
  WriteRealField(file, form, y);
  std::fprintf(file, "%-*d\n", form.zWidth, z);
}

}  // namespace karvel
