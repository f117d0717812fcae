// The VTK image file of a slice set, read back by VTK itself (its Python
// bindings, from the system's python3).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/export/slice_export.h"
#include "export/slice_set_fixture.h"
#include "support/full_disk.h"
#include "support/run_program.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;
using test::CellNumber;
using test::SliceSetFixture;

// Prints what VTK's reader makes of the file, a line per item: "name v v v".
constexpr const char* kReadBack = R"(
import sys, vtk
reader = vtk.vtkXMLImageDataReader()
reader.SetFileName(sys.argv[1])
reader.Update()
if reader.GetErrorCode() != 0 or reader.GetOutput().GetNumberOfPoints() == 0:
    sys.exit("VTK cannot read " + sys.argv[1])
image = reader.GetOutput()
def line(name, values):
    print(name, *values)
line("extent", image.GetExtent())
line("origin", image.GetOrigin())
line("spacing", image.GetSpacing())
m = image.GetDirectionMatrix()
line("direction", [m.GetElement(i, j) for i in range(3) for j in range(3)])
values = image.GetPointData().GetScalars()
line("scalars", [values.GetName(), values.GetDataTypeAsString(), values.GetNumberOfComponents()])
line("values", [repr(values.GetValue(i)) for i in range(values.GetNumberOfValues())])
fields = image.GetFieldData()
for i in range(fields.GetNumberOfArrays()):
    array = fields.GetAbstractArray(i)
    number = isinstance(array, vtk.vtkDataArray)
    line(array.GetName(), [repr(array.GetValue(j)) if number else array.GetValue(j)
                           for j in range(array.GetNumberOfValues())])
)";

// The lines VTK printed, by name.
using ReadBack = std::map<std::string, std::vector<std::string>>;

// Passes kReadBack to Python with `path` as its argument, then splits each printed line at white
// space: the first word is the key and the rest are its values. A name printed without values gets
// no entry. A failed run is reported here but does not stop the test; the map then lacks its
// items, and looking one up yields an empty list that fails the caller's comparison.
ReadBack ReadWithVtk(const std::string& path) {
  const test::ProgramRun run = test::RunProgram("/usr/bin/python3", {"-c", kReadBack, path});
  EXPECT_EQ(run.status, 0) << "VTK's Python bindings (python3-vtk9) could not read the file:\n" << run.err;
  ReadBack read;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    for (std::string word; words >> word;) read[name].push_back(word);
  }
  return read;
}

// strtod also takes the "nan" that Python's repr prints, so an empty cell arrives as a NaN.
std::vector<double> Numbers(const std::vector<std::string>& words) {
  std::vector<double> numbers;
  for (const std::string& word : words) numbers.push_back(std::strtod(word.c_str(), nullptr));
  return numbers;
}

// Reads the fixture's set back through its INF and exports it into the same folder, expecting
// exactly one file, GRID.vti. If nothing was written the path returned is empty, which avoids
// indexing an empty list and leaves the VTK read to fail.
std::string Export(const SliceSetFixture& fixture, const Placement& placement = {}) {
  SliceSet set;
  EXPECT_EQ(ReadSliceSet(SliceSetFixture::kInf, set), kSliceSetRead);
  std::vector<std::string> written;
  EXPECT_EQ(ExportSliceSet(set, ExportFormat::kVti, placement, fixture.Out().string(), written), "");
  EXPECT_EQ(written, std::vector<std::string>{(fixture.Out() / "GRID.vti").string()});
  return written.empty() ? "" : written[0];
}

// Whichever way the slices were cut, the file holds the same volume: X
// fastest, then Y, then time, each cell's value naming its cell, the empty
// cell (1, 0, 2) NaN; cells of 1 m and 2 ns from (0 m, 0 m, 2 ns), time down.
TEST(VtiExport, VtkReadsTheSameVolumeWhicheverWayTheSlicesRun) {
  struct Case {
    int sliceDir;
    const char* axis;
    std::vector<double> from, to;  // the slices' windows along their axis
  };
  // Each window is a cell centre plus and minus half the box: X centres 0, 1, 2 with 0.25 either
  // side, Y centres 0, 1 with 0.75, Z centres 2, 4, 6, 8 with 2. Neighbouring Y and Z windows
  // therefore overlap, and the grid spacing cannot be worked out from their widths.
  const Case cases[] = {
      {0, "X", {-0.25, 0.75, 1.75}, {0.25, 1.25, 2.25}},
      {1, "Y", {-0.75, 0.25}, {0.75, 1.75}},
      {2, "Z", {0, 2, 4, 6}, {4, 6, 8, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis);
    SliceSetFixture fixture(c.sliceDir);
    ReadBack read = ReadWithVtk(Export(fixture));
    // VTK extents are inclusive index pairs, so this is 3 columns, 2 rows and 4 layers: the 24
    // values expected below.
    EXPECT_EQ(Numbers(read["extent"]), (std::vector<double>{0, 2, 0, 1, 0, 3}));
    EXPECT_EQ(Numbers(read["origin"]), (std::vector<double>{0, 0, 2}));
    EXPECT_EQ(Numbers(read["spacing"]), (std::vector<double>{1, 1, 2}));
    // The matrix is printed row by row. The spacing stays positive and the last element, -1, turns
    // the layer axis downwards.
    EXPECT_EQ(Numbers(read["direction"]), (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, -1}));
    EXPECT_EQ(read["scalars"], (std::vector<std::string>{"amplitude", "float", "1"}));
    const std::vector<double> values = Numbers(read["values"]);
    ASSERT_EQ(values.size(), 24u);
    for (int k = 0; k < 4; ++k) {
      for (int r = 0; r < 2; ++r) {
        for (int col = 0; col < 3; ++col) {
          // Column runs fastest, then row, then layer: the empty cell (1, 0, 2) is at (2 * 2 + 0)
          // * 3 + 1 = 13.
          const double value = values[static_cast<size_t>((k * 2 + r) * 3 + col)];
          // NaN equals nothing, itself included, so the empty cell needs isnan instead of
          // EXPECT_EQ.
          if (col == 1 && r == 0 && k == 2)
            EXPECT_TRUE(std::isnan(value)) << value;
          else
            EXPECT_EQ(value, CellNumber(col, r, k)) << col << " " << r << " " << k;
        }
      }
    }
    EXPECT_EQ(read["SliceAxis"], std::vector<std::string>{c.axis});
    EXPECT_EQ(read["AxisUnits"], (std::vector<std::string>{"m", "m", "ns"}));
    EXPECT_EQ(Numbers(read["SliceFrom"]), c.from);
    EXPECT_EQ(Numbers(read["SliceTo"]), c.to);
    // The default Placement is exported too, with 0 as its EPSG code.
    EXPECT_EQ(Numbers(read["PlacementEPSG"]), std::vector<double>{0});
  }
}

