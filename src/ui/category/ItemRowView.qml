import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dustoria

// One item of a category: checkbox, name and size bar, size, and the reveal button. Clicking
// the row outside the two buttons flips the item's selection through the store. The list is
// one Tab stop (see CategoryDetailView): the row and its buttons take no focus of their own,
// and the row shows the focus ring while it is the current row of a focused list.
RowBase {
    id: row
    required property ScanStore scanStore
    required property string itemId
    required property string name
    required property string path
    required property double size
    required property bool selected
    required property var rawPath
    // The folder it lies in, home-relative: a name like "v3" or "blobs" means little alone.
    required property string location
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
    // Only the list's current row is a Tab stop: the list is one stop, however long.
    focusPolicy: ListView.isCurrentItem ? Qt.TabFocus : Qt.NoFocus
    onPressed: if (ListView.view) ListView.view.currentIndex = index
    // The current row of the focused list.
    readonly property bool keyboardCurrent: ListView.isCurrentItem && ListView.view !== null
                                            && ListView.view.activeFocus

    FocusRing {
        control: row
        // (Reached by Tab, the row shows its own ring.)
        shown: row.keyboardCurrent && !row.visualFocus
        radius: Theme.radiusS
        inset: 1
    }
    radius: 0
    hoverFill: Qt.rgba(1, 1, 1, 0.04)
    Accessible.name: name + ", " + sizeText
    Accessible.description: note === "" ? "in " + location : "in " + location + ". " + note

    function flip() { scanStore.toggle(category, itemId) }
    function reveal() { Desktop.reveal(rawPath) }

    ToolTip.visible: hovered && !reveal.hovered && !check.hovered
    ToolTip.delay: 800
    ToolTip.text: path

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
            focusPolicy: Qt.NoFocus
            // The row itself is the check box a screen reader reads.
            Accessible.ignored: true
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
            RowLayout {
                spacing: 8
                Layout.fillWidth: true
                Text {
                    objectName: "itemLocation"
                    text: row.location
                    elide: Text.ElideMiddle
                    font.pixelSize: Theme.textFootnote
                    color: Theme.textTertiary
                    Layout.fillWidth: true
                }
                Text {
                    objectName: "itemNote"
                    visible: row.note !== ""
                    text: row.note
                    font.pixelSize: Theme.textCaption
                    color: Theme.systemOrange
                }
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
            symbolOpacity: row.hovered || row.keyboardCurrent ? 1 : 0.35
            tip: "Show in Files"
            tipDelay: 500
            focusPolicy: Qt.NoFocus
            onClicked: row.reveal()
        }
    }
}
