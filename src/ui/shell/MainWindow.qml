import QtQuick
import QtQuick.Controls
import Dustoria

// The main window: desktop decorations, dark scheme, never smaller than 880 × 600.
ApplicationWindow {
    id: window
    required property ScanStore scanStore
    required property ScheduleStore scheduleStore
    required property StartAtLogin startAtLogin
    required property ToolShell toolShell
    required property Navigation navigation
    required property PermissionState permissions
    required property TrayHost trayHost
    required property KeptStore keptStore
    required property JournalStore journalStore
    required property HistoryModel historyModel
    required property HomeSpace homeSpace

    width: 1100
    height: 720
    minimumWidth: 880
    minimumHeight: 600
    title: "Dustoria"
    color: Theme.windowBackground
    palette.window: Theme.windowBackground
    palette.windowText: Theme.textPrimary
    palette.text: Theme.textPrimary
    palette.base: Theme.regularMaterial
    palette.button: Qt.rgba(1, 1, 1, 0.08)
    palette.buttonText: Theme.textPrimary
    palette.highlight: Theme.accentBlue
    palette.toolTipBase: "#2c2c30"
    palette.toolTipText: Theme.textPrimary

    RootView {
        id: rootView
        objectName: "rootView"
        anchors.fill: parent
        scanStore: window.scanStore
        scheduleStore: window.scheduleStore
        startAtLogin: window.startAtLogin
        toolShell: window.toolShell
        navigation: window.navigation
        permissions: window.permissions
        trayHost: window.trayHost
        keptStore: window.keptStore
        journalStore: window.journalStore
        historyModel: window.historyModel
        homeSpace: window.homeSpace
    }

    // Ctrl+Q quits wherever Dustoria has focus (the panel has its own); Ctrl+W closes the
    // window by the same rules as its close button; F5 scans again.
    Shortcut {
        objectName: "quitShortcut"
        sequence: "Ctrl+Q"
        onActivated: window.trayHost.quit()
    }
    Shortcut {
        objectName: "closeShortcut"
        sequence: "Ctrl+W"
        onActivated: window.close()
    }
    Shortcut {
        objectName: "rescanShortcut"
        sequence: "F5"
        enabled: !window.scanStore.isScanning
        onActivated: window.scanStore.startScan()
    }

    // Each time the content is shown, link the schedule to the scan state (it plans the next
    // run and catches up on a missed one).
    function attachSchedule() {
        scheduleStore.attach(scanStore)
    }
    onVisibleChanged: if (visible) attachSchedule()
    Component.onCompleted: if (visible) attachSchedule()
}
