// One point line of a coordinate (XYZ) file: X and Y left-aligned with a
// fixed number of decimals in fixed-width fields, then Z as an integer
// left-aligned in its own field, then a line end.
#pragma once

#include <cstdio>

namespace karvel {

struct CoordinateLineForm {
  int realWidth;  // columns of X and of Y
  int decimals;   // digits after the decimal point of X and Y
  int zWidth;     // columns of Z
};

// "%-8.3f%-8.3f%-10d\n", written by Make XYZ Files.
inline constexpr CoordinateLineForm kMakeXyzLineForm{8, 3, 10};
// "%-10.1f%-10.1f%-12d\n", written by the Survey Wheel method.
inline constexpr CoordinateLineForm kWheelLineForm{10, 1, 12};

// Writes one point line. A value that fills its whole field (1000 m or more,
// -100 m or less in the Make XYZ form) is followed by one blank, because the
// coordinate reader separates fields by blanks and would otherwise read two
// values as one.
void WriteCoordinateLine(std::FILE* file, const CoordinateLineForm& form, float x, float y, int z);

}  // namespace karvel
