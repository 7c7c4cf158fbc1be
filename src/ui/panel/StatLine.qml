import QtQuick
import Dustoria

// A caption in capitals in a fixed slot, then its value, both on one baseline.
Item {
    id: line

    property string label
    property string value
    property color accent: PanelTheme.textSecondary
    property bool bold: false

    implicitWidth: 80 + valueText.implicitWidth
    implicitHeight: Math.max(caption.implicitHeight, valueText.implicitHeight)

    Accessible.role: Accessible.StaticText
    Accessible.name: line.label.charAt(0) + line.label.slice(1).toLowerCase() + ": " + line.value

    Text {
        id: caption
        objectName: "statLabel"
        width: 80
        anchors.baseline: valueText.baseline
        text: line.label
        font.pixelSize: Theme.textMini
        font.bold: true
        font.letterSpacing: 0.6
        color: PanelTheme.textSecondary
        elide: Text.ElideRight
        Accessible.ignored: true
    }

    RollingText {
        id: valueText
        objectName: "statValue"
        x: 80
        anchors.verticalCenter: parent.verticalCenter
        text: line.value
        pixelSize: line.bold ? Theme.textCallout : Theme.textFootnote
        weight: line.bold ? Font.Bold : Font.Medium
        color: line.accent
    }
}
