/*
 * Builds the XML head as text in memory, then streams the volume behind it as raw little-endian
 * floats. WriteVtiVolume goes over the cells twice: first slice by slice for the value range,
 * which the head states before any data, then through VolumeGrid in the order of the output.
 * Header joins the grid's geometry with the metadata from FieldData and stops exactly where the
 * binary block begins, so the byte count, the layers and the closing tags must follow in that
 * order. A failed write stops the rest, and the output is committed only after a complete run.
 */
#include "core/export/vti_writer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "core/formats/byte_order.h"
#include "core/formats/text/string_printf.h"
#include "core/viewer/volume_grid.h"
#include "platform/atomic_output.h"

namespace karvel {
namespace {

// The raw appended block: each array is preceded by its byte count as a
// 64-bit little-endian number (header_type="UInt64").
constexpr size_t kBlockHeaderBytes = 8;

// Seventeen significant digits let a double be read back to the same value; 0.1 comes out as
// 0.10000000000000001.
std::string Number(double value) { return StringPrintf("%.17g", value); }

// An inline field-data array of numbers.
std::string NumberArray(const char* type, const char* name, int components, const std::vector<double>& values) {
  std::string text = StringPrintf("      <Array type=\"%s\" Name=\"%s\" NumberOfComponents=\"%d\" NumberOfTuples=\"%zu\" "
                                  "format=\"ascii\">",
                                  type, name, components, values.size() / static_cast<size_t>(components));
  for (const double value : values) text += " " + Number(value);
  return text + " </Array>\n";
}

// An inline field-data array of texts: in ASCII form VTK lists each text's
// character codes, each text ended by a 0.
std::string TextArray(const char* name, const std::vector<std::string>& texts) {
  std::string text =
      StringPrintf("      <Array type=\"String\" Name=\"%s\" NumberOfTuples=\"%zu\" format=\"ascii\">", name, texts.size());
  for (const std::string& entry : texts) {
    // Taken as unsigned so that a byte above 127 is not sign-extended into a huge number; "ns"
    // becomes " 110 115 0".
    for (const unsigned char c : entry) text += StringPrintf(" %u", c);
    text += " 0";
  }
  return text + " </Array>\n";
}

std::string FieldData(const SliceSet& set, const VolumeGrid& grid, const Placement& placement) {
  std::string text = "    <FieldData>\n";
  text += TextArray("SliceAxis", {set.AxisName()});
  const bool depth = grid.ZInDepth();
  text += TextArray("AxisUnits", {VolumeAxisUnit(0, depth), VolumeAxisUnit(1, depth), VolumeAxisUnit(2, depth)});
  text += NumberArray("Float64", "SliceFrom", 1, set.from);
  text += NumberArray("Float64", "SliceTo", 1, set.to);
  // Tested apart from `depth`: a set can carry depth windows while its Z axis stays in time.
  // Without them the three arrays are left out, not written empty.
  if (!set.depthFrom.empty()) {
    text += TextArray("Velocity", {set.velocity});
    text += NumberArray("Float64", "SliceDepthFrom", 1, set.depthFrom);
    text += NumberArray("Float64", "SliceDepthTo", 1, set.depthTo);
  }
  text += NumberArray("Int32", "PlacementEPSG", 1, {static_cast<double>(placement.epsg)});
  text += NumberArray("Float64", "PlacementOrigin", 2, {placement.east, placement.north});
  text += NumberArray("Float64", "PlacementRotation", 1, {placement.rotation_deg});
  return text + "    </FieldData>\n";
}

std::string Header(const SliceSet& set, const VolumeGrid& grid, const Placement& placement, float low, float high) {
  std::string extent, origin, spacing;
  for (int axis = 0; axis < 3; ++axis) {
    const VolumeAxis& a = grid.Axis(axis);
    // Extents are inclusive point indices and each cell is one point, so counts of 3, 4 and 5 give
    // "0 2 0 3 0 4".
    extent += StringPrintf("%s0 %d", axis ? " " : "", a.count - 1);
    origin += (axis ? " " : "") + Number(a.origin);
    spacing += (axis ? " " : "") + Number(a.spacing);
  }
  std::string text =
      "<?xml version=\"1.0\"?>\n"
      "<VTKFile type=\"ImageData\" version=\"1.0\" byte_order=\"LittleEndian\" header_type=\"UInt64\">\n";
  // Time (or depth) runs downward, as in a radargram: Z's direction is
  // turned over.
  text += "  <ImageData WholeExtent=\"" + extent + "\" Origin=\"" + origin + "\" Spacing=\"" + spacing +
          "\" Direction=\"1 0 0 0 1 0 0 0 -1\">\n";
  text += FieldData(set, grid, placement);
  text += "    <Piece Extent=\"" + extent + "\">\n";
  text += StringPrintf("      <PointData Scalars=\"%s\">\n", kVtiValuesName);
  text += StringPrintf("        <DataArray type=\"Float32\" Name=\"%s\" format=\"appended\" offset=\"0\"", kVtiValuesName);
  // With no sampled cell, low is still +infinity and high -infinity; the test then fails and no
  // infinite range reaches the XML.
  if (low <= high) text += " RangeMin=\"" + Number(low) + "\" RangeMax=\"" + Number(high) + "\"";
  text += "/>\n      </PointData>\n      <CellData>\n      </CellData>\n    </Piece>\n  </ImageData>\n";
  // The underscore marks the start of the raw data, and offset 0 counts from the byte after it, so
  // nothing may come between it and the byte count.
  return text + "  <AppendedData encoding=\"raw\">\n   _";
}

}  // namespace

std::string WriteVtiVolume(const SliceSet& set, const Placement& placement, const std::string& outDir,
                           std::vector<std::string>& written) {
  const std::string path = (std::filesystem::path(outDir) / (set.name + ".vti")).string();
  const VolumeGrid grid(set);
  // The range of the cells with samples, for the header.
  float low = std::numeric_limits<float>::infinity(), high = -low;
  for (const SliceGrid& slice : set.slices) {
    for (size_t at = 0; at < slice.values.size(); ++at) {
      if (slice.empty[at]) continue;
      low = std::min(low, static_cast<float>(slice.values[at]));
      high = std::max(high, static_cast<float>(slice.values[at]));
    }
  }
  const std::string head = Header(set, grid, placement, low, high);
  static constexpr char kTail[] = "\n  </AppendedData>\n</VTKFile>\n";

  AtomicOutput out(path, "wb");
  if (!out.is_open()) return "cannot write " + path + ": " + std::strerror(errno);
  std::array<uint8_t, kBlockHeaderBytes> count{};
  // Counts the cell bytes alone, without these 8. The low half goes first: 2^30 cells make 2^32
  // bytes, stored as 0 and then 1.
  const uint64_t bytes = grid.CellCount() * sizeof(float);
  StoreU32LE(count, 0, static_cast<uint32_t>(bytes & 0xFFFFFFFFu));
  StoreU32LE(count, 4, static_cast<uint32_t>(bytes >> 32));
  bool wrote = std::fwrite(head.data(), 1, head.size(), out.file()) == head.size() &&
               std::fwrite(count.data(), 1, count.size(), out.file()) == count.size();
  // The cells in VTK's order, X fastest, then Y, then Z: a layer at a time,
  // so a large volume needs no second copy in memory.
  const size_t layerCells = static_cast<size_t>(grid.Axis(0).count) * static_cast<size_t>(grid.Axis(1).count);
  std::vector<uint8_t> layer(layerCells * sizeof(float));
  for (int z = 0; z < grid.Axis(2).count && wrote; ++z) {
    size_t at = 0;
    for (int y = 0; y < grid.Axis(1).count; ++y) {
      for (int x = 0; x < grid.Axis(0).count; ++x, at += sizeof(float)) StoreF32LE(layer, at, grid.At(x, y, z));
    }
    wrote = std::fwrite(layer.data(), 1, layer.size(), out.file()) == layer.size();
  }
  // The array's size includes its terminating zero, which must not reach the file.
  wrote = wrote && std::fwrite(kTail, 1, sizeof kTail - 1, out.file()) == sizeof kTail - 1;
  // Commit is reached only when every write succeeded, and a failed write skips the later ones, so
  // errno still belongs to it.
  if (!wrote || !out.Commit()) return "cannot write " + path + ": " + std::strerror(errno);
  written.push_back(path);
  return "";
}

}  // namespace karvel
