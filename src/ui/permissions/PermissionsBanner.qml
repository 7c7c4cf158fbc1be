import QtQuick
import QtQuick.Layouts
import Dustoria

// The dashboard's strip while disk access is denied; it leads to the permissions screen.
Item {
    id: banner
    required property Navigation navigation
    required property PermissionState permissions
    readonly property bool shown: permissions.fullDiskAccess === "denied"
    readonly property bool macOS: permissions.platform === "macOS"
    readonly property string title: macOS ? "Full Disk Access not granted"
                                          : permissions.sandboxed ? "Dustoria cannot see your home folder"
                                                                  : "Some folders could not be read"
    readonly property string detail: macOS ? "Some caches won't be detected. Click to fix."
                                           : "Results are incomplete. Click to see why."

    implicitHeight: shown ? button.implicitHeight : 0
    clip: true
    Behavior on implicitHeight { Spring { spring: Theme.smooth } }

    ButtonBase {
        id: button
        objectName: "permissionsBanner"
        width: parent.width
        visible: banner.shown
        focusRadius: Theme.radiusL
        opacity: banner.shown ? 1 : 0
        y: banner.shown ? 0 : -height
        Behavior on y { Spring { spring: Theme.smooth } }
        Behavior on opacity { NumberAnimation { duration: 250 } }
        Accessible.name: banner.title + ". " + banner.detail
        leftPadding: 14
        rightPadding: 14
        topPadding: 10
        bottomPadding: 10
        background: CardFrame {
            radius: Theme.radiusL
            padding: 0
            stroke: Theme.withAlpha(Theme.systemOrange, button.hovered ? 0.5 : 0.25)
        }
        contentItem: RowLayout {
            id: row
            spacing: 12
            SymbolIcon { name: "exclamationmark.shield.fill"; size: 16; bold: true; color: Theme.systemOrange; pulsing: banner.shown && Motion.ambient }
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Text { objectName: "bannerTitle"; text: banner.title; font.pixelSize: Theme.textBody; font.weight: Font.DemiBold; color: Theme.textPrimary }
                Text { text: banner.detail; font.pixelSize: Theme.textFootnote; color: Theme.textSecondary }
            }
            SymbolIcon {
                name: "chevron.right"
                size: 11
                bold: true
                color: Theme.textSecondary
                transform: Translate { x: button.hovered ? 3 : 0 }
            }
        }
        onClicked: banner.navigation.selection = "permissions"
    }
}
