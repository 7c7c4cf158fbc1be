import QtQuick
import Dustoria

// A line of text that cross-fades to its new content.
Item {
    id: fading

    property string text
    property int pixelSize: Theme.textCaption
    property color color: "white"

    implicitWidth: Math.max(front.implicitWidth, back.implicitWidth)
    implicitHeight: front.implicitHeight

    Accessible.role: Accessible.StaticText
    Accessible.name: fading.text

    Text {
        id: back
        width: parent.width
        opacity: 0
        font.pixelSize: fading.pixelSize
        color: fading.color
        elide: Text.ElideRight
        Accessible.ignored: true
    }
    Text {
        id: front
        objectName: "fadingCurrent"
        width: parent.width
        text: fading.text
        font.pixelSize: fading.pixelSize
        color: fading.color
        elide: Text.ElideRight
        Accessible.ignored: true
    }

    property string shownText: ""
    onTextChanged: {
        if (shownText !== "" && shownText !== text && visible) {
            back.text = shownText;
            crossFade.restart();
        }
        shownText = text;
    }
    Component.onCompleted: shownText = text

    ParallelAnimation {
        id: crossFade
        NumberAnimation { target: back; property: "opacity"; from: 1; to: 0; duration: 250 }
        NumberAnimation { target: front; property: "opacity"; from: 0; to: 1; duration: 250 }
    }
}
