// The map's frame: axis titles and label values from the set's placement,
// and the north arrow's pixels.
#include "core/viewer/map_frame.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/positions/survey_grid.h"
#include "core/viewer/map_axes.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

// Checks how a slice set's direction and its optional placement become the titles, offsets and
// north direction drawn around a map. The table drives FrameOfMap alone; the tests after it follow
// the frame onward, its offset into AxisTicks and its north direction into NorthArrowAt. The last
// test covers where a placement comes from, a grid file looked up from the path of an INF file.
struct FrameCase {
  const char* name;
  int direction;
  // No value means the placement is unknown, which differs from a MapPlacement with EPSG code 0:
  // that one has no projection but still gives north.
  std::optional<MapPlacement> placement;
  const char* acrossTitle;
  const char* alongTitle;
  double acrossOffset, alongOffset;
  const char* crsNote;
  bool arrow;
  // A direction in page pixels, where y grows downwards, so (0, -1) is up. A turn of r degrees
  // gives (-sin r, -cos r): 30 gives (-0.5, -0.866). Cases without an arrow still expect (0, -1).
  double northX, northY;
};

TEST(FrameOfMap, TitlesOffsetsAndNorthFollowThePlacement) {
  const FrameCase cases[] = {
      {"survey metres, north unknown", 2, std::nullopt, "X (m)", "Y (m)", 0, 0, "", false, 0, -1},
      {"projected and not turned", 2, MapPlacement{32633, 500000, 4100000, 0}, "Easting (m)", "Northing (m)", 500000,
       4100000, "EPSG:32633", true, 0, -1},
      {"a full turn is none", 2, MapPlacement{32633, 10, 20, 360}, "Easting (m)", "Northing (m)", 10, 20,
       "EPSG:32633", true, 0, -1},
      // Grid X runs south, so grid Y (up the page) runs east: north is to the left.
      {"turned a quarter, no projection", 2, MapPlacement{0, 0, 0, 90}, "X (m)", "Y (m)", 0, 0, "", true, -1, 0},
      {"projected but turned: survey metres", 2, MapPlacement{32633, 500000, 4100000, 30}, "X (m)", "Y (m)", 0, 0,
       "", true, -0.5, -std::sqrt(3) / 2},
      {"turned anticlockwise", 2, MapPlacement{0, 0, 0, -90}, "X (m)", "Y (m)", 0, 0, "", true, 1, 0},
      {"a vertical slice has no north", 0, MapPlacement{32633, 500000, 4100000, 0}, "Y (m)", "Z (ns)", 0, 0, "",
       false, 0, -1},
  };
  for (const FrameCase& c : cases) {
    SliceSet set;
    set.direction = c.direction;
    const MapFrame frame = FrameOfMap(set, c.placement);
    EXPECT_EQ(frame.acrossTitle, c.acrossTitle) << c.name;
    EXPECT_EQ(frame.alongTitle, c.alongTitle) << c.name;
    EXPECT_EQ(frame.acrossOffset, c.acrossOffset) << c.name;
    EXPECT_EQ(frame.alongOffset, c.alongOffset) << c.name;
    EXPECT_EQ(frame.crsNote, c.crsNote) << c.name;
    EXPECT_EQ(frame.northArrow, c.arrow) << c.name;
    // Sine and cosine of a quarter or full turn leave rounding near 1e-16, so north gets a
    // tolerance while the offsets must match exactly.
    EXPECT_NEAR(frame.northX, c.northX, 1e-12) << c.name;
    EXPECT_NEAR(frame.northY, c.northY, 1e-12) << c.name;
  }
}

TEST(FrameOfMap, LabelsOfAProjectedMapReadTheMapCoordinatesAtTheSurveysPixels) {
  // The default direction must count as a map here, since the table gives a vertical slice no
  // offset.
  SliceSet set;
  const MapFrame frame = FrameOfMap(set, MapPlacement{32633, 500000, 0, 0});
  // Survey metres 0 to 10 over 200 pixels.
  const std::vector<AxisTick> ticks = AxisTicks(0 + frame.acrossOffset, 10 + frame.acrossOffset, 0, 200, 80);
  ASSERT_EQ(ticks.size(), 3u);
  EXPECT_EQ(ticks[0].label, "500000");
  EXPECT_EQ(ticks[1].label, "500005");
  // 200 pixels over 10 m make 20 a metre, so survey metre 5 stands at 100: the offset changes the
  // label and not the place.
  EXPECT_DOUBLE_EQ(ticks[1].pixel, 100);
  EXPECT_EQ(ticks[2].label, "500010");
}

TEST(NorthArrowAt, RunsThroughItsCentreTowardsNorthWithTheLetterBeyondTheTip) {
  MapFrame frame;
  frame.northX = -1;
  frame.northY = 0;
  // Centre (50, 40), length 30, north to the left: the tail lies 15 pixels right at 65, the tip 15
  // left at 35, and the letter 10 further at 25.
  const NorthArrowShape arrow = NorthArrowAt(frame, 50, 40, 30);
  EXPECT_DOUBLE_EQ(arrow.tailX, 65);
  EXPECT_DOUBLE_EQ(arrow.tipX, 35);
  EXPECT_DOUBLE_EQ(arrow.tailY, 40);
  EXPECT_DOUBLE_EQ(arrow.tipY, 40);
  EXPECT_DOUBLE_EQ(arrow.labelX, 25);
  EXPECT_DOUBLE_EQ(arrow.labelY, 40);
}

TEST(PlacementBeside, ReadsTheGridFileBesideTheInfFileAndNothingElse) {
  test::TempDrives drives;
  const auto folder = drives.MakeDir("drives/c/survey");
  // DEMO.INF is never written; its path only says which folder to look in.
  EXPECT_FALSE(PlacementBeside("c:\\survey\\DEMO.INF"));
  test::WriteFileText(folder / "GRID.txt", "origin_east 1\n");
  EXPECT_FALSE(PlacementBeside("c:\\survey\\DEMO.INF"));  // not a grid file
  test::WriteFileText(folder / "GRID.txt",
                      SurveyGridText({500100.5, 4100200.25, -12.5}, "EPSG:32633 (WGS 84 / UTM zone 33N)"));
  const std::optional<MapPlacement> placement = PlacementBeside("c:\\survey\\DEMO.INF");
  ASSERT_TRUE(placement);
  EXPECT_EQ(placement->epsg, 32633);
  EXPECT_DOUBLE_EQ(placement->east, 500100.5);
  EXPECT_DOUBLE_EQ(placement->north, 4100200.25);
  EXPECT_DOUBLE_EQ(placement->rotationDeg, -12.5);
}

}  // namespace
}  // namespace karvel
