#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a drop-down panel of `panel` size goes for a tray icon at `anchor` (global
// coordinates) on a screen whose usable area is `available`: below the icon when it sits in
// the upper half of the screen (a top bar), above it otherwise (a bottom bar), centred on the
// icon, and always inside the usable area. A null anchor (the desktop did not say where the
// icon is) puts the panel in the usable area's top-right corner.
QPoint panelPosition(const QRect& anchor, const QSize& panel, const QRect& available, int gap = 4);
