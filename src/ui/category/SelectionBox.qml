import QtQuick
import QtQuick.Controls
import Dustoria

// A compact checkbox without label, tinted with the screen's accent.
CheckBox {
    id: box
    property color accent: Theme.accentBlue
    padding: 0
    implicitWidth: 18
    implicitHeight: 18
    indicator: Rectangle {
        implicitWidth: 16
        implicitHeight: 16
        x: (box.width - width) / 2
        y: (box.height - height) / 2
        radius: 4
        color: box.checked ? box.accent : "transparent"
        border.width: box.checked ? 0 : 1.5
        border.color: Qt.rgba(1, 1, 1, box.hovered ? 0.55 : 0.35)
        SymbolIcon {
            anchors.centerIn: parent
            visible: box.checked
            name: "checkmark"
            size: 10
            bold: true
            color: "white"
        }
    }
}
