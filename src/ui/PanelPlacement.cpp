#include "PanelPlacement.h"

#include <algorithm>

namespace {

int clampInto(int value, int low, int length, int extent)
{
    // When the panel is larger than the area, keep its start (title, first rows) visible.
    const int high = low + length - extent;
    return high < low ? low : std::clamp(value, low, high);
}

} // namespace

QPoint panelPosition(const QRect& anchor, const QSize& panel, const QRect& available, int gap)
{
    if (anchor.isNull() || !anchor.isValid()) {
        return {
            clampInto(available.right() + 1 - gap - panel.width(), available.left(),
                      available.width(), panel.width()),
            clampInto(available.top() + gap, available.top(), available.height(), panel.height())};
    }
    const int x = anchor.x() + anchor.width() / 2 - panel.width() / 2;
    const bool topBar = anchor.y() + anchor.height() / 2 < available.y() + available.height() / 2;
    const int y = topBar ? anchor.bottom() + 1 + gap : anchor.top() - gap - panel.height();
    return {clampInto(x, available.left(), available.width(), panel.width()),
            clampInto(y, available.top(), available.height(), panel.height())};
}
