import QtQuick
import QtQuick.Layouts
import Dustoria

// Summary of the most recent scheduled run.
CardFrame {
    id: card

    required property var schedule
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
        InfoTile {
            label: "FREED"
            icon: "tray.and.arrow.down.fill"
            value: card.hasRun ? Format.byteCount(card.run.freedBytes) : ""
            accent: Theme.systemGreen
        }
        InfoTile {
            label: "ITEMS"
            icon: "doc.fill"
            value: card.hasRun ? card.run.deletedCount.toFixed(0) : ""
            accent: Theme.textSecondary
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
    }
}
