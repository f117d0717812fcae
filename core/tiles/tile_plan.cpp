/*
 * Works out the cells, profiles and memory of each tile of a split, searches for the smallest
 * split that fits a memory limit, and keeps the result as "key = value" lines of text. ProfileLine
 * and TileLine write the fields that TakeProfile and TakeTile read back in the same order, so each
 * pair must change together. On reading, the plan is tied to the job by its checksum and the cells
 * are computed afresh, while memory figures and profile lists are used as stored. Tile (i, j) sits
 * at position j * nx + i.
 */
#include "core/tiles/tile_plan.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>

#include "core/formats/text/number_field.h"
#include "core/formats/text/string_printf.h"
#include "core/formats/text/text_fields.h"
#include "platform/atomic_output.h"
#include "platform/files.h"

namespace karvel {
namespace {

// The leading # makes ReadTilePlan skip this line like any comment, so its wording can change
// without breaking existing plans.
constexpr const char* kPlanFirstLine = "# Karvel tile plan: made by karvel-cli tiles JOB --plan";
// A plan file is a few lines per profile and tile; anything far larger is not one.
constexpr std::size_t kPlanLimit = std::size_t{256} << 20;

// The product wraps modulo 2^64, as unsigned arithmetic does. Bytes are taken unsigned so that
// characters above 127 hash alike whether or not char is signed.
uint64_t Fnv1a(const std::string& text) {
  uint64_t hash = 14695981039346656037ull;
  for (const unsigned char byte : text) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return hash;
}

// Seventeen significant digits give back the same double, so a stored extent meets the same tiles
// as a fresh one. The name comes last because it may hold spaces.
std::string ProfileLine(std::size_t p, const ProfileExtent& e, const std::string& name) {
  return StringPrintf("profile = %zu %d %d %.17g %.17g %.17g %.17g %.17g %s\n", p, e.traces, e.samples, e.window_ns,
                      e.x_low, e.x_high, e.y_low, e.y_high, name.c_str());
}

std::string TileLine(const PlannedTile& tile) {
  std::string line = StringPrintf("tile = %d,%d columns %d %d rows %d %d memory %" PRIu64 " profiles", tile.index.i,
                                  tile.index.j, tile.cells.first_column, tile.cells.columns, tile.cells.first_row,
                                  tile.cells.rows, tile.memory);
  for (const int p : tile.profiles) line += " " + std::to_string(p);
  return line + "\n";
}

// Largest memory any tile of `split` needs.
uint64_t LargestTile(const SliceJob& job, const TileSplit& split, const std::vector<ProfileExtent>& extents) {
  uint64_t largest = 0;
  for (int j = 0; j < split.ny; ++j) {
    for (int i = 0; i < split.nx; ++i) {
      const TileCells cells = CellsOfTile(job, split, {i, j});
      // The tile with the most cells need not be the largest: one with fewer cells may reach a
      // longer profile, so each tile is worked out in full.
      largest = std::max(largest, TileMemoryBytes(cells, job.Z_layers, extents, ProfilesOfTile(job, cells, extents)));
    }
  }
  return largest;
}

// Parses the value of a "profile = " line into `plan`.
bool TakeProfile(std::istringstream& in, TilePlan& plan) {
  std::size_t index = 0;
  ProfileExtent e;
  if (!(in >> index >> e.traces >> e.samples >> e.window_ns >> e.x_low >> e.x_high >> e.y_low >> e.y_high)) return false;
  std::string name;
  // Takes the rest of the line, spaces included. A missing name is accepted and stays empty, as
  // MakeTilePlan may have padded it.
  std::getline(in >> std::ws, name);
  // Profile lines must run 0, 1, 2 and so on without gaps or repeats, because the tile lines refer
  // to them by position.
  if (index != plan.extents.size() || e.traces < 0 || e.samples < 0) return false;
  plan.extents.push_back(e);
  plan.names.push_back(name);
  return true;
}

// Profile numbers are checked against the extents read so far, so a plan's profile lines must
// stand before the tile lines that name them.
bool TakeTile(std::istringstream& in, TilePlan& plan) {
  PlannedTile tile;
  std::string at, columns, rows, memory, profiles;
  if (!(in >> at >> columns >> tile.cells.first_column >> tile.cells.columns >> rows >> tile.cells.first_row >>
        tile.cells.rows >> memory >> tile.memory >> profiles) ||
      columns != "columns" || rows != "rows" || memory != "memory" || profiles != "profiles") {
    return false;
  }
  const std::optional<TileIndex> index = ParseTileIndex(at);
  if (!index) return false;
  tile.index = *index;
  for (int p; in >> p;) {
    if (p < 0 || static_cast<std::size_t>(p) >= plan.extents.size()) return false;
    tile.profiles.push_back(p);
  }
  // The loop also ends at a word that is no number: "2 3 y" stops short of the line's end and is
  // refused. A tile with no profiles has nothing after the last keyword and passes.
  if (!in.eof()) return false;
  plan.tiles.push_back(std::move(tile));
  return true;
}

}  // namespace

// The order and format of these fields are part of the checksum: changing either makes every
// existing plan and tile record count as another job's. The newline after each name keeps "ab",
// "c" apart from "a", "bc". Interpolation and processing are not in the text; CheckTileSplit
// refuses jobs that have them.
uint64_t JobChecksum(const SliceJob& job) {
  std::string text;
  for (const std::string& name : job.data_infilenames) text += name + "\n";
  text += job.inf_outfilename + "\n" + job.txt_outfilename + "\n";
  text += StringPrintf("%d %d %d %d %d %d\n", job.num_files, job.amp_method, job.envelope, job.background, job.expand,
                       job.slice_dir);
  for (const double v : {job.X_first, job.cell_Xsize, job.box_Xsize, job.Y_first, job.cell_Ysize, job.box_Ysize,
                         job.Z_first, job.cell_Zsize, job.box_Zsize, job.start_time, job.zero_level}) {
    text += StringPrintf("%.17g\n", v);
  }
  text += StringPrintf("%d %d %d %d %d\n", job.X_columns, job.Y_rows, job.Z_layers, job.first_column, job.first_row);
  return Fnv1a(text);
}

std::string TilePlanPath(const std::string& jobFile) { return jobFile + ".plan"; }

TilePlan MakeTilePlan(const SliceJob& job, const TileSplit& split, std::vector<ProfileExtent> extents) {
  TilePlan plan;
  plan.job_checksum = JobChecksum(job);
  plan.split = split;
  plan.names = job.data_infilenames;
  // Gives every extent a name, empty if the job has none, since WriteTilePlan indexes both lists
  // together. It must come before the extents are moved away.
  plan.names.resize(extents.size());
  plan.extents = std::move(extents);
  // Rows outside, columns inside: RunTile and ReadTilePlan find a tile by this order.
  for (int j = 0; j < split.ny; ++j) {
    for (int i = 0; i < split.nx; ++i) {
      PlannedTile tile{{i, j}, CellsOfTile(job, split, {i, j}), 0, {}};
      tile.profiles = ProfilesOfTile(job, tile.cells, plan.extents);
      tile.memory = TileMemoryBytes(tile.cells, job.Z_layers, plan.extents, tile.profiles);
      plan.tiles.push_back(std::move(tile));
    }
  }
  return plan;
}

std::optional<TileSplit> ChooseTileSplit(const SliceJob& job, const std::vector<ProfileExtent>& extents,
                                         uint64_t maxBytes) {
  const long long most = static_cast<long long>(job.X_columns) * job.Y_rows;
  // A profile that reaches the grid is read whole by some tile of one cell
  // or more: when that does not fit, nothing does.
  const TileCells whole{0, job.X_columns, 0, job.Y_rows};
  for (const int p : ProfilesOfTile(job, whole, extents)) {
    if (TileMemoryBytes({0, 1, 0, 1}, job.Z_layers, extents, {p}) > maxBytes) return std::nullopt;
  }
  // The largest of n tiles holds at least 1/n of the cells.
  const uint64_t cellBytes = TileMemoryBytes(whole, job.Z_layers, extents, {});
  // The quotient is rounded down so that no fitting count is skipped: 10 GiB of cells under a 4
  // GiB limit starts at 2 tiles. A quotient of 0 becomes 1, and a limit of 0 is divided by as 1.
  for (long long n = std::max<long long>(1, static_cast<long long>(cellBytes / std::max<uint64_t>(maxBytes, 1)));
       n <= most; ++n) {
    std::optional<TileSplit> best;
    uint64_t bestBytes = 0;
    // Tries every shape of exactly n tiles: 6 gives 1x6, 2x3, 3x2 and 6x1, less those with more
    // tiles than columns or rows. A count with no shape, such as 7 on a 6 by 6 grid, is passed
    // over.
    for (int nx = 1; nx <= job.X_columns && nx <= n; ++nx) {
      if (n % nx != 0 || n / nx > job.Y_rows) continue;
      const TileSplit split{nx, static_cast<int>(n / nx)};
      const uint64_t bytes = LargestTile(job, split, extents);
      if (bytes <= maxBytes && (!best || bytes < bestBytes)) best = split, bestBytes = bytes;
    }
    // Counts rise, so the first one with a fitting shape has the fewest tiles.
    if (best) return best;
  }
  return std::nullopt;
}

std::optional<uint64_t> ParseByteSize(const std::string& text) {
  if (text.empty()) return std::nullopt;
  uint64_t scale = 1;
  std::string number = text;
  const char unit = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
  // The letter's position gives the power: K is at 0 and scales by 2^10, G at 2 and scales by
  // 2^30.
  if (const std::size_t at = std::string("KMGT").find(unit); at != std::string::npos) {
    scale = uint64_t{1} << (10 * (at + 1));
    number.pop_back();
  }
  double value = 0;
  // Written as !(value > 0) so that NaN is refused too. The upper bound lies just below 2^64,
  // beyond which converting the double to uint64_t is undefined.
  if (!ParseRealField(number, value) || !(value > 0) || value * static_cast<double>(scale) >= 1.8e19) return std::nullopt;
  return static_cast<uint64_t>(value * static_cast<double>(scale));
}

std::string WriteTilePlan(const std::string& path, const SliceJob& job, const TilePlan& plan) {
  std::string text = std::string(kPlanFirstLine) + "\n";
  text += StringPrintf("job_checksum = %016" PRIx64 "\n", plan.job_checksum);
  text += "tiles = " + TileSplitText(plan.split) + "\n";
  text += StringPrintf("grid = %d %d %d\n", job.X_columns, job.Y_rows, job.Z_layers);
  for (std::size_t p = 0; p < plan.extents.size(); ++p) text += ProfileLine(p, plan.extents[p], plan.names[p]);
  for (const PlannedTile& tile : plan.tiles) text += TileLine(tile);
  AtomicOutput out(path, "w");
  if (!out.is_open() || std::fwrite(text.data(), 1, text.size(), out.file()) != text.size() || !out.Commit()) {
    return "cannot write the tile plan " + path;
  }
  return "";
}

// Everything is read into a local plan and moved out at the very end, so a refused file leaves the
// caller's plan as it was.
std::string ReadTilePlan(const std::string& path, const SliceJob& job, TilePlan& plan) {
  std::string text;
  if (ReadWholeNativeFile(path, text, kPlanLimit) != WholeFileRead::kRead) {
    return "cannot read the tile plan " + path + " (make it with karvel-cli tiles JOB --plan)";
  }
  TilePlan read;
  bool checksum = false, split = false;
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const std::size_t equals = line.find(" = ");
    const std::string key = line.substr(0, equals);
    std::istringstream value(equals == std::string::npos ? "" : line.substr(equals + 3));
    bool taken = false;
    if (equals == std::string::npos) {
      taken = false;
    } else if (key == "job_checksum") {
      std::string hex;
      const std::optional<std::uint64_t> parsed = value >> hex ? FieldUnsigned(hex, 16) : std::nullopt;
      if ((taken = parsed.has_value())) read.job_checksum = *parsed;
      checksum = taken;
    } else if (key == "tiles") {
      std::string splitText;
      const std::optional<TileSplit> parsed = value >> splitText ? ParseTileSplit(splitText) : std::nullopt;
      taken = parsed.has_value();
      if (parsed) read.split = *parsed, split = true;
    } else if (key == "profile") {
      taken = TakeProfile(value, read);
    } else if (key == "tile") {
      taken = TakeTile(value, read);
    } else {
      // The grid line is accepted without reading its numbers, as the checksum already covers the
      // grid. An unknown key counts as damage.
      taken = key == "grid";
    }
    if (!taken) return "the tile plan " + path + " is damaged at line " + std::to_string(number);
  }
  // A default split is 1x1 and would look valid, so the flags tell whether the lines were really
  // there.
  if (!checksum || !split) return "the tile plan " + path + " lacks its job checksum or its tiles";
  if (read.job_checksum != JobChecksum(job) || read.extents.size() != static_cast<std::size_t>(job.num_files)) {
    return "the tile plan " + path + " was made for another job (its checksum differs): make it again";
  }
  // Must come before CellsOfTile below, which needs a split that has passed this check.
  if (std::string wrong = CheckTileSplit(job, read.split); !wrong.empty()) return "the tile plan " + path + ": " + wrong;
  if (std::string wrong = CheckStartTime(job, read.extents, read.names); !wrong.empty()) return wrong;
  if (read.tiles.size() != static_cast<std::size_t>(read.split.Count())) {
    return "the tile plan " + path + " lists " + std::to_string(read.tiles.size()) + " tiles, not the " +
           std::to_string(read.split.Count()) + " of its split";
  }
  for (std::size_t k = 0; k < read.tiles.size(); ++k) {
    const PlannedTile& tile = read.tiles[k];
    // Position 4 with 3 tiles across must be tile (1, 1): 4 % 3 = 1 and 4 / 3 = 1. With the count
    // checked above, each tile is then present exactly once.
    const TileIndex expected{static_cast<int>(k) % read.split.nx, static_cast<int>(k) / read.split.nx};
    const TileCells cells = CellsOfTile(job, read.split, expected);
    if (tile.index.i != expected.i || tile.index.j != expected.j || tile.cells.first_column != cells.first_column ||
        tile.cells.columns != cells.columns || tile.cells.first_row != cells.first_row || tile.cells.rows != cells.rows) {
      return "the tile plan " + path + " gives tile " + TileIndexText(tile.index) +
             " cells other than the job's grid has there";
    }
  }
  plan = std::move(read);
  return "";
}

}  // namespace karvel
