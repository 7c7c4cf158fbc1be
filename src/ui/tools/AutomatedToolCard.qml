import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dustoria

// Card of a tool whose commands Dustoria runs: detection state, estimate, "Check",
// "Run cleanup" and the transcript of the last command.
CardFrame {
    id: card

    required property var tool // one entry of DevToolsStore.tools
    required property DevToolsStore store // the screen's own
    property bool outputExpanded: false

    readonly property var toolState: card.store.toolStates[card.tool.rawValue]
    readonly property string status: card.toolState.status
    readonly property string output: card.toolState.output || ""
    readonly property color accent: Qt.rgba(card.tool.accent[0], card.tool.accent[1],
                                            card.tool.accent[2], 1)
    readonly property bool busy: card.status === "running" || card.status === "checking"
    readonly property bool actionsEnabled: !card.busy && card.status !== "notInstalled"
    readonly property bool confirmsCleanup: card.tool.asksFirst
    readonly property string estimate: card.toolState.estimate || ""

    // 0 → resting, 1 → hovered; springs so stroke and shadow glide together.
    property real hoverProgress: card.hovered ? 1 : 0
    Behavior on hoverProgress {
        Spring {
            spring: Theme.spring(0.3, 1.0)
        }
    }

    function runCleanup() {
        if (card.confirmsCleanup)
            confirm.open();
        else
            card.store.clean(card.tool.rawValue);
    }

    objectName: "toolCard_" + card.tool.rawValue
    onStatusChanged: cleanButton.symbolItem.bounce()
    Accessible.role: Accessible.Grouping
    Accessible.name: card.tool.title

    // The outline runs from the top-leading to the bottom-trailing corner.
    stroke: Theme.mix(Qt.rgba(1, 1, 1, 0.06), Theme.withAlpha(card.accent, 0.5), card.hoverProgress)
    strokeEnd: Theme.mix(Qt.rgba(1, 1, 1, 0.02), Theme.withAlpha(card.accent, 0.1), card.hoverProgress)
    shadowColor: Theme.mix(Qt.rgba(0, 0, 0, 0.15), Theme.withAlpha(card.accent, 0.18), card.hoverProgress)
    shadowBlur: 6 + 8 * card.hoverProgress
    shadowOffset: 2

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
                pulsing: card.status === "running"
            }
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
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
                ToolStatusPill {
                    objectName: "statusPill"
                    status: card.status
                    text: card.toolState.statusText
                    accent: card.accent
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
        }
        ColumnLayout {
            objectName: "estimateColumn"
            Layout.alignment: Qt.AlignTop
            visible: card.estimate !== "" || card.toolState.lastReclaimable != null
            spacing: 2
            Accessible.role: Accessible.StaticText
            Accessible.name: "Estimate: " + card.estimate
            Text {
                Layout.alignment: Qt.AlignRight
                text: "ESTIMATE"
                font.pixelSize: Theme.textTiny
                font.bold: true
                font.letterSpacing: 0.8
                color: Theme.textSecondary
            }
            Text {
                objectName: "estimateText"
                Layout.alignment: Qt.AlignRight
                Layout.maximumWidth: 160
                text: card.estimate
                horizontalAlignment: Text.AlignRight
                wrapMode: Text.Wrap
                font.pixelSize: Theme.textFootnote
                font.weight: Font.Medium
                font.family: Theme.fontFamily
                color: card.accent
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 6
        SymbolIcon {
            Layout.alignment: Qt.AlignTop
            name: "info.circle"
            size: 11
            color: Theme.systemOrange
        }
        Text {
            Layout.fillWidth: true
            text: card.tool.caution
            font.pixelSize: Theme.textFootnote
            color: Theme.textSecondary
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.StaticText
            Accessible.name: "Caution: " + text
        }
    }

    // Why the last command failed, in the tool's own words, without opening the transcript.
    Text {
        objectName: "errorLine"
        Layout.fillWidth: true
        visible: text !== ""
        text: card.toolState.errorLine || ""
        font.pixelSize: Theme.textFootnote
        color: Theme.systemOrange
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: "Failed: " + text
    }

    Text {
        objectName: "removableText"
        readonly property var lines: card.toolState.removable || []
        Layout.fillWidth: true
        visible: lines.length > 0
        text: "Would remove:\n" + lines.join("\n")
        font.pixelSize: Theme.textFootnote
        font.family: "monospace"
        color: Theme.textSecondary
        wrapMode: Text.WrapAnywhere
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    RowLayout {
        objectName: "actionRow"
        Layout.fillWidth: true
        spacing: 10

        Text {
            objectName: "notInstalledText"
            visible: card.status === "notInstalled"
            text: "Not installed — nothing to clean."
            font.pixelSize: Theme.textBody
            color: Theme.textSecondary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        SecondaryButton {
            id: checkButton
            objectName: "checkButton"
            visible: card.status !== "notInstalled"
            enabled: card.actionsEnabled
            text: "Check"
            leftPadding: 12
            rightPadding: 12
            topPadding: 8
            bottomPadding: 8
            radius: Theme.radiusL
            fill: Theme.withAlpha(Theme.textPrimary, 0.08)
            downFill: Theme.withAlpha(Theme.textPrimary, 0.14)
            symbol: "magnifyingglass"
            Accessible.description: card.tool.title + ": " + card.tool.checkCommand
            onClicked: card.store.check(card.tool.rawValue)
        }

        PrimaryButton {
            id: cleanButton
            objectName: "cleanButton"
            visible: card.status !== "notInstalled"
            enabled: card.actionsEnabled
            text: "Run cleanup"
            leftPadding: 14
            rightPadding: 14
            topPadding: 8
            bottomPadding: 8
            spacing: 7
            radius: Theme.radiusL
            stops: Theme.dangerGradient
            symbol: "trash.fill"
            symbolSize: 12
            textSize: Theme.textBody
            Accessible.description: card.tool.title + ": " + card.tool.cleanCommand
            onClicked: card.runCleanup()
        }

        CommandLabel {
            visible: card.status !== "notInstalled"
            // Shrinks (eliding) before the buttons do when the card is narrow.
            Layout.preferredWidth: implicitWidth
            Layout.minimumWidth: 40
            cmd: card.tool.cleanCommand
            accent: card.accent
        }

        // A small spinner while the tool is probed or a command runs.
        SymbolIcon {
            objectName: "spinner"
            visible: card.busy
            name: "arrow.clockwise"
            size: 12
            color: Theme.textSecondary
            Accessible.ignored: false
            Accessible.role: Accessible.ProgressBar
            Accessible.name: card.status === "checking" ? "Checking" : "Running"
            RotationAnimation on rotation {
                running: card.busy
                loops: Animation.Infinite
                from: 0
                to: 360
                duration: 900
            }
        }

        Item {
            Layout.fillWidth: true
        }
    }

    OutputPanel {
        objectName: "outputPanel"
        Layout.fillWidth: true
        visible: card.output !== ""
        output: card.output
        error: card.toolState.error || ""
        expanded: card.outputExpanded
        onToggled: card.outputExpanded = !card.outputExpanded
    }

    ConfirmDialog {
        id: confirm
        objectName: "confirmDialog"
        title: "Run " + card.tool.title + " cleanup?"
        confirmText: "Run cleanup"
        onAccepted: card.store.clean(card.tool.rawValue)

        Text {
            objectName: "confirmCaution"
            Layout.fillWidth: true
            text: card.tool.caution
            font.pixelSize: Theme.textBody
            color: Theme.textSecondary
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        CommandLabel {
            Layout.maximumWidth: parent.width
            cmd: card.tool.cleanCommand
            accent: card.accent
        }
    }
}
