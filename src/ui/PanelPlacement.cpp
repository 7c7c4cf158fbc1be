/*
 * Works out where a tray panel goes: trayEdge picks a side from the icon's centre, panelPosition
 * sets the panel against that side, and clampInto then fits each axis into the usable area.
 */
#include "PanelPlacement.h"

#include <algorithm>

namespace {

int clampInto(int value, int low, int length, int extent)
{
    // When the panel is larger than the area, keep its start (title, first rows) visible.
    const int high = low + length - extent;
    // With low 0, length 1920 and extent 300, high is 1620, so 1900 becomes 1620. The test also
    // keeps std::clamp from getting its bounds in the wrong order, which is undefined.
    return high < low ? low : std::clamp(value, low, high);
}

} // namespace

TrayEdge trayEdge(const QRect& anchor, const QRect& available)
{
    const QPoint centre = anchor.center();
    // Top and bottom are tested first, so an icon beyond a corner counts as top or bottom.
    if (centre.y() < available.top())
        return TrayEdge::top;
    if (centre.y() > available.bottom())
        return TrayEdge::bottom;
    if (centre.x() < available.left())
        return TrayEdge::left;
    if (centre.x() > available.right())
        return TrayEdge::right;
    return centre.y() < available.y() + available.height() / 2 ? TrayEdge::top : TrayEdge::bottom;
}

QPoint panelPosition(const QRect& anchor, const QSize& panel, const QRect& available, int gap)
{
    const auto clamped = [&](int x, int y) {
        return QPoint(clampInto(x, available.left(), available.width(), panel.width()),
                      clampInto(y, available.top(), available.height(), panel.height()));
    };
    // QRect's right() and bottom() are the last pixel inside, hence the + 1.
    if (anchor.isNull() || !anchor.isValid())
        return clamped(available.right() + 1 - gap - panel.width(), available.top() + gap);

    const int centredX = anchor.x() + anchor.width() / 2 - panel.width() / 2;
    switch (trayEdge(anchor, available)) {
    case TrayEdge::top:
        return clamped(centredX, anchor.bottom() + 1 + gap);
    case TrayEdge::bottom:
        return clamped(centredX, anchor.top() - gap - panel.height());
    case TrayEdge::left:
        return clamped(anchor.right() + 1 + gap, anchor.top());
    case TrayEdge::right:
        return clamped(anchor.left() - gap - panel.width(), anchor.top());
    }
    return clamped(centredX, anchor.bottom() + 1 + gap);
}
