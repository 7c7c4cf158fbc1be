import QtQuick
import QtQuick.Layouts
import Dustoria

// The home's disk: a bar of what is used, and how much is used and free beside it. Nothing
// shows without a measurement (or without `space`).
ColumnLayout {
    id: bar
    required property HomeSpace space
    // Text colours: the window's by default; the tray panel passes its own (light or dark).
    property color secondaryColor: Theme.textSecondary
    property color warningColor: Theme.warningOrange
    property color trackColor: Qt.rgba(1, 1, 1, 0.08)
    readonly property bool shown: space !== null && space.known
    readonly property real fraction: shown && space.total > 0 ? Math.min(1, space.used / space.total) : 0
    // Below the warning threshold, when one is set.
    readonly property bool low: shown && space.warnBelow > 0 && space.available < space.warnBelow
    readonly property string usedText: shown ? Format.byteCount(space.used) : ""
    readonly property string freeText: shown ? Format.byteCount(space.available) : ""

    visible: shown
    spacing: 5
    Accessible.role: Accessible.StaticText
    Accessible.name: "Home disk: " + usedText + " used, " + freeText + " free"

    RowLayout {
        Layout.fillWidth: true
        spacing: 6
        Text {
            text: "HOME DISK"
            font.pixelSize: Theme.textTiny
            font.bold: true
            font.letterSpacing: 0.7
            color: bar.secondaryColor
        }
        Item { Layout.fillWidth: true }
        Text {
            objectName: "diskBarText"
            text: bar.usedText + " used \u2022 " + bar.freeText + " free"
            font.pixelSize: Theme.textFootnote
            color: bar.low ? bar.warningColor : bar.secondaryColor
        }
    }
    Rectangle {
        objectName: "diskBarTrack"
        Layout.fillWidth: true
        implicitHeight: 6
        radius: height / 2
        color: bar.trackColor
        Rectangle {
            objectName: "diskBarUsed"
            width: parent.width * bar.fraction
            height: parent.height
            radius: height / 2
            color: bar.low ? Theme.warningOrange : Theme.accentBlue
        }
    }
}
