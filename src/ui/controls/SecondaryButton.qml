import QtQuick
import Dustoria

// A plain button: an optional symbol and its text on a flat, faint fill that brightens while
// hovered and pressed ("Clear", "Re-check", "Check", "Copy", "Open window").
ButtonBase {
    id: button

    property string symbol
    property real symbolSize: textSize
    property bool symbolBold: false
    property int textSize: Theme.textBody
    property int textWeight: Font.Medium
    property color foreground: Theme.textPrimary
    property color fill: Theme.withAlpha(Theme.textPrimary, 0.08)
    property color hoverFill: fill
    property color downFill: Theme.withAlpha(hoverFill, 1.75)
    property real radius: Theme.radiusL
    property real hoverScale: 1
    property real disabledContentOpacity: 0.45
    // The symbol, for its bounce().
    readonly property alias symbolItem: icon

    leftPadding: 14
    rightPadding: 14
    topPadding: 9
    bottomPadding: 9
    spacing: 6
    focusRadius: radius
    scale: hovered ? hoverScale : 1
    Behavior on scale {
        Spring {
            spring: Theme.spring(0.3, 0.7)
        }
    }

    background: Rectangle {
        radius: button.radius
        color: button.down ? button.downFill : button.hovered ? button.hoverFill : button.fill
    }

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        opacity: button.enabled ? 1 : button.disabledContentOpacity
        Row {
            id: label
            anchors.centerIn: parent
            spacing: button.spacing
            SymbolIcon {
                id: icon
                anchors.verticalCenter: parent.verticalCenter
                visible: button.symbol !== ""
                name: button.symbol
                size: button.symbolSize
                bold: button.symbolBold
                color: button.foreground
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font.pixelSize: button.textSize
                font.weight: button.textWeight
                color: button.foreground
            }
        }
    }
}
