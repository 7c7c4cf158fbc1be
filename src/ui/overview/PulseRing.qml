import QtQuick
import Dustoria

// Three rings growing from 0.6 to 1.6 times the size while fading out, one every 0.7 s; they
// hold where they are while the window rests (Motion).
Item {
    id: ring
    property color color: Theme.accentBlue
    property bool active: true

    Repeater {
        model: 3
        delegate: Rectangle {
            id: pulser
            required property int index
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: 2
            border.color: ring.color
            scale: 0.6
            opacity: 0.55
            SequentialAnimation {
                running: ring.active && ring.visible
                paused: running && !Motion.ambient
                PauseAnimation { duration: 700 * pulser.index }
                ParallelAnimation {
                    loops: Animation.Infinite
                    NumberAnimation { target: pulser; property: "scale"; from: 0.6; to: 1.6; duration: 2100; easing.type: Easing.OutCubic }
                    NumberAnimation { target: pulser; property: "opacity"; from: 0.55; to: 0; duration: 2100; easing.type: Easing.OutCubic }
                }
            }
        }
    }
}
