import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dustoria

// The floating bar shown whenever anything is selected: count and size of the selection,
// "Clear", and "Move to Trash" (also Ctrl+Return, the desktop's Command-Return).
Item {
    id: bar
    required property ScanStore scanStore
    // True from the click until the cleanup has run; further triggers are ignored meanwhile,
    // so a double click cannot record a second, empty cleanup over the first.
    property bool pressed: false
    // The completion overlay owns Ctrl+Return while it is shown.
    property bool shortcutEnabled: true

    readonly property int selectedCount: (scanStore.revision < 0 ? 0 : scanStore.selectedCount)
    readonly property double selectedBytes: (scanStore.revision < 0 ? 0 : scanStore.totalSelectedSize)
    readonly property bool shown: selectedBytes > 0

    implicitHeight: panel.implicitHeight
    implicitWidth: 640
    visible: panel.opacity > 0.01

    function moveToTrash() {
        if (!shown || pressed)
            return
        pressed = true
        trashIcon.bounce()
        delay.restart()
    }

    Timer {
        id: delay
        interval: 120
        onTriggered: {
            bar.scanStore.cleanSelected()
            bar.pressed = false
        }
    }

    Shortcut {
        objectName: "moveToTrashShortcut"
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: bar.shown && bar.shortcutEnabled
        context: Qt.WindowShortcut
        onActivated: bar.moveToTrash()
    }

    Item {
        id: panel
        objectName: "actionBarPanel"
        width: Math.min(bar.width, 640)
        anchors.horizontalCenter: parent.horizontalCenter
        implicitHeight: row.implicitHeight + 28
        height: implicitHeight
        opacity: bar.shown ? 1 : 0
        y: bar.shown ? 0 : 40
        Behavior on opacity { Spring { spring: Theme.spring(0.5, 0.82) } }
        Behavior on y { Spring { spring: Theme.spring(0.5, 0.82) } }
        Accessible.role: Accessible.ToolBar
        Accessible.name: bar.selectedCount + " selected, " + Format.byteCount(bar.selectedBytes)

        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 8
            anchors.bottomMargin: -8
            radius: 16
            color: Qt.rgba(0, 0, 0, 0.25)
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: Qt.rgba(0.17, 0.17, 0.19, 0.94)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.08)
        }

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.leftMargin: 18
            anchors.rightMargin: 18
            anchors.topMargin: 14
            anchors.bottomMargin: 14
            spacing: 16
            ColumnLayout {
                spacing: 2
                Text {
                    objectName: "actionBarCount"
                    text: bar.selectedCount + " selected"
                    font.pixelSize: 12
                    color: Theme.textSecondary
                }
                Text {
                    objectName: "actionBarSize"
                    text: Format.byteCount(bar.selectedBytes)
                    font.pixelSize: 18
                    font.bold: true
                    color: Theme.textPrimary
                }
            }
            Item { Layout.fillWidth: true }
            AbstractButton {
                id: clear
                objectName: "clearButton"
                text: "Clear"
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: text
                implicitWidth: clearLabel.implicitWidth + 28
                implicitHeight: clearLabel.implicitHeight + 18
                background: Rectangle { radius: 10; color: Qt.rgba(1, 1, 1, clear.hovered ? 0.12 : 0.08) }
                contentItem: Text {
                    id: clearLabel
                    text: clear.text
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: Theme.textPrimary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: bar.scanStore.selectAllEverywhere(false)
            }
            AbstractButton {
                id: trash
                objectName: "moveToTrashButton"
                text: "Move to Trash"
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: text
                implicitWidth: trashLabel.implicitWidth + 36
                implicitHeight: trashLabel.implicitHeight + 20
                scale: bar.pressed ? 0.96 : 1
                Behavior on scale { Spring { spring: Theme.spring(0.3, 0.7) } }
                background: GradientFill { radius: 10; stops: Theme.dangerGradient }
                contentItem: Item {
                    Row {
                        id: trashLabel
                        anchors.centerIn: parent
                        spacing: 8
                        SymbolIcon { id: trashIcon; name: "trash.fill"; size: 13; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                        Text { text: trash.text; font.pixelSize: 13; font.weight: Font.DemiBold; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
                onClicked: bar.moveToTrash()
            }
        }
    }
}