// The origin must stay at the local (0, 0, 2): east, north and rotation go into field arrays of
// their own and do not move the image.
TEST(VtiExport, PlacementIsRecordedBesideTheLocalGrid) {
  SliceSetFixture fixture;
  Placement placement;
  placement.epsg = 32633;
  placement.east = 500123.5;
  placement.north = 4100456.25;
  placement.rotation_deg = 30;
  ReadBack read = ReadWithVtk(Export(fixture, placement));
  EXPECT_EQ(Numbers(read["origin"]), (std::vector<double>{0, 0, 2}));
  EXPECT_EQ(Numbers(read["PlacementEPSG"]), std::vector<double>{32633});
  EXPECT_EQ(Numbers(read["PlacementOrigin"]), (std::vector<double>{500123.5, 4100456.25}));
  EXPECT_EQ(Numbers(read["PlacementRotation"]), std::vector<double>{30});
}

// Slices read in depth at one velocity: Z in metres of depth, the windows in
// time and in depth, and the velocity, kept beside.
TEST(VtiExport, ASetReadInDepthRunsInMetresOfDepth) {
  // The set is changed between reading and exporting, so this test makes both calls itself and
  // does not go through Export.
  SliceSetFixture fixture;
  SliceSet set;
  ASSERT_EQ(ReadSliceSet(SliceSetFixture::kInf, set), kSliceSetRead);
  set.velocity = "0.1";
  for (size_t k = 0; k < set.from.size(); ++k) {
    // Time covers the way down and back, so depth is time times half the velocity: 0.1 / 2 = 0.05.
    // The first window, 0 to 4 ns, becomes 0 to 0.2 m.
    set.depthFrom.push_back(set.from[k] * 0.05);
    set.depthTo.push_back(set.to[k] * 0.05);
  }
  std::vector<std::string> written;
  ASSERT_EQ(ExportSliceSet(set, ExportFormat::kVti, {}, fixture.Out().string(), written), "");
  ReadBack read = ReadWithVtk(written[0]);
  // Products with 0.05 are not exact in binary, hence the tolerance. The ASSERT leaves only this
  // lambda, but it does keep the loop from indexing past the shorter list.
  const auto near = [](const std::vector<double>& got, const std::vector<double>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-12) << i;
  };
  // The first layer's centre at 2 ns lies at 2 * 0.05 = 0.1 m, and layers 2 ns apart are 0.1 m
  // apart.
  near(Numbers(read["origin"]), {0, 0, 0.1});
  near(Numbers(read["spacing"]), {1, 1, 0.1});
  EXPECT_EQ(Numbers(read["direction"]), (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, -1}));
  EXPECT_EQ(read["AxisUnits"], (std::vector<std::string>{"m", "m", "m"}));
  EXPECT_EQ(read["Velocity"], std::vector<std::string>{"0.1"});
  EXPECT_EQ(Numbers(read["SliceFrom"]), (std::vector<double>{0, 2, 4, 6}));
  near(Numbers(read["SliceDepthFrom"]), {0, 0.1, 0.2, 0.3});
  near(Numbers(read["SliceDepthTo"]), {0.2, 0.3, 0.4, 0.5});
}

TEST(VtiExport, AFailedWriteLeavesTheOlderFile) {
  SliceSetFixture fixture;
  SliceSet set;
  ASSERT_EQ(ReadSliceSet(SliceSetFixture::kInf, set), kSliceSetRead);
  const fs::path full = fixture.Out() / "full";
  fs::create_directory(full);
  test::FullDisk disk(full);
  // The older file has to be written before Fill, while there is still room for it.
  test::WriteFileText(full / "GRID.vti", "old");
  disk.Fill();
  std::vector<std::string> written;
  const std::string failure = ExportSliceSet(set, ExportFormat::kVti, {}, full.string(), written);
  // rfind from position 0 tests only the start of the message, so the rest of its wording may
  // vary.
  EXPECT_EQ(failure.rfind("cannot write", 0), 0u) << failure << " (" << disk.How() << ")";
  EXPECT_TRUE(written.empty());
  EXPECT_EQ(test::ReadFileText(full / "GRID.vti"), "old");
}

}  // namespace
}  // namespace karvel
