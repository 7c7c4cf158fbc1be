import QtQuick
import QtQuick.Layouts
import Dustoria

// One cleanup of the history: when and how it started, how it ended and what it moved and
// deleted for good; pressed, it opens to show everything it did and which categories it
// cleaned. "Put back" beside it while any of its items are still in the Trash, and the put
// back's words under it once one was asked for.
ColumnLayout {
    id: history
    required property JournalStore journalStore
    required property int index
    required property string cleanupId
    required property string when
    required property string origin
    required property string categories
    required property string state
    required property string stateText
    required property int inTrashCount
    required property double inTrashBytes
    required property var lines
    property bool expanded: false

    // Up (-1) or Down (1) on the row.
    signal moveRequested(int step)
    function focusRow() { row.forceActiveFocus(Qt.TabFocusReason) }

    readonly property bool putBackShown: journalStore.putBackId !== "" && journalStore.putBackId === cleanupId
    readonly property string heading: when + " \u2022 " + origin + (stateText !== "" ? " \u2022 " + stateText : "")

    objectName: "historyRow" + index
    spacing: 4

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        RowBase {
            id: row
            objectName: "historyRowButton"
            Layout.fillWidth: true
            Accessible.name: history.heading + ". " + history.lines.join(". ")
            Accessible.description: history.categories
            leftPadding: 10
            rightPadding: 10
            topPadding: 8
            bottomPadding: 8
            onClicked: history.expanded = !history.expanded
            Keys.onUpPressed: history.moveRequested(-1)
            Keys.onDownPressed: history.moveRequested(1)

            contentItem: RowLayout {
                spacing: 12
                SymbolIcon {
                    Layout.alignment: Qt.AlignTop
                    name: history.state === "finished" ? "checkmark.circle.fill" : "exclamationmark.circle.fill"
                    size: 14
                    color: history.state === "finished" ? Theme.successGreen : Theme.warningOrange
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3
                    Text {
                        objectName: "historyHeading"
                        Layout.fillWidth: true
                        text: history.heading
                        font.pixelSize: Theme.textCallout
                        font.bold: true
                        color: Theme.textPrimary
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "historyLines"
                        Layout.fillWidth: true
                        text: history.expanded ? history.lines.join("\n")
                                               : history.lines.slice(0, 2).join(" \u2022 ")
                        font.pixelSize: Theme.textFootnote
                        color: Theme.textSecondary
                        wrapMode: Text.Wrap
                    }
                    Text {
                        objectName: "historyCategories"
                        visible: history.expanded && history.categories !== ""
                        Layout.fillWidth: true
                        text: history.categories
                        font.pixelSize: Theme.textFootnote
                        color: Theme.textTertiary
                        wrapMode: Text.Wrap
                    }
                }
                SymbolIcon {
                    Layout.alignment: Qt.AlignTop
                    name: "chevron.down"
                    size: 12
                    color: Theme.textTertiary
                    rotation: history.expanded ? 180 : 0
                }
            }
        }

        SecondaryButton {
            objectName: "historyPutBack"
            Layout.alignment: Qt.AlignTop
            visible: history.inTrashCount > 0
            enabled: !history.journalStore.busy
            text: "Put back"
            symbol: "arrow.uturn.backward.circle"
            Accessible.name: "Put back"
            Accessible.description: "Put back " + Format.itemCount(history.inTrashCount) + " ("
                                    + Format.byteCount(history.inTrashBytes) + ") of the cleanup of "
                                    + history.when + " from the Trash"
            onClicked: history.journalStore.putBackCleanup(history.cleanupId)
        }
    }

    Text {
        objectName: "historyPutBackSummary"
        Layout.fillWidth: true
        Layout.leftMargin: 36
        Layout.bottomMargin: 4
        visible: history.putBackShown
        text: history.putBackShown ? [history.journalStore.putBackSummary].concat(history.journalStore.putBackLines.slice(0, 4)).join("\n") : ""
        wrapMode: Text.Wrap
        font.pixelSize: Theme.textFootnote
        color: Theme.textSecondary
    }
}
