import QtQuick
import Dustoria

// A compact check box without label, tinted with the screen's accent. It shows `isOn` and asks
// for the other state with `switchRequested` (see ButtonBase).
ButtonBase {
    id: box
    property color accent: Theme.accentBlue

    checkable: true
    padding: 0
    implicitWidth: 18
    implicitHeight: 18
    focusRadius: Theme.radiusXS

    contentItem: Item {
        Rectangle {
            width: 16
            height: 16
            anchors.centerIn: parent
            radius: Theme.radiusXS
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
}
