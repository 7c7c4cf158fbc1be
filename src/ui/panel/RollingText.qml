import QtQuick
import Dustoria

// A numeric readout whose new value rolls in from below while the old one leaves upwards.
Item {
    id: rolling

    property string text
    property int pixelSize: Theme.textFootnote
    property int weight: Font.Normal
    property color color: "white"

    implicitWidth: current.implicitWidth
    implicitHeight: current.implicitHeight
    baselineOffset: current.baselineOffset
    clip: rollOut.running

    Accessible.ignored: true

    Text {
        id: previous
        opacity: 0
        font: current.font
        color: rolling.color
    }

    Text {
        id: current
        objectName: "rollingCurrent"
        text: rolling.text
        font.pixelSize: rolling.pixelSize
        font.weight: rolling.weight
        color: rolling.color
    }

    property string shownText: ""
    onTextChanged: {
        if (shownText !== "" && shownText !== text && visible) {
            previous.text = shownText;
            rollOut.restart();
        }
        shownText = text;
    }
    Component.onCompleted: shownText = text

    ParallelAnimation {
        id: rollOut
        NumberAnimation { target: previous; property: "y"; from: 0; to: -previous.height * 0.6; duration: 220; easing.type: Easing.OutCubic }
        NumberAnimation { target: previous; property: "opacity"; from: 1; to: 0; duration: 220 }
        NumberAnimation { target: current; property: "y"; from: current.height * 0.6; to: 0; duration: 220; easing.type: Easing.OutCubic }
        NumberAnimation { target: current; property: "opacity"; from: 0; to: 1; duration: 220 }
    }
}
