/*
 * Colours each cell of the spectrum once, paints the picks' cells white, then enlarges the cells
 * into blocks of pixels for the PNG writer. Marking comes before enlarging, so a mark fills its
 * cell's whole block. The return value is false for an empty spectrum and otherwise the PNG
 * writer's result.
 */
#include "core/velocity/semblance_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/viewer/colour_map.h"
#include "core/viewer/png_file.h"

namespace karvel {
namespace {

// Each cell is drawn as a block, so small spectra still make a picture of
// about this many pixels each way.
constexpr int kTargetPixels = 400;
constexpr int kMaxBlock = 16;

// 400 / cells rounded down, kept in 1..16: 60 cells give 6 pixels each, 10 give 16, and 1000 give
// 1, so a large spectrum exceeds the target instead of losing cells.
int BlockSize(std::size_t cells) {
  return std::clamp(static_cast<int>(kTargetPixels / std::max<std::size_t>(cells, 1)), 1, kMaxBlock);
}

}  // namespace

bool WriteSemblancePng(const std::string& path, const SemblanceSpectrum& spectrum,
                       const std::vector<VelocityPick>& picks) {
  const std::size_t columns = spectrum.velocities.size();
  if (columns == 0 || spectrum.rows < 1) return false;
  const int across = BlockSize(columns), down = BlockSize(static_cast<std::size_t>(spectrum.rows));
  const int width = static_cast<int>(columns) * across, height = spectrum.rows * down;
  std::vector<Rgb> cells(columns * static_cast<std::size_t>(spectrum.rows));
  for (int row = 0; row < spectrum.rows; ++row) {
    for (std::size_t column = 0; column < columns; ++column) {
      cells[static_cast<std::size_t>(row) * columns + column] = MapColour(ColourMap::kViridis, spectrum.At(row, column));
    }
  }
  for (const VelocityPick& pick : picks) {
    // The nearest row, held inside the grid: at 2 ns a row, 7.2 ns gives row 4.
    const auto row = static_cast<std::size_t>(std::clamp<long long>(std::llround(pick.ns / spectrum.nsPerRow), 0, spectrum.rows - 1));
    const auto found = std::min_element(spectrum.velocities.begin(), spectrum.velocities.end(), [&](double a, double b) {
      return std::fabs(a - pick.velocity) < std::fabs(b - pick.velocity);
    });
    cells[row * columns + static_cast<std::size_t>(found - spectrum.velocities.begin())] = Rgb{255, 255, 255};
  }
  std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Integer division finds the block: with `down` 6, y = 13 reads row 2.
      const Rgb& colour = cells[static_cast<std::size_t>(y / down) * columns + static_cast<std::size_t>(x / across)];
      std::copy(colour.begin(), colour.end(), pixels.begin() + (static_cast<std::ptrdiff_t>(y) * width + x) * 3);
    }
  }
  return WritePngFile(path, width, height, 3, pixels.data());
}

}  // namespace karvel
