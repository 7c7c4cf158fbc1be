import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dustoria

// The transcript of a tool's last command: a header that folds it open and copies it, and a
// scrolling monospaced text while open.
CardFrame {
    id: panel

    property string output
    property string error
    property bool expanded: false
    signal toggled

    // 0 → folded, 1 → open; moved by Theme.snap.
    property real openProgress: panel.expanded ? 1 : 0
    Behavior on openProgress {
        Spring {
            spring: Theme.snap
        }
    }

    radius: Theme.radiusM
    padding: 0
    spacing: 0
    fill: "transparent"
    stroke: Qt.rgba(1, 1, 1, 0.05)

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 10
        Layout.rightMargin: 10
        Layout.topMargin: 6
        Layout.bottomMargin: 6
        spacing: 6

        RowBase {
            id: disclosure
            objectName: "outputDisclosure"
            text: "Command output"
            radius: Theme.radiusXS
            hoverFill: "transparent"
            Accessible.description: panel.expanded ? "Expanded" : "Collapsed"
            Accessible.checkable: true
            Accessible.checked: panel.expanded
            onClicked: panel.toggled()
            contentItem: RowLayout {
                spacing: 6
                SymbolIcon {
                    name: panel.expanded ? "chevron.down" : "chevron.right"
                    size: 10
                    color: Theme.textSecondary
                }
                Text {
                    text: disclosure.text
                    font.pixelSize: Theme.textFootnote
                    font.weight: Font.Medium
                    color: Theme.textSecondary
                }
            }
        }
        // How the last command failed ("Exit 1", "Exit 124" after a time-out), readable
        // without opening the transcript.
        Text {
            objectName: "exitText"
            visible: panel.error !== ""
            text: panel.error
            font.pixelSize: Theme.textFootnote
            font.weight: Font.Medium
            color: Theme.systemOrange
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item {
            Layout.fillWidth: true
        }
        IconButton {
            id: copyOutput
            objectName: "copyOutputButton"
            symbol: "doc.on.doc"
            symbolSize: 11
            symbolColor: Theme.textSecondary
            tip: "Copy output"
            onClicked: Desktop.copyText(panel.output)
        }
    }

    Item {
        objectName: "outputArea"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(200, transcript.item ? transcript.item.contentHeight + 16 : 0)
                                * panel.openProgress
        visible: panel.openProgress > 0.001
        clip: true

        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.25)
        }
        // Built only while open, and a list of rows rather than one text, so a flood of
        // output costs nothing while folded and scrolls a screenful at a time while open.
        Loader {
            id: transcript
            anchors.fill: parent
            active: panel.expanded || panel.openProgress > 0.001
            sourceComponent: ListView {
                id: lines
                objectName: "outputLines"
                clip: true
                topMargin: 8
                bottomMargin: 8
                boundsBehavior: Flickable.StopAtBounds
                reuseItems: true
                ScrollBar.vertical: ScrollBar {}
                Accessible.role: Accessible.List
                Accessible.name: "Command output"
                model: TranscriptModel {
                    text: panel.output
                }
                delegate: TextEdit {
                    required property string line
                    x: 10
                    width: lines.width - 20
                    text: line
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.WrapAnywhere
                    font.pixelSize: Theme.textFootnote
                    font.family: "monospace"
                    color: Theme.textSecondary
                    selectionColor: Theme.withAlpha(Theme.systemBlue, 0.5)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: line
                }
            }
        }
    }
}
