import QtQuick
import QtQuick.Controls
import Dustoria

// A symbol alone, on an optional fill (a circle with `round`), with its tooltip; the tooltip
// text is also the accessible name.
ButtonBase {
    id: button

    property string symbol
    property real symbolSize: 12
    property bool symbolBold: false
    property color symbolColor: Theme.textPrimary
    property real symbolOpacity: 1
    property color fill: "transparent"
    property color hoverFill: fill
    property color downFill: hoverFill
    property bool round: false
    property real radius: round ? Math.min(width, height) / 2 : Theme.radiusXS
    property string tip
    property int tipDelay: 0

    focusRadius: radius
    ToolTip.visible: hovered && tip !== ""
    ToolTip.text: tip
    ToolTip.delay: tipDelay
    Accessible.name: tip

    background: Rectangle {
        radius: button.radius
        color: button.down ? button.downFill : button.hovered ? button.hoverFill : button.fill
    }
    contentItem: SymbolIcon {
        name: button.symbol
        size: button.symbolSize
        bold: button.symbolBold
        color: button.symbolColor
        opacity: button.symbolOpacity
    }
}
