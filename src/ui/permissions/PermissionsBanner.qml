import QtQuick
import QtQuick.Layouts
import Dustoria

// The dashboard's strip while disk access is denied; it leads to the permissions screen.
Item {
    id: banner
    required property ScanStore scanStore
    readonly property bool shown: scanStore.fullDiskAccess === "denied"

    implicitHeight: shown ? button.implicitHeight : 0
    clip: true
    Behavior on implicitHeight { Spring { spring: Theme.smooth } }

    ButtonBase {
        id: button
        objectName: "permissionsBanner"
        width: parent.width
        visible: banner.shown
        focusRadius: 11
        opacity: banner.shown ? 1 : 0
        y: banner.shown ? 0 : -height
        Behavior on y { Spring { spring: Theme.smooth } }
        Behavior on opacity { NumberAnimation { duration: 250 } }
        Accessible.name: "Full Disk Access not granted. Some caches won't be detected. Click to fix."
        implicitHeight: row.implicitHeight + 20
        background: CardFrame {
            radius: 11
            padding: 0
            stroke: Theme.withAlpha(Theme.systemOrange, button.hovered ? 0.5 : 0.25)
        }
        contentItem: RowLayout {
            id: row
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            spacing: 12
            SymbolIcon { name: "exclamationmark.shield.fill"; size: 16; bold: true; color: Theme.systemOrange; pulsing: banner.shown }
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Text { text: "Full Disk Access not granted"; font.pixelSize: 12; font.weight: Font.DemiBold; color: Theme.textPrimary }
                Text { text: "Some caches won't be detected. Click to fix."; font.pixelSize: 11; color: Theme.textSecondary }
            }
            SymbolIcon {
                name: "chevron.right"
                size: 11
                bold: true
                color: Theme.textSecondary
                transform: Translate { x: button.hovered ? 3 : 0 }
            }
        }
        onClicked: banner.scanStore.selection = "permissions"
    }
}
