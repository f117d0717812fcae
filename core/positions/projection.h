// Geographic positions (WGS 84 longitude and latitude) turned into metres of
// a projected coordinate system through PROJ.
#pragma once

#include <memory>
#include <string>

namespace karvel {

// The EPSG code of the WGS 84 UTM zone holding a point (326zz north of the
// equator, 327zz south of it), zones of 6 degrees from 180 degrees west.
int UtmEpsgCode(double latitude, double longitude);

class Projection {
 public:
  // Sets up the transformation to the projected system `epsg`. Check
  // error(): a code PROJ does not know, or one that names no projected system.
  explicit Projection(int epsg);
  ~Projection();
  Projection(const Projection&) = delete;
  Projection& operator=(const Projection&) = delete;

  // "" when usable, otherwise what is wrong.
  const std::string& error() const { return error_; }
  int epsg() const { return epsg_; }
  // The system's name, as PROJ gives it ("WGS 84 / UTM zone 10N").
  const std::string& name() const { return name_; }

  // Easting and northing in metres; false when the point cannot be projected.
  bool Forward(double longitude, double latitude, double& easting, double& northing) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
  int epsg_;
  std::string name_;
  std::string error_;
  double metresPerUnit_ = 1;
};

}  // namespace karvel
