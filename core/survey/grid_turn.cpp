/*
 * Computes the turn's cosine and sine once, so that ToMap and ToGrid need no trigonometry.
 */
#include "core/survey/grid_turn.h"

#include <cmath>
#include <numbers>

namespace karvel {

GridTurn::GridTurn(double clockwiseDegrees) {
  const double radians = clockwiseDegrees * std::numbers::pi / 180;
  cos_ = std::cos(radians);
  sin_ = std::sin(radians);
}

}  // namespace karvel
