// The slice set the viewer benchmarks open: COLUMNS x ROWS x LAYERS
// horizontal slices of scattered values, written by the slice run's own
// writers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/slice/output/slice_outputs.h"

namespace karvel::bench {

// Writes FOLDER/BENCH.INF and its TXT files; returns the INF file's name, or
// "" with a message on standard error.
inline std::string WriteBenchSliceSet(const std::filesystem::path& folder, int columns, int rows, int layers) {
  std::filesystem::create_directories(folder);
  SliceRun run;
  run.job.inf_outfilename = (folder / "BENCH.INF").string();
  run.job.txt_outfilename = (folder / "BENCH").string();
  run.job.X_columns = columns, run.job.Y_rows = rows, run.job.Z_layers = layers;
  run.job.cell_Xsize = run.job.cell_Ysize = 0.05f, run.job.cell_Zsize = 1;
  // The extent the cells span: 5 cm apart, slices 1 ns thick from 0 ns.
  run.job.X_last = 0.05 * (columns - 1);
  run.job.Y_last = 0.05 * (rows - 1);
  run.job.Z_last = layers;
  run.job.box_Xsize = run.job.box_Ysize = 0.1f, run.job.box_Zsize = 1;
  run.job.slice_dir = 2;
  const size_t cells = static_cast<size_t>(columns) * rows * layers;
  run.volume.resize(cells);
  run.cell_info.resize(cells, CellInfo{1, 1});
  for (size_t i = 0; i < cells; ++i) run.volume[i] = static_cast<uint16_t>((i * 2654435761u) >> 16);
  if (SaveTomogridData(run) != SaveSlicesStatus::kSaved || SaveTomogridInfo(run) != SaveInfStatus::kSaved) {
    std::fprintf(stderr, "cannot write the benchmark's slice set into %s\n", folder.c_str());
    return "";
  }
  return run.job.inf_outfilename;
}

}  // namespace karvel::bench
