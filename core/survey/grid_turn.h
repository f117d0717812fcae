// A survey grid set on a map: turned clockwise from east by a rotation,
// its (0, 0) at a map origin. Grid X = d.east cos r - d.north sin r and
// Y = d.east sin r + d.north cos r, with d the map offset from the origin;
// the map point of grid (x, y) is east + x cos r + y sin r,
// north - x sin r + y cos r.
#pragma once

namespace karvel {

struct MapPoint {
  double east = 0;
  double north = 0;
};

class GridTurn {
 public:
  // Grid X clockwise from east, in degrees.
  explicit GridTurn(double clockwiseDegrees);

  double cos() const { return cos_; }
  double sin() const { return sin_; }

  // The map point of grid (x, y) for a grid whose (0, 0) lies at `origin`.
  MapPoint ToMap(MapPoint origin, double x, double y) const {
    return {origin.east + x * cos_ + y * sin_, origin.north - x * sin_ + y * cos_};
  }
  // The grid (x, y) of a map offset (d_east, d_north) from the grid's origin.
  MapPoint ToGrid(double d_east, double d_north) const {
    return {d_east * cos_ - d_north * sin_, d_east * sin_ + d_north * cos_};
  }

 private:
  double cos_;
  double sin_;
};

}  // namespace karvel
