import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dustoria

// The report of a finished cleanup, over the whole window until dismissed: "Done" (which has
// the keyboard focus), Return, Ctrl+Return, Esc, a click on the dimmed area, or the support
// button. Tab moves between its own buttons only: what lies behind is disabled meanwhile.
FocusScope {
    id: overlay
    required property Navigation navigation
    required property JournalStore journalStore
    // The journal of the cleanup shown ("" when none was kept).
    required property string journalId
    // The store's lastResult: {deletedCount, freedBytes, errors, summary, supportText, ...}.
    required property var result
    // Measured again once items are deleted for good from the Trash; none in some tests.
    property HomeSpace homeSpace: null

    readonly property double freedBytes: result ? result.freedBytes : 0
    readonly property var errors: result && result.errors ? result.errors : []
    // What was moved to the Trash and what was deleted for good, one line each.
    readonly property string summary: result && result.summary ? result.summary : ""
    readonly property string skippedText: errors.length > 0 ? errors.length + " item(s) skipped" : ""
    readonly property string skippedTooltip: errors.slice(0, 8).join("\n")
    readonly property bool showsSupport: freedBytes >= SupportLink.threshold

    function dismiss() { navigation.showCompletion = false }
    // Something was moved to the Trash and its journal was kept: it can be put back.
    readonly property bool canPutBack: journalId !== "" && result && result.movedCount > 0
    readonly property bool putBackDone: journalStore.putBackId !== "" && journalStore.putBackId === journalId
    // What of it the Trash still holds, as the journal was read last: {count, bytes, warning, action}.
    property var inTrash: ({ count: 0 })
    readonly property bool emptiedDone: journalStore.emptiedId !== "" && journalStore.emptiedId === journalId
    readonly property bool canEmpty: journalId !== "" && inTrash.count > 0 && !emptiedDone && !putBackDone
    readonly property bool showsPutBack: canPutBack && !putBackDone && !emptiedDone
    function readInTrash() { inTrash = journalStore.inTrash(journalId) }
    onJournalIdChanged: readInTrash()
    Connections {
        target: overlay.journalStore
        function onCleanupsChanged() { overlay.readInTrash() }
        function onEmptiedChanged() {
            if (overlay.emptiedDone && overlay.homeSpace)
                overlay.homeSpace.refresh()
        }
    }
    // The card grows in and shrinks out; the dimming only fades.
    property alias cardScale: card.scale

    Component.onCompleted: {
        readInTrash()
        done.forceActiveFocus(Qt.OtherFocusReason)
    }
    Keys.onEscapePressed: dismiss()
    Keys.onReturnPressed: dismiss()
    Keys.onEnterPressed: dismiss()

    // Dimming layer: a click outside the card dismisses.
    Rectangle {
        objectName: "completionDim"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.3)
        MouseArea {
            anchors.fill: parent
            onClicked: overlay.dismiss()
        }
    }

    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        context: Qt.WindowShortcut
        onActivated: overlay.dismiss()
    }

    Item {
        id: card
        objectName: "completionCard"
        anchors.centerIn: parent
        width: 360
        height: content.implicitHeight + 56
        Accessible.role: Accessible.Dialog
        Accessible.name: "Cleanup complete. " + overlay.summary

        // Clicks inside the card stay there.
        MouseArea { anchors.fill: parent }
        CardFrame {
            anchors.fill: parent
            radius: Theme.radiusXXL
            fill: Qt.rgba(0.17, 0.17, 0.19, 0.96)
            stroke: Qt.rgba(1, 1, 1, 0.1)
            shadowColor: Qt.rgba(0, 0, 0, 0.3)
            shadowOffset: 12
        }

        ColumnLayout {
            id: content
            anchors.fill: parent
            anchors.margins: 28
            spacing: 18

            Item {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 96
                Layout.preferredHeight: 96
                GradientFill {
                    anchors.fill: parent
                    radius: width / 2
                    diagonal: true
                    stops: [Theme.withAlpha(Theme.systemGreen, 0.4), Theme.withAlpha(Theme.systemGreen, 0.1)]
                }
                SymbolIcon {
                    id: badge
                    anchors.centerIn: parent
                    name: "checkmark.circle.fill"
                    size: 56
                    color: Theme.systemGreen
                    Component.onCompleted: bounce()
                }
            }

            ColumnLayout {
                spacing: 6
                Layout.fillWidth: true
                Layout.maximumWidth: Number.POSITIVE_INFINITY
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: "Cleanup complete"
                    font.pixelSize: Theme.textTitle1
                    font.bold: true
                    color: Theme.textPrimary
                }
                Text {
                    objectName: "completionSummary"
                    Layout.alignment: Qt.AlignHCenter
                    text: overlay.summary
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: Theme.textBody
                    color: Theme.textSecondary
                }
                Text {
                    objectName: "completionStopped"
                    Layout.alignment: Qt.AlignHCenter
                    visible: text.length > 0
                    text: overlay.result && overlay.result.stoppedText ? overlay.result.stoppedText : ""
                    font.pixelSize: Theme.textFootnote
                    color: Theme.textSecondary
                }
                Text {
                    id: skipped
                    objectName: "completionSkipped"
                    Layout.alignment: Qt.AlignHCenter
                    visible: overlay.errors.length > 0
                    text: overlay.skippedText
                    font.pixelSize: Theme.textFootnote
                    color: Theme.systemOrange
                    readonly property string tooltip: overlay.skippedTooltip
                    HoverHandler { id: skippedHover }
                    ToolTip.visible: skippedHover.hovered
                    ToolTip.text: tooltip
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Accessible.description: tooltip
                }
                // The home's free space before and after, as the disk told it.
                Text {
                    objectName: "completionFreeSpace"
                    // Wrapped to the card: a long line would widen the column past it.
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: overlay.result && overlay.result.freeSpace ? overlay.result.freeSpace : ""
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    font.pixelSize: Theme.textFootnote
                    color: Theme.textTertiary
                }
            }

            // The support prompt after a large cleanup.
            Rectangle {
                id: support
                objectName: "supportPrompt"
                visible: overlay.showsSupport
                Layout.fillWidth: true
                implicitHeight: supportContent.implicitHeight + 28
                radius: Theme.radiusL
                color: Theme.withAlpha(Theme.systemOrange, 0.08)
                border.width: 1
                border.color: Theme.withAlpha(Theme.systemOrange, 0.25)
                ColumnLayout {
                    id: supportContent
                    Layout.maximumWidth: Number.POSITIVE_INFINITY
                    anchors.fill: parent
                    anchors.margins: 14
                    spacing: 8
                    RowLayout {
                        Layout.alignment: Qt.AlignHCenter
                        spacing: 6
                        Text { text: "☕"; font.pixelSize: Theme.textTitle3; color: Theme.textPrimary }
                        Text {
                            objectName: "supportFreed"
                            textFormat: Text.MarkdownText
                            text: overlay.result && overlay.result.supportText ? overlay.result.supportText : ""
                            font.pixelSize: Theme.textBody
                            color: Theme.textPrimary
                        }
                    }
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        text: "Like it? Caffeine fuels future updates."
                        font.pixelSize: Theme.textFootnote
                        color: Theme.textSecondary
                    }
                    PrimaryButton {
                        id: coffee
                        objectName: "supportButton"
                        Layout.alignment: Qt.AlignHCenter
                        text: "Buy me a coffee"
                        Accessible.role: Accessible.Link
                        leftPadding: 14
                        rightPadding: 14
                        topPadding: 8
                        bottomPadding: 8
                        spacing: 6
                        radius: Theme.radiusL
                        hoverScale: 1.03
                        stops: Theme.supportGradient
                        symbol: "cup.and.saucer.fill"
                        symbolSize: 12
                        textSize: Theme.textBody
                        onClicked: {
                            Desktop.openUrl(SupportLink.url)
                            overlay.dismiss()
                        }
                    }
                }
            }

            Text {
                objectName: "completionPutBackSummary"
                Layout.fillWidth: true
                visible: overlay.putBackDone
                text: overlay.putBackDone ? [overlay.journalStore.putBackSummary].concat(overlay.journalStore.putBackLines.slice(0, 4)).join("\n") : ""
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: Theme.textFootnote
                color: Theme.textSecondary
            }

            Text {
                objectName: "completionEmptiedSummary"
                Layout.fillWidth: true
                visible: overlay.emptiedDone
                text: overlay.emptiedDone ? [overlay.journalStore.emptiedSummary].concat(overlay.journalStore.emptiedLines.slice(0, 4)).join("\n") : ""
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: Theme.textFootnote
                color: Theme.textSecondary
            }

            // Side by side: the two ways to settle what this cleanup moved.
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                // The buttons' own conditions: a child's visible is false while its row is hidden.
                visible: overlay.showsPutBack || overlay.canEmpty
                spacing: 8

                SecondaryButton {
                    id: putBackButton
                    objectName: "completionPutBack"
                    visible: overlay.showsPutBack
                    enabled: !overlay.journalStore.busy
                    text: overlay.journalStore.busy ? "Putting back…" : "Put back"
                    symbol: "arrow.uturn.backward.circle"
                    Accessible.description: "Return what this cleanup moved to the Trash to where it was"
                    onClicked: overlay.journalStore.putBackCleanup(overlay.journalId)
                }

                // Frees the space for real: only what this cleanup moved, behind the same question
                // the Trash category asks.
                SecondaryButton {
                    id: emptyButton
                    objectName: "completionEmptyTrash"
                    visible: overlay.canEmpty
                    enabled: !overlay.journalStore.busy
                    text: overlay.journalStore.busy ? "Deleting…" : "Delete for good…"
                    symbol: "trash.fill"
                    Accessible.description: "Delete from the Trash what this cleanup moved there; this cannot be undone"
                    onClicked: emptyConfirm.open()
                }
            }

            // The prominent button, tinted with the system green, 100 × 40 at least.
            PrimaryButton {
                id: done
                objectName: "doneButton"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 4
                text: "Done"
                focus: true
                implicitWidth: Math.max(100, implicitContentWidth + leftPadding + rightPadding)
                implicitHeight: Math.max(40, implicitContentHeight + topPadding + bottomPadding)
                leftPadding: 22
                rightPadding: 22
                topPadding: 6
                bottomPadding: 6
                stops: [Theme.systemGreen, Qt.darker(Theme.systemGreen, 1.15)]
                textSize: Theme.textCallout
                onClicked: overlay.dismiss()
            }
        }
    }

    // Deleting for good cannot be undone.
    ConfirmDialog {
        id: emptyConfirm
        objectName: "emptyTrashConfirmDialog"
        titleObjectName: "emptyTrashWarning"
        cancelObjectName: "emptyTrashCancel"
        confirmObjectName: "emptyTrashConfirm"
        title: overlay.inTrash.warning ? overlay.inTrash.warning + "." : ""
        confirmText: overlay.inTrash.action ?? ""
        onAccepted: overlay.journalStore.emptyCleanupFromTrash(overlay.journalId)
        Text {
            Layout.fillWidth: true
            leftPadding: 20
            rightPadding: 20
            text: "This cannot be undone."
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.textBody
            color: Theme.textSecondary
        }
    }
}
