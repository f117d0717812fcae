// Slice viewer: time to read a slice set and to step from one slice to the
// next (colour mapping, the picture and the repaint of the window).
//
//   viewer_bench [COLUMNS ROWS LAYERS] [FOLDER]
//
// Writes a set of COLUMNS x ROWS x LAYERS (default 400 x 200 x 40) into
// FOLDER (default a fresh folder in the temporary folder), opens it in the
// viewer on the offscreen platform, and steps through every slice. The
// target is under 50 ms a step for the default volume.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_slice_set.h"
#include "ui/qt/slice_viewer.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int columns = argc > 3 ? std::atoi(argv[1]) : 400;
  const int rows = argc > 3 ? std::atoi(argv[2]) : 200;
  const int layers = argc > 3 ? std::atoi(argv[3]) : 40;
  const std::filesystem::path folder =
      argc == 2 || argc > 4 ? std::filesystem::path(argv[argc - 1])
                            : std::filesystem::temp_directory_path() / "karvel_viewer_bench";
  if (columns <= 0 || rows <= 0 || layers <= 0) {
    std::fprintf(stderr, "usage: viewer_bench [COLUMNS ROWS LAYERS] [FOLDER]\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::string inf = karvel::bench::WriteBenchSliceSet(folder, columns, rows, layers);
  if (inf.empty()) return 1;

  karvel::SliceViewer viewer;
  viewer.show();
  auto start = std::chrono::steady_clock::now();
  const QString failure = viewer.Open(QString::fromStdString(inf));
  if (!failure.isEmpty()) {
    std::fprintf(stderr, "viewer_bench: %s\n", qPrintable(failure));
    return 1;
  }
  std::printf("read %d x %d x %d: %.3f s\n", columns, rows, layers, Seconds(start));
  double worst = 0, total = 0;
  for (int k = 0; k < layers; ++k) {
    start = std::chrono::steady_clock::now();
    viewer.ShowSlice(k);
    viewer.repaint();
    const double step = Seconds(start);
    worst = std::max(worst, step);
    total += step;
  }
  std::printf("step: mean %.1f ms, worst %.1f ms (target under 50 ms)\n", 1000 * total / layers, 1000 * worst);
  return worst < 0.05 ? 0 : 1;
}
