import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dustoria

// The transcript of a tool's last command: a header that folds it open and copies it, and a
// scrolling monospaced text while open.
Rectangle {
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

    implicitHeight: column.implicitHeight
    radius: 8
    color: "transparent"
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.05)

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            spacing: 6

            AbstractButton {
                id: disclosure
                objectName: "outputDisclosure"
                text: "Command output"
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: "Command output"
                Accessible.description: panel.expanded ? "Expanded" : "Collapsed"
                Accessible.checkable: true
                Accessible.checked: panel.expanded
                onClicked: panel.toggled()
                // Qt 6.4 leaves a control's accessible press action unconnected.
                Accessible.onPressAction: clicked()
                contentItem: RowLayout {
                    spacing: 6
                    SymbolIcon {
                        name: panel.expanded ? "chevron.down" : "chevron.right"
                        size: 10
                        color: Theme.textSecondary
                    }
                    Text {
                        text: disclosure.text
                        font.pixelSize: 11
                        font.weight: Font.Medium
                        color: Theme.textSecondary
                    }
                }
                background: Rectangle {
                    color: "transparent"
                    radius: 4
                    border.width: disclosure.visualFocus ? 2 : 0
                    border.color: Theme.systemBlue
                }
            }
            // How the last command failed ("Exit 1", "Exit 124" after a time-out), readable
            // without opening the transcript.
            Text {
                objectName: "exitText"
                visible: panel.error !== ""
                text: panel.error
                font.pixelSize: 11
                font.weight: Font.Medium
                color: Theme.systemOrange
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item {
                Layout.fillWidth: true
            }
            AbstractButton {
                id: copyOutput
                objectName: "copyOutputButton"
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: "Copy output"
                ToolTip.visible: copyOutput.hovered
                ToolTip.text: "Copy output"
                onClicked: Desktop.copyText(panel.output)
                Accessible.onPressAction: clicked()
                contentItem: SymbolIcon {
                    name: "doc.on.doc"
                    size: 11
                    color: Theme.textSecondary
                }
                background: Rectangle {
                    color: "transparent"
                    radius: 4
                    border.width: copyOutput.visualFocus ? 2 : 0
                    border.color: Theme.systemBlue
                }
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
                        font.pixelSize: 11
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
}
