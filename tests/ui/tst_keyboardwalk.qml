import QtQuick
import QtTest
import Dustoria
import Dustoria.Test

// A keyboard user's walk: on every screen, Tab goes round the window's controls and comes back
// to where it started, and every stop shows the focus ring (the control reports visual focus)
// and lies inside the window.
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

    function test_everyStopShowsItsRing_data() {
        return [
            { tag: "overview", selection: "overview" },
            { tag: "a category", selection: "User Caches" },
            { tag: "developer tools", selection: "devTools" },
            { tag: "schedule", selection: "schedule" },
            { tag: "permissions", selection: "permissions" },
        ]
    }
    function test_everyStopShowsItsRing(data) {
        home.files(".cache", 30, 100000, 10)
        const root = createTemporaryObject(rootComponent, testCase,
                                           { scanStore: home.scanStore, scheduleStore: home.scheduleStore,
                                             startAtLogin: home.startAtLogin,
                                             toolShell: home.toolShell, navigation: home.navigation,
                                             permissions: home.permissions, trayHost: home.trayHost,
                                       keptStore: home.keptStore, homeSpace: home.homeSpace })
        verify(home.scanAndWait())
        home.navigation.selection = data.selection
        const window = testCase.Window.window
        window.requestActivate()
        tryVerify(() => window.active)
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
}
