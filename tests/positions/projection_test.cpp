// Latitude and longitude to map metres through PROJ, checked against the
// transverse Mercator series of Krüger worked out here on its own.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/positions/projection.h"

namespace karvel {
namespace {

// UTM on WGS 84 by Krüger's series to the fourth power of n (well under a
// millimetre within a zone).
void UtmBySeries(double latitude, double longitude, int zone, bool south, double& easting, double& northing) {
  // The semi-major axis and flattening of WGS 84 in metres, and the scale that UTM puts on the
  // central meridian.
  constexpr double a = 6378137.0, f = 1 / 298.257223563, k0 = 0.9996;
  const double n = f / (2 - f);
  // A is the radius of the circle whose quarter is as long as the meridian from equator to pole.
  const double A = a / (1 + n) * (1 + n * n / 4 + n * n * n * n / 64);
  // alpha[j - 1] belongs to the term in 2 * j, so the array starts one below the loop's j.
  const double alpha[] = {n / 2 - 2 * n * n / 3 + 5 * n * n * n / 16 + 41 * n * n * n * n / 180,
                          13 * n * n / 48 - 3 * n * n * n / 5 + 557 * n * n * n * n / 1440,
                          61 * n * n * n / 240 - 103 * n * n * n * n / 140, 49561 * n * n * n * n / 161280};
  const double rad = std::numbers::pi / 180;
  // The central meridian is zone * 6 - 183, so zone 10 gives -123. The difference is not wrapped
  // at 180 degrees: longitude and zone must belong together.
  const double phi = latitude * rad, lambda = (longitude - (zone * 6 - 183)) * rad;
  // The first eccentricity, written in n: its square, 4n / (1 + n)^2, equals f * (2 - f).
  const double e = 2 * std::sqrt(n) / (1 + n);
  // t is the tangent of the conformal latitude. A latitude of exactly 90 degrees would make atanh
  // infinite.
  const double t = std::sinh(std::atanh(std::sin(phi)) - e * std::atanh(e * std::sin(phi)));
  const double xi = std::atan2(t, std::cos(lambda)), eta = std::atanh(std::sin(lambda) / std::sqrt(1 + t * t));
  double x = eta, y = xi;
  for (int j = 1; j <= 4; ++j) {
    // The terms are taken at xi and eta, not at the growing x and y, so neither sum feeds back
    // into the other.
    x += alpha[j - 1] * std::cos(2 * j * xi) * std::sinh(2 * j * eta);
    y += alpha[j - 1] * std::sin(2 * j * xi) * std::cosh(2 * j * eta);
  }
  // The false origin keeps coordinates positive: 500000 m at the central meridian and, in the
  // south, 10000000 m at the equator.
  easting = 500000 + k0 * A * x;
  northing = (south ? 10000000 : 0) + k0 * A * y;
}

// Zones are 6 degrees wide from -180, so -121.046 lies 58.954 degrees in and falls in zone 10.
// Longitude 180 is the same meridian as -180 and must wrap to zone 1, and the equator counts as
// north.
TEST(UtmEpsgCode, PicksTheZoneAndHemisphereOfThePoint) {
  struct Case {
    double latitude, longitude;
    int code;
  } cases[] = {
      {48.349, -121.046, 32610}, {47.65, -122.31, 32610}, {-33.87, 151.21, 32756}, {0.0, 0.0, 32631},
      {51.5, -0.1, 32630},       {10.0, -180.0, 32601},   {10.0, 179.99, 32660},   {10.0, 180.0, 32601},
  };
  for (const Case& c : cases) EXPECT_EQ(UtmEpsgCode(c.latitude, c.longitude), c.code) << c.latitude << " " << c.longitude;
}

TEST(Projection, PutsPointsAtTheirUtmPositionsWithinACentimetre) {
  struct Case {
    double latitude, longitude;
    int zone;
    bool south;
  } cases[] = {
      {0.0, -123.0, 10, false},  // on the central meridian at the equator: 500000, 0
      {48.349, -121.046, 10, false},
      {47.6, -125.5, 10, false},  // near the zone's western edge
      {-33.87, 151.21, 56, true},
  };
  for (const Case& c : cases) {
    const Projection projection((c.south ? 32700 : 32600) + c.zone);
    ASSERT_EQ(projection.error(), "");
    double east = 0, north = 0, expectedEast = 0, expectedNorth = 0;
    // Forward takes longitude first, while UtmBySeries takes latitude first.
    ASSERT_TRUE(projection.Forward(c.longitude, c.latitude, east, north));
    UtmBySeries(c.latitude, c.longitude, c.zone, c.south, expectedEast, expectedNorth);
    EXPECT_NEAR(east, expectedEast, 0.01) << c.latitude << " " << c.longitude;
    EXPECT_NEAR(north, expectedNorth, 0.01) << c.latitude << " " << c.longitude;
  }
  double east = 0, north = 0;
  // This point needs no series: its position follows from the definition of UTM, so it also guards
  // against a mistake shared by both computations.
  ASSERT_TRUE(Projection(32610).Forward(-123.0, 0.0, east, north));
  EXPECT_NEAR(east, 500000, 0.01);
  EXPECT_NEAR(north, 0, 0.01);
}

// Equal results show that Forward converts feet to metres. Unconverted, the first pair would be
// about 3.28 times the second.
TEST(Projection, GivesMetresForASystemInFeet) {
  // California zone 3 on NAD83, once in US survey feet and once in metres.
  const Projection feet(2227), metres(26943);
  ASSERT_EQ(feet.error(), "");
  ASSERT_EQ(metres.error(), "");
  double e1 = 0, n1 = 0, e2 = 0, n2 = 0;
  ASSERT_TRUE(feet.Forward(-122.0, 37.5, e1, n1));
  ASSERT_TRUE(metres.Forward(-122.0, 37.5, e2, n2));
  EXPECT_NEAR(e1, e2, 0.01);
  EXPECT_NEAR(n1, n2, 0.01);
}

TEST(Projection, RefusesCodesThatNameNoProjectedSystem) {
  // 4326 is a real code, but for latitude and longitude, so a system that exists must still be
  // refused when it is not projected.
  for (int code : {4326, 999999, 0}) {
    const Projection projection(code);
    EXPECT_NE(projection.error(), "") << code;
    double east = 0, north = 0;
    EXPECT_FALSE(projection.Forward(0, 0, east, north));
  }
}

}  // namespace
}  // namespace karvel
