import QtQuick
import Dustoria

// A tool's status in capitals on a tinted capsule.
Rectangle {
    id: pill

    property string status: "unknown"
    property string text: ""
    property color accent: Theme.textSecondary

    readonly property color statusColor: {
        switch (pill.status) {
        case "installed":
        case "idle":
            return pill.accent;
        case "notInstalled":
            return Theme.systemOrange;
        case "running":
            return Theme.systemBlue;
        default:
            return Theme.textSecondary;
        }
    }

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 4
    radius: height / 2
    color: Theme.withAlpha(pill.statusColor, 0.18)
    Accessible.role: Accessible.StaticText
    Accessible.name: "Status: " + pill.text

    Text {
        id: label
        objectName: "pillText"
        anchors.centerIn: parent
        text: pill.text.toUpperCase()
        font.pixelSize: Theme.textTiny
        font.bold: true
        font.letterSpacing: 0.6
        color: pill.statusColor
    }
}
