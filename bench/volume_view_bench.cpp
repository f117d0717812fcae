// 3-D view: time to open a slice set in it, and frames a second while the
// view is turned, beside the same graph with nothing in it (what the
// renderer draws at best: axes and grid).
//
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" volume_view_bench [COLUMNS ROWS LAYERS] [FOLDER]
//
// Writes a set of COLUMNS x ROWS x LAYERS (default 400 x 200 x 40) of
// scattered values into FOLDER (default a fresh folder in the temporary
// folder). Targets: open within 2 s, turn at more than 10 frames a second.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DScatter>
#include <QtDataVisualization/Q3DScene>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_slice_set.h"
#include "ui/qt/volume_view.h"

namespace {

constexpr int kTurnMilliseconds = 4000;

// Frames a second the view's graph draws while its camera turns.
double TurnedFramesPerSecond(karvel::VolumeView& view) {
  Q3DScatter* graph = view.Graph();
  graph->setMeasureFps(true);
  QTimer turn;
  float angle = 0;
  QObject::connect(&turn, &QTimer::timeout, [&] { graph->scene()->activeCamera()->setXRotation(angle += 2); });
  turn.start(0);
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < kTurnMilliseconds) QApplication::processEvents(QEventLoop::AllEvents, 50);
  turn.stop();
  const double fps = graph->currentFps();
  graph->setMeasureFps(false);
  return fps;
}

}  // namespace

int main(int argc, char** argv) {
  const int columns = argc > 3 ? std::atoi(argv[1]) : 400;
  const int rows = argc > 3 ? std::atoi(argv[2]) : 200;
  const int layers = argc > 3 ? std::atoi(argv[3]) : 40;
  const std::filesystem::path folder = argc == 2 || argc > 4
                                           ? std::filesystem::path(argv[argc - 1])
                                           : std::filesystem::temp_directory_path() / "karvel_volume_view_bench";
  if (columns <= 0 || rows <= 0 || layers <= 0) {
    std::fprintf(stderr, "usage: volume_view_bench [COLUMNS ROWS LAYERS] [FOLDER]\n");
    return 2;
  }
  QApplication app(argc, argv);
  if (const QString problem = karvel::VolumeView::OpenGlProblem(); !problem.isEmpty()) {
    std::fprintf(stderr, "volume_view_bench: %s (run it under an X server, e.g. xvfb-run)\n", qPrintable(problem));
    return 1;
  }
  const std::string inf = karvel::bench::WriteBenchSliceSet(folder, columns, rows, layers);
  if (inf.empty()) return 1;

  // The reference: the same view with no set, only its axes and grid.
  karvel::VolumeView empty;
  empty.show();
  const double bareFps = TurnedFramesPerSecond(empty);
  empty.hide();

  karvel::VolumeView view;
  view.show();
  QElapsedTimer clock;
  clock.start();
  const QString failure = view.Open(QString::fromStdString(inf));
  if (!failure.isEmpty()) {
    std::fprintf(stderr, "volume_view_bench: %s\n", qPrintable(failure));
    return 1;
  }
  view.ScenePicture();  // the first frame drawn
  const double openSeconds = clock.elapsed() / 1000.0;
  const double fps = TurnedFramesPerSecond(view);
  std::printf("open %d x %d x %d: %.2f s (target 2 s)\n", columns, rows, layers, openSeconds);
  std::printf("turning: %.1f frames/s with the volume, %.1f with an empty graph (ratio %.2f; target above 10)\n", fps,
              bareFps, bareFps > 0 ? fps / bareFps : 0);
  return openSeconds <= 2 && fps > 10 ? 0 : 1;
}
