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
        SelectionMark {
            anchors.centerIn: parent
            isOn: box.checked
            hovered: box.hovered
            accent: box.accent
        }
    }
}
