#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The side of the screen that holds the tray.
enum class TrayEdge { top, bottom, left, right };

// Where the tray is, for an icon at `anchor` (global coordinates) on a screen whose usable area
// is `available`: the side whose bar the desktop keeps out of the usable area when the icon
// lies in that strip, else (a desktop that reserves nothing) the top when the icon is in the
// upper half of the screen and the bottom otherwise.
TrayEdge trayEdge(const QRect& anchor, const QRect& available);

// Where a drop-down panel of `panel` size goes for a tray icon at `anchor`: beside the icon on
// the side away from the tray's edge, `gap` pixels off it (below it on a top bar, above it on a
// bottom bar, centred on it; beside it on a left or right bar, level with its top), and always
// inside the usable area. The edge facing the tray depends only on the anchor, so placing a
// panel again after it grew keeps that edge where it was. A panel larger than the area keeps
// its start (title, first rows) visible. A null anchor (the desktop did not say where the icon
// is) puts the panel in the usable area's top-right corner.
QPoint panelPosition(const QRect& anchor, const QSize& panel, const QRect& available, int gap = 4);
