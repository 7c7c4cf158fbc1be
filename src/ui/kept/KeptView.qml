import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dustoria

// The keep list: paths no scan offers again, nor anything in them or holding them. Each can be
// taken off the list; one that is no longer there stays listed and does no harm.
Flickable {
    id: screen
    required property ScanStore scanStore
    required property KeptStore keptStore

    contentWidth: width
    contentHeight: column.implicitHeight + 40
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar {}

    // The command line may have changed the list since the window last read it.
    Component.onCompleted: keptStore.refresh()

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
                stops: [Theme.withAlpha(Theme.accentTeal, 0.6), Theme.withAlpha(Theme.systemBlue, 0.5)]
                SymbolIcon { anchors.centerIn: parent; name: "pin.fill"; size: 24; bold: true; color: "white" }
            }
            ColumnLayout {
                spacing: 4
                Layout.fillWidth: true
                Text { text: "Kept"; font.pixelSize: Theme.textLargeTitle; font.bold: true; color: Theme.textPrimary }
                Text {
                    objectName: "keptSubtitle"
                    text: "No scan offers these again, nor anything in them or holding them."
                    font.pixelSize: Theme.textBody
                    color: Theme.textSecondary
                    wrapMode: Text.WordWrap
                    Layout.fillWidth: true
                }
            }
        }

        Text {
            objectName: "keptProblem"
            visible: text !== ""
            text: screen.keptStore.problem
            font.pixelSize: Theme.textBody
            color: Theme.dangerRed
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }

        CardFrame {
            objectName: "keptCard"
            Layout.fillWidth: true
            stroke: Qt.rgba(1, 1, 1, 0.05)
            spacing: 4

            Text {
                objectName: "keptEmpty"
                visible: screen.keptStore.count === 0
                text: "Nothing is kept. Choose \u201cAlways keep\u201d on an item to never have it offered again."
                font.pixelSize: Theme.textBody
                color: Theme.textSecondary
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }

            Repeater {
                model: screen.keptStore
                delegate: RowLayout {
                    id: keptRow
                    required property int index
                    required property string path
                    required property bool exists
                    objectName: "keptRow" + index
                    Layout.fillWidth: true
                    spacing: 12
                    SymbolIcon {
                        name: keptRow.exists ? "pin.fill" : "questionmark.circle.fill"
                        size: 13
                        color: keptRow.exists ? Theme.accentTeal : Theme.textTertiary
                    }
                    ColumnLayout {
                        spacing: 2
                        Layout.fillWidth: true
                        Text {
                            objectName: "keptPath"
                            text: keptRow.path
                            font.pixelSize: Theme.textBody
                            color: Theme.textPrimary
                            elide: Text.ElideMiddle
                            Layout.fillWidth: true
                        }
                        Text {
                            visible: !keptRow.exists
                            text: "Not there now"
                            font.pixelSize: Theme.textCaption
                            color: Theme.textTertiary
                        }
                    }
                    SecondaryButton {
                        objectName: "removeKept"
                        text: "Remove"
                        Accessible.name: "Remove " + keptRow.path + " from the kept paths"
                        fill: Qt.rgba(1, 1, 1, 0.08)
                        symbol: "xmark"
                        onClicked: screen.keptStore.remove(keptRow.index)
                    }
                }
            }
        }
    }
}
