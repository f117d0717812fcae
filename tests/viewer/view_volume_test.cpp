// The model behind the 3-D view: the slice set as one volume, down-sampled
// for drawing, its colour texture, the threshold and the slice planes.
#include "core/viewer/view_volume.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace karvel {
namespace {

// A set of horizontal slices of nx x ny cells, 1 m apart from (10, 20) m,
// windows 2 ns apart from 0 ns, cell (x, y, z) holding x + 10 y + 100 z.
SliceSet HorizontalSet(int nx, int ny, int nz) {
  SliceSet set;
  set.direction = 2;
  set.name = "T";
  set.originAcross = 10;
  set.originAlong = 20;
  set.cellAcross = 1;
  set.cellAlong = 1;
  for (int z = 0; z < nz; ++z) {
    SliceGrid grid;
    grid.columns = nx;
    grid.rows = ny;
    for (int y = 0; y < ny; ++y) {
      for (int x = 0; x < nx; ++x) grid.values.push_back(x + 10 * y + 100 * z);
    }
    grid.empty.assign(grid.values.size(), 0);
    set.slices.push_back(std::move(grid));
    set.from.push_back(2 * z - 1);
    set.to.push_back(2 * z + 1);
  }
  return set;
}

TEST(VolumeGrid, SliceAxisIsSpacedByTheWindowsCentres) {
  struct Case {
    const char* what;
    std::vector<double> from, to;
    double origin, spacing;
  };
  const Case cases[] = {
      {"windows 2 ns apart, 4 ns thick", {0, 2, 4}, {4, 6, 8}, 2, 2},
      {"one slice: as thick as its window", {3}, {5}, 4, 2},
      {"one slice of no thickness", {3}, {3}, 3, 1},
  };
  for (const Case& c : cases) {
    SliceSet set = HorizontalSet(2, 2, static_cast<int>(c.from.size()));
    set.from = c.from;
    set.to = c.to;
    set.cellAcross = 0;  // a single column's INF may give none
    const VolumeGrid grid(set);
    EXPECT_DOUBLE_EQ(grid.Axis(2).origin, c.origin) << c.what;
    EXPECT_DOUBLE_EQ(grid.Axis(2).spacing, c.spacing) << c.what;
    EXPECT_DOUBLE_EQ(grid.Axis(0).spacing, 1) << c.what;
    EXPECT_DOUBLE_EQ(grid.Axis(1).origin, 20) << c.what;
  }
}

TEST(VolumeGrid, SlicesReadInDepthStandAtTheirDepthsWhenEvenlySpaced) {
  struct Case {
    const char* what;
    std::vector<double> depthFrom, depthTo;
    bool inDepth;
    double origin, spacing;
  };
  // Time windows -1..1, 1..3, 3..5 ns (centres 0, 2, 4).
  const Case cases[] = {
      {"one velocity, 0.1 m/ns", {-0.05, 0.05, 0.15}, {0.05, 0.15, 0.25}, true, 0, 0.1},
      {"velocities per interval: uneven depths", {-0.05, 0.05, 0.17}, {0.05, 0.17, 0.29}, false, 0, 2},
      {"depths of fewer slices than the set", {-0.05, 0.05}, {0.05, 0.15}, false, 0, 2},
  };
  for (const Case& c : cases) {
    SliceSet set = HorizontalSet(2, 2, 3);
    set.depthFrom = c.depthFrom;
    set.depthTo = c.depthTo;
    const VolumeGrid grid(set);
    EXPECT_EQ(grid.ZInDepth(), c.inDepth) << c.what;
    EXPECT_NEAR(grid.Axis(2).origin, c.origin, 1e-12) << c.what;
    EXPECT_NEAR(grid.Axis(2).spacing, c.spacing, 1e-12) << c.what;
    EXPECT_STREQ(VolumeAxisUnit(2, grid.ZInDepth()), c.inDepth ? "m" : "ns") << c.what;
    EXPECT_EQ(PlaneLabel(MakeViewVolume(grid), 2, 1), c.inDepth ? "Z 0.1 m" : "Z 2 ns") << c.what;
  }
}

TEST(ViewVolume, AVolumeWithinBudgetIsDrawnCellForCell) {
  SliceSet set = HorizontalSet(3, 2, 2);
  set.slices[1].empty[set.slices[1].Index(2, 1)] = 1;
  const ViewVolume volume = MakeViewVolume(VolumeGrid(set));
  EXPECT_EQ(volume.stride, (std::array<int, 3>{1, 1, 1}));
  EXPECT_EQ(volume.note, "");
  EXPECT_EQ(volume.axes[0].count, 3);
  EXPECT_DOUBLE_EQ(volume.axes[0].origin, 10);
  EXPECT_EQ(volume.values[volume.Index(1, 1, 1)], 111);
  EXPECT_TRUE(std::isnan(volume.values[volume.Index(2, 1, 1)]));
  // The range is that of the cells with samples (the empty one held 112).
  EXPECT_EQ(volume.low, 0);
  EXPECT_EQ(volume.high, 111);
}

TEST(ViewVolume, ALargerVolumeIsAveragedDownWithANote) {
  // 5 x 4 x 3 = 60 cells in a budget of 20: X halved (3 drawn), then Y (2).
  SliceSet set = HorizontalSet(5, 4, 3);
  set.slices[0].empty[set.slices[0].Index(1, 0)] = 1;
  for (int y = 2; y < 4; ++y) set.slices[2].empty[set.slices[2].Index(4, y)] = 1;
  const ViewVolume volume = MakeViewVolume(VolumeGrid(set), 20);
  EXPECT_EQ(volume.stride, (std::array<int, 3>{2, 2, 1}));
  EXPECT_EQ(volume.axes[0].count, 3);
  EXPECT_EQ(volume.axes[1].count, 2);
  EXPECT_EQ(volume.axes[2].count, 3);
  // Drawn cells centred on their blocks, spaced by them.
  EXPECT_DOUBLE_EQ(volume.axes[0].origin, 10.5);
  EXPECT_DOUBLE_EQ(volume.axes[0].spacing, 2);
  EXPECT_DOUBLE_EQ(volume.axes[2].origin, 0);
  EXPECT_DOUBLE_EQ(volume.axes[2].spacing, 2);
  // Block means over the cells with samples: (0, 10, 11) without the empty
  // (1, 0); the last, narrower block of X; a block with no samples.
  EXPECT_FLOAT_EQ(volume.values[volume.Index(0, 0, 0)], 7);
  EXPECT_FLOAT_EQ(volume.values[volume.Index(2, 0, 1)], (104 + 114) / 2.0f);
  EXPECT_TRUE(std::isnan(volume.values[volume.Index(2, 1, 2)]));
  EXPECT_EQ(volume.note,
            "The volume of 5 x 4 x 3 cells is too large to draw smoothly: it is shown as 3 x 2 x 3 cells, "
            "each the mean of 2 x 2 x 1.");
}

TEST(ViewVolume, NoSideLongerThanARendererTakes) {
  // 4.2 million cells, 2100 along X: within the default side and budget.
  const ViewVolume volume = MakeViewVolume(VolumeGrid(HorizontalSet(2100, 1000, 2)));
  EXPECT_EQ(volume.stride, (std::array<int, 3>{3, 1, 1}));
  EXPECT_EQ(volume.axes[0].count, 700);
  EXPECT_LE(volume.values.size(), kViewCellBudget);
  EXPECT_NE(volume.note, "");
}

// Every drawn point of `points` as "x y z bin", in bin order.
std::vector<std::string> Listed(const ViewPoints& points) {
  std::vector<std::string> listed;
  for (int bin = 0; bin < kColourBins; ++bin) {
    for (const ViewPoint& p : points.bins[static_cast<size_t>(bin)]) {
      listed.push_back(std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y)) + " " +
                       std::to_string(static_cast<int>(p.z)) + " " + std::to_string(bin));
    }
  }
  return listed;
}

