import QtQuick
import QtQuick.Layouts
import Dustoria

// One item of a category: checkbox, name and size bar, size, and the reveal button. Clicking
// the row outside the two buttons flips the item's selection through the store.
RowBase {
    id: row
    required property ScanStore scanStore
    required property string itemId
    required property string name
    required property string path
    required property double size
    required property bool selected
    required property var rawPath
    required property int category
    required property int index
    property color accent: Theme.accentBlue
    property double maxSize: 1
    property bool showDivider: true

    objectName: "itemRow_" + index
    implicitHeight: 52
    readonly property string sizeText: Format.byteCount(size)
    // Items of the Trash are deleted for good, not moved: the row says so.
    readonly property string note: Catalogue.itemNote(category)

    checkable: true
    isOn: selected
    onSwitchRequested: flip()
    radius: 0
    hoverFill: Qt.rgba(1, 1, 1, 0.04)
    Accessible.name: name + ", " + sizeText
    Accessible.description: note === "" ? path : path + ". " + note

    function flip() { scanStore.toggle(category, itemId) }

    background: Rectangle {
        color: row.fill
        Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.OutQuad } }
        Rectangle {
            visible: row.showDivider
            anchors.bottom: parent.bottom
            x: 50
            width: parent.width - 50
            height: 1
            color: Qt.rgba(1, 1, 1, 0.06)
        }
    }

    leftPadding: 16
    rightPadding: 16
    contentItem: RowLayout {
        spacing: 12

        SelectionBox {
            id: check
            objectName: "itemCheck"
            accent: row.accent
            isOn: row.selected
            onSwitchRequested: row.flip()
            Accessible.name: row.name
        }
        ColumnLayout {
            spacing: 4
            Layout.fillWidth: true
            Text {
                objectName: "itemName"
                text: row.name
                elide: Text.ElideMiddle
                font.pixelSize: Theme.textCallout
                color: row.selected ? Theme.textPrimary : Theme.textSecondary
                Layout.fillWidth: true
            }
            Text {
                objectName: "itemNote"
                visible: row.note !== ""
                text: row.note
                font.pixelSize: Theme.textCaption
                color: Theme.systemOrange
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 3
                radius: height / 2
                color: Qt.rgba(1, 1, 1, 0.06)
                Rectangle {
                    height: parent.height
                    radius: height / 2
                    width: parent.width * (row.maxSize >= 1 ? Math.min(1, row.size / row.maxSize) : 0)
                    opacity: row.selected ? 1 : 0.45
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Theme.withAlpha(row.accent, 0.85) }
                        GradientStop { position: 1; color: Theme.withAlpha(row.accent, 0.45) }
                    }
                }
            }
        }
        Item { Layout.preferredWidth: 8 }
        Text {
            objectName: "itemSize"
            text: row.sizeText
            font.pixelSize: Theme.textBody
            font.weight: Font.Medium
            color: Theme.textSecondary
            horizontalAlignment: Text.AlignRight
            Layout.minimumWidth: 70
        }
        IconButton {
            id: reveal
            objectName: "revealButton"
            padding: 4
            symbol: "arrow.up.forward.app"
            symbolColor: Theme.textSecondary
            symbolOpacity: row.hovered ? 1 : 0.35
            tip: "Show in Files"
            tipDelay: 500
            onClicked: Desktop.reveal(row.rawPath)
        }
    }
}
