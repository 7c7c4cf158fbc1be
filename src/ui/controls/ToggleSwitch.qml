import QtQuick
import Dustoria

// An on/off switch: a capsule in Theme.systemGreen while on, its white knob sliding with
// Theme.snap. Checkable: it shows `isOn` and asks with `switchRequested` (see ButtonBase).
ButtonBase {
    id: control

    checkable: true
    padding: 6
    // The ring lies on the capsule.
    focusInset: 6
    focusRadius: (height - 2 * focusInset) / 2

    contentItem: Item {
        implicitWidth: track.width
        implicitHeight: track.height
        Rectangle {
            id: track
            anchors.verticalCenter: parent.verticalCenter
            width: 38
            height: 22
            radius: height / 2
            color: control.checked ? Theme.systemGreen : Qt.rgba(1, 1, 1, 0.16)
            Rectangle {
                width: 18
                height: 18
                radius: height / 2
                y: 2
                x: control.checked ? parent.width - width - 2 : 2
                color: "white"
                Behavior on x {
                    Spring {
                        spring: Theme.snap
                    }
                }
            }
        }
    }
}