size_t Drawn(const ViewPoints& points) {
  size_t drawn = 0;
  for (const std::vector<ViewPoint>& bin : points.bins) drawn += bin.size();
  return drawn;
}

TEST(ViewVolume, ThresholdHidesWeakerCellsAndPlanesShowWhateverTheThreshold) {
  // 3 x 2 x 2 cells from (10, 20) m, values x + 10 y + 100 z from 0 to 112;
  // cell (2, 0, 1), value 102, is empty.
  SliceSet set = HorizontalSet(3, 2, 2);
  set.slices[1].empty[set.slices[1].Index(2, 0)] = 1;
  const ViewVolume volume = MakeViewVolume(VolumeGrid(set));
  struct Case {
    const char* what;
    double threshold;
    std::array<int, 3> planes;
    bool planesOnly;
    std::vector<std::string> drawn;
  };
  const Case cases[] = {
      {"above 105", 105, {-1, -1, -1}, false, {"10 21 2 31", "11 21 2 31", "12 21 2 31"}},
      {"exactly at the threshold", 112, {-1, -1, -1}, false, {"12 21 2 31"}},
      {"the X plane through x 0 as well", 105, {0, -1, -1}, false,
       {"10 20 0 0", "10 21 0 2", "10 20 2 28", "10 21 2 31", "11 21 2 31", "12 21 2 31"}},
      {"planes only: Y row 0 at time 0, no empty cell", 0, {-1, 0, 0}, true,
       {"10 20 0 0", "11 20 0 0", "12 20 0 0", "10 21 0 2", "11 21 0 3", "12 21 0 3", "10 20 2 28", "11 20 2 28"}},
      {"no planes, planes only", 0, {-1, -1, -1}, true, {}},
  };
  for (const Case& c : cases) {
    const ViewPoints points = MakeViewPoints(volume, c.threshold, c.planes, c.planesOnly);
    EXPECT_EQ(points.every, 1u) << c.what;
    EXPECT_EQ(points.candidates, c.drawn.size()) << c.what;
    std::vector<std::string> drawn = Listed(points), expected = c.drawn;
    std::sort(drawn.begin(), drawn.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(drawn, expected) << c.what;
  }
}

TEST(ViewVolume, MorePointsThanTheBudgetAreThinnedWithANote) {
  const ViewVolume volume = MakeViewVolume(VolumeGrid(HorizontalSet(10, 10, 3)));  // 300 cells
  const ViewPoints all = MakeViewPoints(volume, -1, {-1, -1, -1}, false, 300);
  EXPECT_EQ(Drawn(all), 300u);
  EXPECT_EQ(ViewPointsNote(all), "");
  const ViewPoints thinned = MakeViewPoints(volume, -1, {-1, -1, -1}, false, 70);
  EXPECT_EQ(thinned.candidates, 300u);
  EXPECT_EQ(thinned.every, 5u);
  EXPECT_EQ(Drawn(thinned), 60u);
  EXPECT_EQ(ViewPointsNote(thinned),
            "300 cells are to be drawn: one in 5 is shown. Raise the threshold to see them all.");
  EXPECT_EQ(Drawn(MakeViewPoints(volume, -1, {-1, -1, -1}, false, 0)), 1u);  // no budget: never a division by 0
}

TEST(ViewVolume, BinsSpreadTheRangeOverTheSliceViewersColours) {
  EXPECT_EQ(ColourBin(0, 0, 64), 0);
  EXPECT_EQ(ColourBin(1.99f, 0, 64), 0);
  EXPECT_EQ(ColourBin(2, 0, 64), 1);
  EXPECT_EQ(ColourBin(64, 0, 64), kColourBins - 1);
  EXPECT_EQ(ColourBin(-5, 0, 64), 0);
  EXPECT_EQ(ColourBin(99, 0, 64), kColourBins - 1);
  EXPECT_EQ(ColourBin(7, 3, 3), 0);  // an empty range
  for (ColourMap map : kColourMaps) {
    EXPECT_EQ(BinColour(map, 0), MapColour(map, 0.5 / kColourBins)) << ColourMapName(map);
    EXPECT_EQ(BinColour(map, kColourBins - 1), MapColour(map, 1 - 0.5 / kColourBins)) << ColourMapName(map);
  }
}

TEST(ViewVolume, PlanesGoThroughDrawnCellCentresAndStayInside) {
  // Drawn cells of 2 x 2 x 1 set cells: X 10.5, 12.5, 14.5 m; Y 20.5, 22.5 m.
  const ViewVolume volume = MakeViewVolume(VolumeGrid(HorizontalSet(5, 4, 3)), 20);
  struct Case {
    int axis;
    int index;
    const char* label;
  };
  const Case cases[] = {
      {0, 1, "X 12.5 m"}, {0, 2, "X 14.5 m"}, {0, 7, "X 14.5 m"}, {0, -1, "X 10.5 m"},
      {1, 1, "Y 22.5 m"}, {2, 2, "Z 4 ns"},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaneLabel(volume, c.axis, c.index), c.label) << c.axis << " " << c.index;
  EXPECT_DOUBLE_EQ(PlaneCoordinate(volume, 1, 0), 20.5);
}

}  // namespace
}  // namespace karvel
