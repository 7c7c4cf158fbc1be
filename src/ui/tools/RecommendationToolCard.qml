import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dustoria

// Card of a tool Dustoria only recommends: its command line, to copy.
CardFrame {
    id: card

    required property var tool
    property bool copied: false

    readonly property color accent: Qt.rgba(card.tool.accent[0], card.tool.accent[1],
                                            card.tool.accent[2], 1)

    property real hoverProgress: card.hovered ? 1 : 0
    Behavior on hoverProgress {
        Spring {
            spring: Theme.spring(0.3, 1.0)
        }
    }
    // 0 → "Copy", 1 → "Copied"; moved by Theme.pop.
    property real copiedProgress: card.copied ? 1 : 0
    Behavior on copiedProgress {
        Spring {
            spring: Theme.pop
        }
    }

    // Each press starts its own 1.5 s wait; the first wait to end shows "Copy" again, so a
    // second press does not prolong "Copied". The waits are measured on the wall clock: a QML
    // timer follows the animation clock, which runs ahead where frames come without vsync.
    function copyCommand() {
        Desktop.copyText(card.tool.manualCommand);
        card.copied = true;
        resetWait.createObject(card, { due: Date.now() + 1500 });
    }
    Component {
        id: resetWait
        Timer {
            property real due
            interval: Math.max(1, due - Date.now())
            running: true
            onTriggered: {
                const left = due - Date.now();
                if (left > 0) {
                    interval = left;
                    restart();
                    return;
                }
                card.copied = false;
                destroy();
            }
        }
    }

    objectName: "toolCard_" + card.tool.rawValue
    onCopiedChanged: copyButton.symbolItem.bounce()
    stroke: Theme.mix(Qt.rgba(1, 1, 1, 0.05), Theme.withAlpha(card.accent, 0.4), card.hoverProgress)
    spacing: 12
    Accessible.role: Accessible.Grouping
    Accessible.name: card.tool.title

    RowLayout {
        Layout.fillWidth: true
        spacing: 14
        Rectangle {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 44
            implicitHeight: 44
            radius: Theme.radiusL
            color: Theme.withAlpha(card.accent, 0.22)
            SymbolIcon {
                anchors.centerIn: parent
                name: card.tool.icon
                size: 18
                bold: true
                color: card.accent
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 4
            RowLayout {
                spacing: 8
                Text {
                    text: card.tool.title
                    font.pixelSize: Theme.textSubtitle
                    font.weight: Font.DemiBold
                    color: Theme.textPrimary
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Rectangle {
                    implicitWidth: badge.implicitWidth + 14
                    implicitHeight: badge.implicitHeight + 4
                    radius: height / 2
                    color: Theme.withAlpha(card.accent, 0.18)
                    Text {
                        id: badge
                        anchors.centerIn: parent
                        text: "RECOMMENDED"
                        font.pixelSize: Theme.textTiny
                        font.bold: true
                        font.letterSpacing: 0.8
                        color: card.accent
                        Accessible.role: Accessible.StaticText
                        Accessible.name: "Recommended"
                    }
                }
            }
            Text {
                Layout.fillWidth: true
                text: card.tool.summary
                font.pixelSize: Theme.textBody
                color: Theme.textSecondary
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                Layout.fillWidth: true
                text: card.tool.manualNote
                font.pixelSize: Theme.textFootnote
                color: Theme.textSecondary
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: command.implicitHeight + 18
            radius: Theme.radiusM
            color: Qt.rgba(0, 0, 0, 0.2)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.06)
            TextEdit {
                id: command
                objectName: "manualCommand"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: card.tool.manualCommand
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAnywhere
                font.pixelSize: Theme.textBody
                font.family: "monospace"
                color: Theme.textPrimary
                selectionColor: Theme.withAlpha(Theme.systemBlue, 0.5)
                Accessible.role: Accessible.EditableText
                Accessible.name: "Command line"
                Accessible.readOnly: true
            }
        }

        SecondaryButton {
            id: copyButton
            objectName: "copyButton"
            readonly property color tint: Theme.mix(Theme.textPrimary, Theme.systemGreen, card.copiedProgress)
            text: card.copied ? "Copied" : "Copy"
            leftPadding: 12
            rightPadding: 12
            topPadding: 9
            bottomPadding: 9
            spacing: 5
            radius: Theme.radiusM
            textSize: Theme.textFootnote
            foreground: tint
            fill: Theme.withAlpha(Theme.textPrimary, 0.05)
            downFill: Theme.withAlpha(Theme.textPrimary, 0.1)
            symbol: card.copied ? "checkmark" : "doc.on.doc"
            Accessible.description: "Copy " + card.tool.manualCommand
            onClicked: card.copyCommand()
        }
    }
}
