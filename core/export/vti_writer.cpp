#include "core/export/vti_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "core/formats/byte_order.h"
#include "core/formats/string_printf.h"
#include "core/viewer/volume_grid.h"
#include "platform/atomic_output.h"

namespace karvel {
namespace {

// The raw appended block: each array is preceded by its byte count as a
// 64-bit little-endian number (header_type="UInt64").
constexpr size_t kBlockHeaderBytes = 8;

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
    for (const unsigned char c : entry) text += StringPrintf(" %u", c);
    text += " 0";
  }
  return text + " </Array>\n";
}

std::string FieldData(const SliceSet& set, const Placement& placement) {
  std::string text = "    <FieldData>\n";
  text += TextArray("SliceAxis", {set.AxisName()});
  text += TextArray("AxisUnits", {VolumeAxisUnit(0), VolumeAxisUnit(1), VolumeAxisUnit(2)});
  text += NumberArray("Float64", "SliceFrom", 1, set.from);
  text += NumberArray("Float64", "SliceTo", 1, set.to);
  text += NumberArray("Int32", "PlacementEPSG", 1, {static_cast<double>(placement.epsg)});
  text += NumberArray("Float64", "PlacementOrigin", 2, {placement.east, placement.north});
  text += NumberArray("Float64", "PlacementRotation", 1, {placement.rotation_deg});
  return text + "    </FieldData>\n";
}

std::string Header(const SliceSet& set, const VolumeGrid& grid, const Placement& placement, float low, float high) {
  std::string extent, origin, spacing;
  for (int axis = 0; axis < 3; ++axis) {
    const VolumeAxis& a = grid.Axis(axis);
    extent += StringPrintf("%s0 %d", axis ? " " : "", a.count - 1);
    origin += (axis ? " " : "") + Number(a.origin);
    spacing += (axis ? " " : "") + Number(a.spacing);
  }
  std::string text =
      "<?xml version=\"1.0\"?>\n"
      "<VTKFile type=\"ImageData\" version=\"1.0\" byte_order=\"LittleEndian\" header_type=\"UInt64\">\n";
  // Time runs downward, as in a radargram: Z's direction is turned over.
  text += "  <ImageData WholeExtent=\"" + extent + "\" Origin=\"" + origin + "\" Spacing=\"" + spacing +
          "\" Direction=\"1 0 0 0 1 0 0 0 -1\">\n";
  text += FieldData(set, placement);
  text += "    <Piece Extent=\"" + extent + "\">\n";
  text += StringPrintf("      <PointData Scalars=\"%s\">\n", kVtiValuesName);
  text += StringPrintf("        <DataArray type=\"Float32\" Name=\"%s\" format=\"appended\" offset=\"0\"", kVtiValuesName);
  if (low <= high) text += " RangeMin=\"" + Number(low) + "\" RangeMax=\"" + Number(high) + "\"";
  text += "/>\n      </PointData>\n      <CellData>\n      </CellData>\n    </Piece>\n  </ImageData>\n";
  return text + "  <AppendedData encoding=\"raw\">\n   _";
}

}  // namespace

std::string WriteVtiVolume(const SliceSet& set, const Placement& placement, const std::string& outDir,
                           std::vector<std::string>& written) {
  const std::string path = (std::filesystem::path(outDir) / (set.name + ".vti")).string();
  const VolumeGrid grid(set);
  // The cells in VTK's order, X fastest, then Y, then Z.
  const size_t cells = grid.CellCount();
  std::vector<uint8_t> block(kBlockHeaderBytes + cells * sizeof(float));
  const uint64_t bytes = cells * sizeof(float);
  StoreU32LE(block, 0, static_cast<uint32_t>(bytes & 0xFFFFFFFFu));
  StoreU32LE(block, 4, static_cast<uint32_t>(bytes >> 32));
  float low = std::numeric_limits<float>::infinity(), high = -low;
  size_t at = kBlockHeaderBytes;
  for (int z = 0; z < grid.Axis(2).count; ++z) {
    for (int y = 0; y < grid.Axis(1).count; ++y) {
      for (int x = 0; x < grid.Axis(0).count; ++x, at += sizeof(float)) {
        const float value = grid.At(x, y, z);
        StoreF32LE(block, at, value);
        if (!std::isnan(value)) {
          low = std::min(low, value);
          high = std::max(high, value);
        }
      }
    }
  }
  const std::string head = Header(set, grid, placement, low, high);
  static constexpr char kTail[] = "\n  </AppendedData>\n</VTKFile>\n";

  AtomicOutput out(path, "wb");
  if (!out.is_open()) return "cannot write " + path + ": " + std::strerror(errno);
  const bool wrote = std::fwrite(head.data(), 1, head.size(), out.file()) == head.size() &&
                     std::fwrite(block.data(), 1, block.size(), out.file()) == block.size() &&
                     std::fwrite(kTail, 1, sizeof kTail - 1, out.file()) == sizeof kTail - 1;
  if (!wrote || !out.Commit()) return "cannot write " + path + ": " + std::strerror(errno);
  written.push_back(path);
  return "";
}

}  // namespace karvel
