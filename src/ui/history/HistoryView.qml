import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dustoria

// What Dustoria has done: a chart of the recent cleanups (bytes moved and deleted for good per
// cleanup, and the home's free space after each), then one row per cleanup, newest first, with
// "Put back" while any of its items are still in the Trash.
Flickable {
    id: screen
    required property ScanStore scanStore
    required property JournalStore journalStore
    required property HistoryModel historyModel

    contentWidth: width
    contentHeight: column.implicitHeight + 40
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar {}

    // The command line may have cleaned or put back since the window last read the journals.
    Component.onCompleted: journalStore.readAgain()

    ColumnLayout {
        id: column
        x: (screen.width - width) / 2
        width: Theme.contentWidth(screen.width)
        spacing: 22

        RowLayout {
            Layout.topMargin: 28
            Layout.fillWidth: true
            spacing: 18
            GradientFill {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 56
                Layout.preferredHeight: 56
                radius: Theme.radiusXL
                diagonal: true
                stops: [Theme.withAlpha(Theme.accentBlue, 0.6), Theme.withAlpha(Theme.accentViolet, 0.5)]
                SymbolIcon { anchors.centerIn: parent; name: "clock.arrow.circlepath"; size: 24; bold: true; color: "white" }
            }
            ColumnLayout {
                spacing: 4
                Layout.fillWidth: true
                Text { text: "History"; font.pixelSize: Theme.textLargeTitle; font.bold: true; color: Theme.textPrimary }
                Text {
                    objectName: "historySubtitle"
                    text: "The last cleanups: what each moved to the Trash, deleted for good or left in place."
                    font.pixelSize: Theme.textBody
                    color: Theme.textSecondary
                    wrapMode: Text.WordWrap
                    Layout.fillWidth: true
                }
            }
        }

        // Journals that could not be read were set aside; each says so once.
        Repeater {
            model: screen.historyModel.notes
            delegate: Text {
                required property string modelData
                objectName: "historyNote"
                text: modelData
                font.pixelSize: Theme.textBody
                color: Theme.warningOrange
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
        }

        CardFrame {
            objectName: "historyEmpty"
            visible: screen.historyModel.count === 0
            Layout.fillWidth: true
            stroke: Qt.rgba(1, 1, 1, 0.05)
            spacing: 6
            Text {
                text: "No cleanups yet"
                font.pixelSize: Theme.textHeadline
                font.bold: true
                color: Theme.textPrimary
            }
            Text {
                text: "Each cleanup is recorded here, from the window, the panel, the schedule or the terminal, and what it moved can be put back from here."
                font.pixelSize: Theme.textBody
                color: Theme.textSecondary
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
        }

        CardFrame {
            objectName: "historyChartCard"
            visible: screen.historyModel.count > 0
            Layout.fillWidth: true
            stroke: Qt.rgba(1, 1, 1, 0.05)
            spacing: 12

            HistoryChart {
                id: chart
                objectName: "historyChart"
                Layout.fillWidth: true
                Layout.preferredHeight: 150
                points: screen.historyModel.chartPoints
                summary: screen.historyModel.chartSummary
            }

            // The legend.
            Flow {
                Layout.fillWidth: true
                spacing: 18
                Repeater {
                    model: [
                        { label: "Moved to the Trash", color: chart.movedColor, dot: false },
                        { label: "Deleted for good", color: chart.erasedColor, dot: false },
                        { label: "Free space after", color: chart.freeColor, dot: true },
                    ]
                    delegate: Row {
                        id: key
                        required property var modelData
                        spacing: 6
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 10
                            height: 10
                            radius: key.modelData.dot ? height / 2 : Theme.radiusXS / 2
                            color: key.modelData.color
                        }
                        Text {
                            text: key.modelData.label
                            font.pixelSize: Theme.textFootnote
                            color: Theme.textSecondary
                        }
                    }
                }
            }
        }

        CardFrame {
            objectName: "historyList"
            visible: screen.historyModel.count > 0
            Layout.fillWidth: true
            stroke: Qt.rgba(1, 1, 1, 0.05)
            padding: 10
            spacing: 2

            Repeater {
                id: rows
                model: screen.historyModel
                delegate: HistoryRow {
                    Layout.fillWidth: true
                    journalStore: screen.journalStore
                    // Up and Down move along the rows.
                    onMoveRequested: step => {
                        const next = rows.itemAt(index + step)
                        if (next)
                            next.focusRow()
                    }
                }
            }
        }
    }
}
