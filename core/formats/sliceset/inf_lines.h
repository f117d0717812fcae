// The INF file's lines that its readers read back, as the slice run prints
// them; the readers take them apart by the same formats (printed_line.h).
#pragma once

namespace karvel {

// The volume, one line per figure, X, Y and Z in that order.
inline constexpr const char* kInfFirstLine = "   X_first = %11.4f    Y_first = %11.4f     Z_first = %11.4f\n";
inline constexpr const char* kInfLastLine = "    X_last = %11.4f     Y_last = %11.4f      Z_last = %11.4f\n";
inline constexpr const char* kInfCountsLine = " X_columns = %6d          Y_rows = %6d         Z_layers = %6d\n";
inline constexpr const char* kInfCellSizeLine = "cell_Xsize = %11.4f cell_Ysize = %11.4f  cell_Zsize = %11.4f\n";

// The slice windows: a heading naming the slice axis, then number, from
// and to of every slice.
inline constexpr const char* kInfWindowHeading = "%s Slice:     FROM          TO\n";
inline constexpr const char* kInfWindowRow = " %4d %11.4f %11.4f\n";

// The lists of empty and of filled cells: a heading with the count, the
// column names, then column, row and layer (from 1) of every cell.
inline constexpr const char* kInfEmptyCellsHeading = "%d volume cells were empty:\n";
inline constexpr const char* kInfFilledCellsHeading = "%lld volume cells were filled:\n";
inline constexpr const char* kInfCellColumns = "Column(X)   Row(Y) Layer(Z)\n";
inline constexpr const char* kInfCellRow = "  %6d    %6d    %6d\n";

}  // namespace karvel
