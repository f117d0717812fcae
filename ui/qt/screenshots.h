// Pictures of every registered form at its default size, and of the slice
// viewer on a slice set, for reviewing the layouts at a glance.
#pragma once

#include <QString>

namespace karvel {

// Writes DIR/<form class>.png for every registered form; when `infName` is
// given, DIR/SliceViewer.png showing the slice of its set whose values
// spread widest; when `profileName` is given, DIR/ProfileViewer.png showing
// that profile with the slice's window marked and a hyperbola from its
// middle. Returns 0, or 1 with a message on standard error when a picture
// cannot be made or written.
int WriteScreenshots(const QString& folder, const QString& infName, const QString& profileName = {});

}  // namespace karvel
