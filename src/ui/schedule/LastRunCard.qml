import QtQuick
import QtQuick.Layouts
import Dustoria

// Summary of the most recent scheduled run.
CardFrame {
    id: card

    required property ScheduleStore schedule
    required property JournalStore journalStore
    // The scheduled cleanup's journal, when some of what it moved is still in the Trash.
    readonly property string journalId: journalStore.lastScheduledInTrash > 0 ? journalStore.lastScheduledId : ""
    readonly property bool putBackShown: journalStore.putBackId !== "" && journalStore.putBackId === journalStore.lastScheduledId
    readonly property var run: card.schedule.lastRun
    readonly property bool hasRun: card.run !== null && card.run !== undefined

    objectName: "lastRunCard"
    stroke: Qt.rgba(1, 1, 1, 0.06)

    RowLayout {
        spacing: 6
        SymbolIcon {
            name: "clock.arrow.circlepath"
            size: 13
            color: Theme.systemGreen
        }
        Text {
            text: "Last run"
            font.pixelSize: Theme.textCallout
            font.weight: Font.DemiBold
            color: Theme.systemGreen
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "lastRunStopped"
            visible: card.hasRun && card.run.stopped === true
            text: "\u2022 Stopped"
            font.pixelSize: Theme.textCallout
            color: Theme.textSecondary
        }
    }

    RowLayout {
        objectName: "lastRunTiles"
        Layout.fillWidth: true
        spacing: 14

        InfoTile {
            label: "WHEN"
            icon: "calendar"
            value: card.hasRun ? Format.dateTime(card.run.date) : ""
            accent: Theme.textSecondary
        }
        // Moved to the Trash and deleted for good, told apart, then the item count; the store
        // words them.
        Repeater {
            model: card.hasRun ? card.run.figures : []
            InfoTile {
                required property var modelData
                label: modelData.label
                value: modelData.value
                icon: modelData.kind === "erased" ? "trash.fill"
                      : modelData.kind === "items" ? "doc.fill" : "tray.and.arrow.down.fill"
                accent: modelData.kind === "erased" ? Theme.systemOrange
                        : modelData.kind === "items" ? Theme.textSecondary : Theme.systemGreen
            }
        }
        InfoTile {
            visible: card.hasRun && card.run.errorCount >= 1
            label: "SKIPPED"
            icon: "exclamationmark.triangle.fill"
            value: card.hasRun ? card.run.errorCount.toFixed(0) : ""
            accent: Theme.systemOrange
        }
        Item {
            Layout.fillWidth: true
        }
        SecondaryButton {
            objectName: "lastRunPutBack"
            visible: card.journalId !== ""
            enabled: !card.journalStore.busy
            text: "Put back"
            symbol: "arrow.uturn.backward.circle"
            Accessible.description: "Put back what the last scheduled run moved to the Trash"
            onClicked: card.journalStore.putBackCleanup(card.journalId)
        }
    }

    Text {
        objectName: "lastRunPutBackSummary"
        Layout.fillWidth: true
        visible: card.putBackShown
        text: card.putBackShown ? [card.journalStore.putBackSummary].concat(card.journalStore.putBackLines.slice(0, 4)).join("\n") : ""
        wrapMode: Text.Wrap
        font.pixelSize: Theme.textFootnote
        color: Theme.textSecondary
    }
}
