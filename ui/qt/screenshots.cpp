/*
 * Renders each registered form, and on request the slice, volume and profile views, into PNG files
 * in one folder. The forms come first and the viewers follow in a fixed order: without a set name
 * the run ends after the forms, even if a profile name was given, and without a profile name it
 * ends after the volume view. The slice picked for the slice viewer also supplies the window
 * marked on the profile. A failed write ends the run at once with 1, leaving the pictures already
 * written.
 */
#include "ui/qt/screenshots.h"

#include <QDir>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "ui/forms/form_registry.h"
#include "ui/qt/main_menus.h"
#include "ui/qt/qt_ui.h"
#include "ui/qt/profile_viewer.h"
#include "ui/qt/slice_viewer.h"
#include "ui/qt/volume_view.h"

namespace karvel {
namespace {

bool Save(QWidget& window, const QString& name) {
  window.show();
  const bool saved = window.grab().toImage().save(name, "PNG");
  if (!saved) std::fprintf(stderr, "karvel: cannot write %s\n", qPrintable(name));
  return saved;
}

// The 3-D view on the set as it opens. Without OpenGL the view says so where the scene
// would be, and so does its picture.
int SaveVolumeView(const QString& infName, const QString& name) {
  // Missing OpenGL is reported but is no failure: the picture is still taken, and the status is 0
  // if it can be written.
  if (const QString problem = VolumeView::OpenGlProblem(); !problem.isEmpty())
    std::fprintf(stderr, "karvel: %s: %s\n", qPrintable(name), qPrintable(problem));
  VolumeView view;
  view.Open(infName);
  view.show();
  const QImage picture = view.WindowPicture();
  if (!picture.save(name, "PNG")) {
    std::fprintf(stderr, "karvel: cannot write %s\n", qPrintable(name));
    return 1;
  }
  return 0;
}

}  // namespace

int WriteScreenshots(const QString& folder, const QString& infName, const QString& profileName) {
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "karvel: cannot create %s\n", qPrintable(folder));
    return 1;
  }
  auto state = std::make_unique<AppState>();
  QtUi ui("karvel", *state);
  const MenuBuilder menus = MainMenus(ui, *state);
  for (const std::string& className : FormClassNames()) {
    // The view works on the form, so it is declared after it and destroyed before it at the end of
    // each pass.
    std::unique_ptr<Form> form = CreateForm(className, ui, *state);
    form->Open();
    FormView view(*form, nullptr, menus);
    if (!Save(view, QDir(folder).filePath(QString::fromStdString(className) + ".png"))) return 1;
  }
  if (infName.isEmpty()) return 0;
  SliceViewer viewer;
  const QString failure = viewer.Open(infName);
  if (!failure.isEmpty()) {
    std::fprintf(stderr, "karvel: %s: %s\n", qPrintable(infName), qPrintable(failure));
    return 1;
  }
  // The slice of widest value spread: where the survey's reflections stand out.
  const std::vector<SliceGrid>& slices = viewer.Set().slices;
  const auto spread = [](const SliceGrid& slice) { return slice.high - slice.low; };
  // Of slices with equal spread the first wins, because max_element moves on only for a strictly
  // larger one.
  const auto widest = std::max_element(slices.begin(), slices.end(),
                                       [&](const SliceGrid& a, const SliceGrid& b) { return spread(a) < spread(b); });
  const int shown = static_cast<int>(widest - slices.begin());
  viewer.ShowSlice(shown);
  if (!Save(viewer, QDir(folder).filePath("SliceViewer.png"))) return 1;
  if (const int status = SaveVolumeView(infName, QDir(folder).filePath("VolumeView.png")); status != 0) return status;
  if (profileName.isEmpty()) return 0;
  ProfileViewer profiles;
  if (const QString refused = profiles.Open(profileName); !refused.isEmpty()) {
    std::fprintf(stderr, "karvel: %s: %s\n", qPrintable(profileName), qPrintable(refused));
    return 1;
  }
  if (viewer.Set().direction == 2)
    profiles.SetWindow(viewer.Set().from[static_cast<size_t>(shown)], viewer.Set().to[static_cast<size_t>(shown)]);
  // With 600 traces and 90 ns the apex lands at trace 300 and 30 ns.
  profiles.SetApex(profiles.Traces() / 2, profiles.Nanoseconds() / 3);
  return Save(profiles, QDir(folder).filePath("ProfileViewer.png")) ? 0 : 1;
}

}  // namespace karvel
