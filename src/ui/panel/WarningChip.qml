import QtQuick
import QtQuick.Controls
import Dustoria

// A small tinted capsule with a pulsing symbol; its tooltip always explains the warning.
RowBase {
    id: chip

    property color color: PanelTheme.warning
    property string symbol: "exclamationmark.shield.fill"
    property string tooltip: "Full Disk Access not granted \u2014 open Permissions"

    leftPadding: 7
    rightPadding: 7
    topPadding: 3
    bottomPadding: 3
    radius: height / 2
    restFill: Theme.withAlpha(chip.color, 0.18)
    hoverFill: Theme.withAlpha(chip.color, 0.3)

    ToolTip.visible: chip.hovered
    ToolTip.delay: 500
    ToolTip.text: chip.tooltip

    Accessible.description: chip.tooltip

    contentItem: Row {
        spacing: 4
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: chip.symbol
            size: 9
            color: chip.color
            pulsing: Motion.ambient
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            font.pixelSize: Theme.textTiny
            font.bold: true
            font.letterSpacing: 0.5
            color: chip.color
        }
    }
}
