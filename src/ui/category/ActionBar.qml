import QtQuick
import QtQuick.Layouts
import Dustoria

// The floating bar shown whenever anything is selected: count and size of the selection,
// "Clear", and "Move to Trash" (also Ctrl+Return, the desktop's Command-Return). When the
// selection holds items of the Trash, which are deleted for good, it asks first. While a
// cleanup runs the bar shows how far it has got instead, and takes no second one.
Item {
    id: bar
    required property ScanStore scanStore
    // True from the click until the cleanup has run; further triggers are ignored meanwhile,
    // so a double click cannot record a second, empty cleanup over the first.
    property bool pressed: false
    // The completion overlay owns Ctrl+Return while it is shown.
    property bool shortcutEnabled: true

    readonly property int selectedCount: scanStore.selectedCount
    readonly property double selectedBytes: scanStore.totalSelectedSize
    readonly property bool cleaning: scanStore.isCleaning
    readonly property bool shown: selectedBytes > 0 || cleaning

    implicitHeight: panel.implicitHeight
    implicitWidth: 640
    visible: panel.opacity > 0.01

    function moveToTrash() {
        if (!shown || pressed || cleaning || confirm.visible)
            return
        if (scanStore.eraseWarning !== "") {
            confirm.open()
            return
        }
        clean()
    }

    function clean() {
        pressed = true
        trash.symbolItem.bounce()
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
        Accessible.name: bar.cleaning ? countText.text
                                      : bar.selectedCount + " selected, " + Format.byteCount(bar.selectedBytes)

        CardFrame {
            anchors.fill: parent
            radius: Theme.radiusXXL
            fill: Qt.rgba(0.17, 0.17, 0.19, 0.94)
            stroke: Qt.rgba(1, 1, 1, 0.08)
            shadowColor: Qt.rgba(0, 0, 0, 0.25)
            shadowOffset: 8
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
                    id: countText
                    objectName: "actionBarCount"
                    text: bar.cleaning ? "Cleaning " + bar.scanStore.cleanDone + " of " + bar.scanStore.cleanTotal
                                       : bar.selectedCount + " selected"
                    font.pixelSize: Theme.textBody
                    color: Theme.textSecondary
                }
                Text {
                    objectName: "actionBarSize"
                    text: bar.cleaning ? bar.scanStore.cleanCurrent : Format.byteCount(bar.selectedBytes)
                    Layout.maximumWidth: 360
                    elide: Text.ElideMiddle
                    font.pixelSize: Theme.textTitle2
                    font.bold: true
                    color: Theme.textPrimary
                }
            }
            Item { Layout.fillWidth: true }
            // Ends the cleanup after the item at hand; what was done is reported as usual.
            SecondaryButton {
                objectName: "stopCleanupButton"
                visible: bar.cleaning
                text: "Stop"
                fill: Qt.rgba(1, 1, 1, 0.08)
                hoverFill: Qt.rgba(1, 1, 1, 0.12)
                Accessible.name: "Stop cleaning"
                onClicked: bar.scanStore.stopCleanup()
            }
            SecondaryButton {
                id: clear
                objectName: "clearButton"
                text: "Clear"
                enabled: !bar.cleaning
                fill: Qt.rgba(1, 1, 1, 0.08)
                hoverFill: Qt.rgba(1, 1, 1, 0.12)
                onClicked: bar.scanStore.selectAllEverywhere(false)
            }
            // The keyboard's way, beside the button it stands for.
            Text {
                objectName: "shortcutHint"
                visible: !bar.cleaning
                text: "Ctrl+Return"
                font.pixelSize: Theme.textFootnote
                color: Theme.textTertiary
            }
            PrimaryButton {
                id: trash
                objectName: "moveToTrashButton"
                text: bar.scanStore.cleanActionTitle
                stops: Theme.dangerGradient
                symbol: "trash.fill"
                scale: bar.pressed ? 0.96 : 1
                enabled: !bar.cleaning
                onClicked: bar.moveToTrash()
                Accessible.description: "Shortcut: Ctrl+Return"
            }
        }
    }

    // Deleting for good cannot be undone.
    ConfirmDialog {
        id: confirm
        objectName: "eraseConfirmDialog"
        titleObjectName: "eraseWarning"
        cancelObjectName: "eraseCancel"
        confirmObjectName: "eraseConfirm"
        title: bar.scanStore.eraseWarning + "."
        confirmText: bar.scanStore.cleanActionTitle
        onAccepted: bar.clean()
    }
}
