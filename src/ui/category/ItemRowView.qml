import QtQuick
import QtQuick.Controls
import Dustoria

// One item of a category: check box, name and size bar, size, and the reveal button. Clicking
// the row anywhere but on the reveal button flips the item's selection through the store. The
// list is one Tab stop (see CategoryDetailView): the reveal button takes no focus, and the row
// shows the focus ring while it is the current row of a focused list.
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

    ToolTip.visible: hovered && !reveal.hovered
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
    // Placed with anchors, not layouts: a long list makes dozens of these at once, and nested
    // layouts cost each row a polish pass of its own.
    contentItem: Item {
        // The check box is drawn, not a control: a click anywhere on the row flips it, and the
        // row is the check box a screen reader reads.
        SelectionMark {
            id: check
            objectName: "itemCheck"
            anchors.verticalCenter: parent.verticalCenter
            x: 1
            isOn: row.selected
            hovered: row.hovered
            accent: row.accent
        }
        Item {
            id: info
            x: 30
            width: Math.max(0, sizeLabel.x - 32 - x)
            height: nameLabel.height + 4 + locationLabel.height + 4 + 3
            anchors.verticalCenter: parent.verticalCenter
            Text {
                id: nameLabel
                objectName: "itemName"
                width: parent.width
                text: row.name
                elide: Text.ElideMiddle
                font.pixelSize: Theme.textCallout
                color: row.selected ? Theme.textPrimary : Theme.textSecondary
            }
            Text {
                id: locationLabel
                objectName: "itemLocation"
                y: nameLabel.height + 4
                width: Math.max(0, parent.width - (noteLabel.visible ? noteLabel.width + 8 : 0))
                text: row.location
                elide: Text.ElideMiddle
                font.pixelSize: Theme.textFootnote
                color: Theme.textTertiary
            }
            Text {
                id: noteLabel
                objectName: "itemNote"
                anchors.right: parent.right
                anchors.verticalCenter: locationLabel.verticalCenter
                visible: row.note !== ""
                text: row.note
                font.pixelSize: Theme.textCaption
                color: Theme.systemOrange
            }
            Rectangle {
                y: parent.height - 3
                width: parent.width
                height: 3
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
        Text {
            id: sizeLabel
            objectName: "itemSize"
            anchors.right: reveal.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(70, implicitWidth)
            text: row.sizeText
            font.pixelSize: Theme.textBody
            font.weight: Font.Medium
            color: Theme.textSecondary
            horizontalAlignment: Text.AlignRight
        }
        RowGlyphAction {
            id: reveal
            objectName: "revealButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow.up.forward.app"
            size: 12
            color: Theme.textSecondary
            glyphOpacity: row.hovered || row.keyboardCurrent ? 1 : 0.35
            tip: "Show in Files"
            tipDelay: 500
            onClicked: row.reveal()
        }
    }
}
