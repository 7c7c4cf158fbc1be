import QtQuick
import Dustoria

// A small monospaced command-line tag.
Rectangle {
    id: tag

    property string cmd
    property color accent: Theme.textSecondary

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 10
    radius: Theme.radiusS
    color: Qt.rgba(0, 0, 0, 0.25)
    border.width: 1
    border.color: Theme.withAlpha(tag.accent, 0.2)
    Accessible.role: Accessible.StaticText
    Accessible.name: "Command: " + tag.cmd

    Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, tag.width - 16)
        text: tag.cmd
        font.pixelSize: Theme.textCaption
        font.family: "monospace"
        color: Theme.textSecondary
        elide: Text.ElideRight
    }
}
