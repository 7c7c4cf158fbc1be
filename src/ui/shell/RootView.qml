import QtQuick
import QtQuick.Layouts
import Dustoria

// The content of the main window: the sidebar beside the detail area, which shows the screen
// chosen by the navigation's selection over the ambient background, with the action bar at the
// bottom and the completion overlay on top.
//
// Destination screens are files of this module, created by file name with the stores as
// initial properties: every screen declares `required property ScanStore scanStore`;
// ScheduleView also `required property ScheduleStore scheduleStore`,
// `required property JournalStore journalStore`, `required property HomeSpace homeSpace` and
// `required property StartAtLogin startAtLogin`; DevToolsView also
// `required property ToolShell toolShell`; CategoryDetailView also `required property int category`
// and `required property KeptStore keptStore`; KeptView also `keptStore`; HistoryView also
// `journalStore` and `required property HistoryModel historyModel`; DashboardView also
// `navigation`, `permissions` and `homeSpace`, PermissionsView `permissions`. A screen that fails to load
// shows nothing.
Item {
    id: root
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
    property bool sidebarVisible: true

    implicitWidth: 1100
    implicitHeight: 720

    readonly property string selection: navigation.selection
    readonly property int selectedCategory: navigation.selectedCategory
    readonly property string fullDiskAccess: permissions.fullDiskAccess

    // The accent of the screen shown, for the ambient glows.
    readonly property color ambientAccent: {
        if (selectedCategory >= 0)
            return Catalogue.accent(selectedCategory)
        switch (selection) {
        case "devTools": return Theme.accentViolet
        case "schedule": return Theme.accentTeal
        case "kept": return Theme.accentTeal
        case "history": return Theme.accentBlue
        case "permissions": return FullDiskAccess.ambient(fullDiskAccess)
        default: return Theme.accentBlue
        }
    }

    // The screen currently shown (the detail stack's top item), for tests and accessibility.
    property Item currentScreen: null
    readonly property string currentScreenName: detail.currentName

    RowLayout {
        anchors.fill: parent
        spacing: 0
        enabled: !completion.active

        SidebarView {
            id: sidebar
            objectName: "sidebar"
            visible: root.sidebarVisible
            scanStore: root.scanStore
            scheduleStore: root.scheduleStore
            navigation: root.navigation
            permissions: root.permissions
            trayHost: root.trayHost
            Layout.fillHeight: true
            Layout.minimumWidth: 240
            Layout.preferredWidth: 260
            Layout.maximumWidth: 320
        }

        Rectangle {
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            visible: root.sidebarVisible
            color: Qt.rgba(1, 1, 1, 0.08)
        }

        Item {
            id: detail
            objectName: "detail"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            property string currentKey: ""
            property string currentName: ""
            // False from the making of a screen that opens scrolled until it is scrolled there.
            property bool scrollRestored: true

            AmbientBackground {
                objectName: "ambientBackground"
                anchors.fill: parent
                accent: root.ambientAccent
            }

            Item {
                id: screens
                anchors.fill: parent
            }

            // The action bar floats over the bottom of the detail area on every screen.
            ActionBar {
                id: actionBar
                objectName: "actionBar"
                z: 1
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                anchors.bottomMargin: 18
                scanStore: root.scanStore
                shortcutEnabled: !completion.active
            }

            function destination() {
                if (root.selectedCategory >= 0)
                    return { key: "category:" + root.selectedCategory, file: "CategoryDetailView",
                             leading: false, props: { category: root.selectedCategory,
                                                      keptStore: root.keptStore } }
                switch (root.selection) {
                case "devTools": return { key: "devTools", file: "DevToolsView", leading: false,
                                          props: { toolShell: root.toolShell } }
                case "schedule": return { key: "schedule", file: "ScheduleView", leading: false,
                                          props: { scheduleStore: root.scheduleStore,
                                                   startAtLogin: root.startAtLogin,
                                                   journalStore: root.journalStore,

                                                   homeSpace: root.homeSpace } }
                case "permissions": return { key: "permissions", file: "PermissionsView", leading: false,
                                             props: { permissions: root.permissions } }
                case "kept": return { key: "kept", file: "KeptView", leading: false,
                                      props: { keptStore: root.keptStore } }
                case "history": return { key: "history", file: "HistoryView", leading: false,
                                         props: { journalStore: root.journalStore,
                                                  historyModel: root.historyModel } }
                default: return { key: "overview", file: "DashboardView", leading: true,
                                  props: { navigation: root.navigation, permissions: root.permissions,
                                           homeSpace: root.homeSpace } }
                }
            }

            // Replaces the shown screen when the selection names another one; the old screen
            // leaves and the new one enters with a fade and a slide under Theme.pop.
            function show(animated) {
                const d = destination()
                if (d.key === currentKey)
                    return
                currentKey = d.key
                currentName = d.file
                const old = root.currentScreen
                let next = null
                const component = root.screenComponent(d.file)
                if (component.status === Component.Ready) {
                    const props = Object.assign({ scanStore: root.scanStore, width: screens.width,
                                                  height: screens.height }, d.props)
                    next = component.createObject(screens, props)
                } else {
                    console.warn(component.errorString())
                }
                root.currentScreen = next
                if (next && next.contentY !== undefined) {
                    restoreScroll(next, root.navigation.scrollPosition)
                    next.contentYChanged.connect(() => recordScroll(next))
                }
                const offset = Math.min(80, screens.width * 0.1) * (d.leading ? -1 : 1)
                if (next) {
                    next.width = Qt.binding(() => screens.width)
                    next.height = Qt.binding(() => screens.height)
                    if (animated) {
                        next.opacity = 0
                        next.x = offset
                        transitionIn.createObject(screens, { target: next }).start()
                    }
                }
                if (old) {
                    // A leaving screen takes no focus and no clicks while it slides away.
                    old.enabled = false
                    if (animated) {
                        transitionOut.createObject(screens, { target: old, toX: -offset }).start()
                    } else {
                        old.destroy()
                    }
                }
            }

            // The shown screen's scroll position goes to the navigation, which outlives the
            // window; only while the window is up, so that taking it down records nothing.
            function recordScroll(screen) {
                const window = root.Window.window
                if (screen === root.currentScreen && scrollRestored && window && window.visible)
                    root.navigation.scrollPosition = screen.contentY - screen.originY
            }

            // A window built again shows the rows the user left: once the layout has given the
            // screen its size, it scrolls where the navigation says.
            function restoreScroll(screen, position) {
                if (position <= 0) {
                    scrollRestored = true
                    return
                }
                scrollRestored = false
                const apply = () => {
                    if (screen.height <= 0)
                        return
                    screen.heightChanged.disconnect(apply)
                    if (screen === root.currentScreen) {
                        screen.contentY = screen.originY + position
                        scrollRestored = true
                    }
                }
                screen.heightChanged.connect(apply)
                apply()
            }

            Component {
                id: transitionIn
                ParallelAnimation {
                    id: enter
                    property Item target
                    onFinished: enter.destroy()
                    Spring { target: enter.target; property: "x"; to: 0; spring: Theme.pop }
                    NumberAnimation { target: enter.target; property: "opacity"; to: 1; duration: 260; easing.type: Easing.OutCubic }
                }
            }
            Component {
                id: transitionOut
                ParallelAnimation {
                    id: leave
                    property Item target
                    property real toX
                    // The old screen goes once it has left.
                    onFinished: {
                        if (leave.target)
                            leave.target.destroy()
                        leave.destroy()
                    }
                    Spring { target: leave.target; property: "x"; to: leave.toX; spring: Theme.pop }
                    NumberAnimation { target: leave.target; property: "opacity"; to: 0; duration: 200; easing.type: Easing.OutCubic }
                }
            }
        }
    }

    Connections {
        target: root.navigation
        function onSelectionChanged() { detail.show(true) }
    }

    // The screens' components, kept once made: the engine keeps what is referenced compiled,
    // so a screen is loaded once per window.
    property var screenComponents: ({})
    function screenComponent(file, asynchronous) {
        let component = screenComponents[file]
        // A component still loading in the background is asked for again, synchronously: the
        // engine finishes the load it has begun.
        if (!component || (!asynchronous && component.status !== Component.Ready)) {
            // Every file of the module lies next to this one in its resource folder.
            component = Qt.createComponent(Qt.resolvedUrl(file + ".qml"),
                                           asynchronous ? Component.Asynchronous
                                                        : Component.PreferSynchronous)
            screenComponents[file] = component
        }
        return component
    }
    // The category screen takes longest to load: it is loaded in the background once the
    // window's first frame is on screen (not before: it would delay that frame), so that the
    // first visit of a category only builds it.
    Connections {
        id: firstFrame
        target: root.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false
            root.screenComponent("CategoryDetailView", true)
        }
    }

    // Whenever the application becomes active, re-probe disk access (the user may come back
    // from granting it).
    Connections {
        target: Qt.application
        function onStateChanged() {
            if (Qt.application.state === Qt.ApplicationActive)
                root.permissions.recheck()
        }
    }

    // Whatever takes the keyboard focus is scrolled into view in the list or page holding it.
    function bringIntoView(flick, item) {
        const top = item.mapToItem(flick.contentItem, 0, 0).y
        const margin = 12
        let y = flick.contentY
        if (top - margin < y)
            y = top - margin
        else if (top + item.height + margin > y + flick.height)
            y = top + item.height + margin - flick.height
        const last = flick.originY + Math.max(0, flick.contentHeight - flick.height)
        flick.contentY = Math.max(flick.originY, Math.min(y, last))
    }
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            const item = root.Window.window ? root.Window.window.activeFocusItem : null
            for (let p = item ? item.parent : null; p && p !== root; p = p.parent) {
                if (p.contentItem !== undefined && p.contentY !== undefined
                        && p.flickableDirection !== undefined) {
                    root.bringIntoView(p, item)
                    return
                }
            }
        }
    }

    Component.onCompleted: detail.show(false)

    // What the desktop could not do (no file manager to show an item), said on screen for a
    // few seconds rather than only on standard error.
    Rectangle {
        id: notice
        objectName: "desktopNotice"
        property string message: ""
        z: 5
        visible: message !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 16
        width: Math.min(noticeText.implicitWidth + 32, parent.width - 48)
        height: noticeText.implicitHeight + 20
        radius: Theme.radiusL
        color: Qt.rgba(0.17, 0.17, 0.19, 0.96)
        border.color: Theme.withAlpha(Theme.systemOrange, 0.6)
        Accessible.role: Accessible.AlertMessage
        Accessible.name: message
        Text {
            id: noticeText
            anchors.centerIn: parent
            width: Math.min(implicitWidth, notice.parent.width - 80)
            text: notice.message
            font.pixelSize: Theme.textBody
            color: Theme.textPrimary
            wrapMode: Text.Wrap
        }
        Timer {
            id: noticeTimer
            interval: 6000
            onTriggered: notice.message = ""
        }
        Connections {
            target: Desktop
            function onRevealFailed(message) {
                notice.message = message
                noticeTimer.restart()
            }
        }
    }

    // The completion overlay, over the whole window (sidebar included) while the store asks for
    // it; what lies behind is disabled meanwhile, so neither the pointer nor Tab reaches it.
    Loader {
        id: completion
        objectName: "completionLoader"
        z: 10
        anchors.fill: parent
        readonly property bool wanted: root.navigation.showCompletion && root.scanStore.lastResult !== null
                                       && root.scanStore.lastResult !== undefined
        active: false
        Component.onCompleted: if (wanted) { lastShown = root.scanStore.lastResult; active = true }
        sourceComponent: CompletionOverlay {
            navigation: root.navigation
            journalStore: root.journalStore
            homeSpace: root.homeSpace
            journalId: root.scanStore.lastJournalId
            result: root.scanStore.lastResult ?? completion.lastShown
        }
        property var lastShown: null
        onLoaded: { item.opacity = 0; item.cardScale = 0.85; entering.restart() }
        onWantedChanged: {
            if (wanted) {
                lastShown = root.scanStore.lastResult
                leaving.stop()
                if (active)
                    entering.restart()
                active = true
            } else if (item) {
                entering.stop()
                leaving.restart()
            }
        }
        ParallelAnimation {
            id: entering
            Spring { target: completion.item; property: "cardScale"; to: 1; spring: Theme.pop }
            NumberAnimation { target: completion.item; property: "opacity"; to: 1; duration: 200 }
        }
        ParallelAnimation {
            id: leaving
            onFinished: if (!completion.wanted) completion.active = false
            Spring { target: completion.item; property: "cardScale"; to: 0.85; spring: Theme.pop }
            NumberAnimation { target: completion.item; property: "opacity"; to: 0; duration: 180 }
        }
    }
}
