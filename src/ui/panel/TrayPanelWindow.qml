import QtQuick
import QtQuick.Window
import Dustoria

// The frameless window that holds the tray panel. It closes when it loses focus or on Escape;
// Ctrl+Q quits from it. It is a tool window, so it never counts as the main window.
Window {
    id: panel

    required property ScanStore store
    required property ScheduleStore schedule
    required property Navigation navigation
    required property PermissionState permissions
    required property TrayHost trayHost
    required property HomeSpace homeSpace

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: 320
    height: content.implicitHeight
    color: PanelTheme.background
    title: "Dustoria panel"

    onActiveChanged: if (!active && visible) panel.trayHost.panelDeactivated()

    Shortcut {
        sequence: "Escape"
        onActivated: panel.trayHost.hidePanel()
    }
    Shortcut {
        sequence: "Ctrl+Q"
        onActivated: panel.trayHost.quit()
    }

    TrayPanel {
        id: content
        objectName: "trayPanel"
        store: panel.store
        schedule: panel.schedule
        navigation: panel.navigation
        permissions: panel.permissions
        trayHost: panel.trayHost
        homeSpace: panel.homeSpace
        focus: true
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: Theme.withAlpha(PanelTheme.textPrimary, 0.1)
    }
}
