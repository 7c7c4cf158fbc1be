import QtQuick
import QtTest
import Dustoria
import Dustoria.Test

// A keyboard user's walk: on every screen, Tab goes round the window's controls and comes back
// to where it started, and every stop shows the focus ring (the control reports visual focus)
// and lies inside the window; Up and Down move along the sidebar; Space, Return and Enter do on a
// focused control what a click does.
TestCase {
    id: testCase
    name: "KeyboardWalk"
    width: 1100
    height: 720
    visible: true
    when: windowShown

    TestHome { id: home }

    Component {
        id: rootComponent
        RootView { width: 1100; height: 720 }
    }

    function init() {
        home.reset()
    }

    function makeRoot() {
        return createTemporaryObject(rootComponent, testCase,
                                     home.windowProperties())
    }
    function activeWindow() {
        const window = testCase.Window.window
        window.requestActivate()
        tryVerify(() => window.active)
        return window
    }

    function test_everyStopShowsItsRing_data() {
        return [
            { tag: "overview", selection: "overview" },
            { tag: "a category", selection: "User Caches" },
            { tag: "developer tools", selection: "devTools" },
            { tag: "schedule", selection: "schedule" },
            { tag: "permissions", selection: "permissions" },
            { tag: "history", selection: "history", cleanups: 3 },
        ]
    }
    function test_everyStopShowsItsRing(data) {
        home.files(".cache", 30, 100000, 10)
        for (let i = 0; i < (data.cleanups || 0); ++i)
            home.recordCleanup(1000 * (i + 1), 0, -1, i + 1)
        const root = makeRoot()
        verify(home.scanAndWait())
        home.navigation.selection = data.selection
        const window = activeWindow()
        wait(400) // the screen's entering slide
        keyClick(Qt.Key_Tab)
        const first = window.activeFocusItem
        verify(first !== null, "Tab found nothing to focus")
        let stops = 0
        let item = first
        do {
            const name = item.objectName + " (" + item + ")"
            verify(item.visualFocus === true, "no ring on " + name)
            const r = item.mapToItem(root, 0, 0, item.width, item.height)
            verify(r.x + r.width > 0 && r.y + r.height > 0 && r.x < root.width && r.y < root.height,
                   name + " lies outside the window at " + r.x + "," + r.y)
            keyClick(Qt.Key_Tab)
            item = window.activeFocusItem
            ++stops
        } while (item !== first && stops < 150)
        verify(stops < 150, "Tab never came back to where it started")
    }

    // Up and Down walk the sidebar's destinations, skipping headers and the support row; the
    // page changes only when the row is pressed.
    function test_arrowsWalkTheSidebar() {
        const root = makeRoot()
        const window = activeWindow()
        const row = name => findChild(root, "sidebarRow_" + name)
        row("overview").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Down)
        compare(window.activeFocusItem, row("0"))
        verify(row("0").visualFocus)
        keyClick(Qt.Key_Up)
        compare(window.activeFocusItem, row("overview"))
        keyClick(Qt.Key_Up)
        compare(window.activeFocusItem, row("overview"), "Up on the first row stays")
        row("devTools").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Down)
        compare(window.activeFocusItem, row("schedule"))
        keyClick(Qt.Key_Down)
        compare(window.activeFocusItem, row("permissions"))
        keyClick(Qt.Key_Down)
        compare(window.activeFocusItem, row("kept"))
        keyClick(Qt.Key_Down)
        compare(window.activeFocusItem, row("history"))
        keyClick(Qt.Key_Down)
        compare(window.activeFocusItem, row("history"), "Down on the last row stays")
        compare(home.navigation.selection, "overview")
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Return)
        compare(home.navigation.selection, "permissions")
    }

    // Each key on a focused control of each screen acts as a click on it.
    function test_keysPressTheFocusedControl_data() {
        const rows = []
        for (const key of [{ name: "Space", code: Qt.Key_Space }, { name: "Return", code: Qt.Key_Return },
                           { name: "Enter", code: Qt.Key_Enter }]) {
            rows.push({ tag: "sidebar row, " + key.name, key: key.code, selection: "overview",
                        control: "sidebarRow_schedule",
                        done: () => home.navigation.selection === "schedule" })
            rows.push({ tag: "dashboard card, " + key.name, key: key.code, selection: "overview",
                        scan: true, control: "categoryCard_0",
                        done: () => home.navigation.selection === "User Caches" })
            rows.push({ tag: "schedule switch, " + key.name, key: key.code, selection: "schedule",
                        control: "enabledSwitch",
                        done: () => home.scheduleStore.config.enabled === true })
            rows.push({ tag: "empty state's scan, " + key.name, key: key.code, selection: "overview",
                        control: "emptyScanButton",
                        done: () => home.scanStore.isScanning || home.scanStore.hasResults })
        }
        return rows
    }
    function test_keysPressTheFocusedControl(data) {
        home.files(".cache", 3, 1000, 10)
        const root = makeRoot()
        if (data.scan)
            verify(home.scanAndWait())
        home.navigation.selection = data.selection
        activeWindow()
        wait(400) // the screen's entering slide
        const control = findChild(root, data.control)
        verify(control, "no " + data.control)
        control.forceActiveFocus(Qt.TabFocusReason)
        verify(control.visualFocus)
        verify(!data.done(), "already done before the key")
        keyClick(data.key)
        tryVerify(data.done, 5000)
        if (home.scanStore.isScanning)
            tryVerify(() => !home.scanStore.isScanning, 20000)
    }
}
