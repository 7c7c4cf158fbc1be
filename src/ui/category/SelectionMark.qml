import QtQuick
import Dustoria

// The box a check box draws: filled with the accent and ticked when on, outlined when off.
// SelectionBox puts it in a control; a category's rows draw it bare, the row being the control.
Rectangle {
    property bool isOn
    property bool hovered
    property color accent: Theme.accentBlue

    width: 16
    height: 16
    radius: Theme.radiusXS
    color: isOn ? accent : "transparent"
    border.width: isOn ? 0 : 1.5
    border.color: Qt.rgba(1, 1, 1, hovered ? 0.55 : 0.35)
    SymbolIcon {
        anchors.centerIn: parent
        visible: parent.isOn
        name: "checkmark"
        size: 10
        bold: true
        color: "white"
    }
}
