import QtQuick
import Dustoria

// A row or chip that answers the pointer: its rounded background is tinted while hovered and a
// little more while pressed. Plain, it reports `clicked`; made checkable (`isOn` and
// `switchRequested`, see ControlSupport) it is a check box. A custom background reads `fill`.
// (A tab is made from TabBase, a radio button from RadioBase.)
ButtonBase {
    id: row

    property real radius: Theme.radiusM
    property color restFill: "transparent"
    property color hoverFill: Theme.withAlpha(Theme.textPrimary, 0.06)
    property color downFill: Theme.withAlpha(hoverFill, 1.75)
    readonly property color fill: down ? downFill : hovered ? hoverFill : restFill

    focusRadius: radius

    background: Rectangle {
        radius: row.radius
        color: row.fill
    }
}
