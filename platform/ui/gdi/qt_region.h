#pragma once

#include <QRegion>

#include "platform/ui/gdi/region.h"

namespace platform::ui {

// A region in the toolkit's terms, moved by `offset` (a window's client
// area inside its widget), and back: the toolkit gathers the parts of a
// widget to repaint the same way.
QRegion ToQRegion(const Region& region, Point offset = {});
Region FromQRegion(const QRegion& region, Point offset = {});

}  // namespace platform::ui
