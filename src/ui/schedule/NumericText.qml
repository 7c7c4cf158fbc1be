import QtQuick
import Dustoria

// A count followed by a fixed text; when the count changes, the old digits roll out and the
// new ones roll in (up when it grows, down when it shrinks).
Row {
    id: numeric

    property int value: 0
    property string suffix
    property alias font: current.font
    property color color: Theme.textSecondary

    property int shown: 0
    Component.onCompleted: numeric.shown = numeric.value

    onValueChanged: {
        const up = numeric.value > numeric.shown;
        previous.text = String(numeric.shown);
        numeric.shown = numeric.value;
        roll.distance = (up ? 1 : -1) * current.height * 0.6;
        roll.restart();
    }

    Accessible.role: Accessible.StaticText
    Accessible.name: String(numeric.value) + numeric.suffix

    Item {
        implicitWidth: Math.max(current.implicitWidth, previous.opacity > 0 ? previous.implicitWidth : 0)
        implicitHeight: current.implicitHeight
        clip: true

        Text {
            id: previous
            opacity: 0
            font: current.font
            color: numeric.color
        }
        Text {
            id: current
            objectName: "numericValue"
            text: String(numeric.shown)
            color: numeric.color
        }
    }
    Text {
        text: numeric.suffix
        font: current.font
        color: numeric.color
    }

    ParallelAnimation {
        id: roll
        property real distance: 0
        NumberAnimation { target: previous; property: "y"; from: 0; to: -roll.distance; duration: 220; easing.type: Easing.OutCubic }
        NumberAnimation { target: previous; property: "opacity"; from: 1; to: 0; duration: 220; easing.type: Easing.OutCubic }
        Spring { target: current; property: "y"; from: roll.distance; to: 0; spring: Theme.smooth }
        NumberAnimation { target: current; property: "opacity"; from: 0; to: 1; duration: 220; easing.type: Easing.OutCubic }
    }
}
