// Pictures of every registered form at its default size, and of the slice
// viewer on a slice set, for reviewing the layouts at a glance.
#pragma once

#include <QString>

namespace karvel {

// Writes DIR/<form class>.png for every registered form and, when `infName`
// is given, DIR/SliceViewer.png showing the slice of its set whose values
// spread widest. Returns 0, or 1 with a message on standard error when a
// picture cannot be made or written.
int WriteScreenshots(const QString& folder, const QString& infName);

}  // namespace karvel
