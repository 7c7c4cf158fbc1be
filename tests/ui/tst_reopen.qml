import QtQuick
import QtTest
import Dustoria
import Dustoria.Test

// The main window as the application makes it: destroyed when it closes, made again when it
// opens. What the user left comes back from the stores; work started in the window goes on
// without it.
TestCase {
    id: testCase
    name: "Reopen"
    when: windowShown

    TestHome { id: home }
    ScreenFixtures { id: fixtures }

    // What one row left behind, for its check after the window was made again.
    property var leftBehind: ({})

    function init() {
        home.reset()
        home.makeWindowOnOpen({ toolShell: fixtures.toolShell })
        leftBehind = {}
    }

    function open() {
        verify(!home.trayHost.mainWindow)
        home.trayHost.openMainWindow()
        const window = home.trayHost.mainWindow
        verify(window)
        tryCompare(window, "visible", true)
        return window
    }

    // Closes the window and waits until it is really gone, not only hidden.
    function close(window) {
        home.watch(window)
        window.close()
        tryVerify(() => home.watchedGone())
        compare(home.trayHost.mainWindow, null)
    }

    function rootView(window) {
        return findChild(window.contentItem, "rootView")
    }

    function listOf(window) {
        const list = rootView(window).currentScreen
        compare(rootView(window).currentScreenName, "CategoryDetailView")
        return list
    }

    function test_closeAndOpenKeeps_data() {
        return [
            { tag: "the screen",
              leave: window => home.navigation.selection = "schedule",
              check: window => tryCompare(rootView(window), "currentScreenName", "ScheduleView") },
            { tag: "the selection",
              leave: window => {
                  home.scanStore.selectAll(0, false)
                  compare(findChild(window.contentItem, "actionBarCount").text, "1 selected")
              },
              check: window => {
                  compare(home.scanStore.selectedCount, 1)
                  compare(findChild(window.contentItem, "actionBarCount").text, "1 selected")
              } },
            { tag: "the scroll position of a long list",
              leave: window => {
                  home.navigation.selection = "User Caches"
                  const list = listOf(window)
                  tryVerify(() => list.height > 0 && list.contentHeight > 3000)
                  list.contentY = list.originY + 2500
                  wait(0)
                  leftBehind.offset = list.contentY - list.originY
                  leftBehind.topRow = list.indexAt(list.width / 2, list.contentY + 1)
                  verify(leftBehind.topRow > 20, "row " + leftBehind.topRow)
              },
              check: window => {
                  const list = listOf(window)
                  tryVerify(() => list.contentY - list.originY === leftBehind.offset, 5000,
                            "at " + (list.contentY - list.originY))
                  tryCompare(list, "count", 150)
                  compare(list.indexAt(list.width / 2, list.contentY + 1), leftBehind.topRow)
              } },
            { tag: "a completion report pending",
              leave: window => {
                  // Closed at once: the cleanup goes on meanwhile and its report waits.
                  home.scanStore.cleanSelected()
              },
              check: window => {
                  tryCompare(home.scanStore, "isCleaning", false, 10000)
                  verify(!home.exists(".cache/item-0000"))
                  const loader = findChild(window.contentItem, "completionLoader")
                  tryVerify(() => loader.item !== null, 5000)
                  verify(findChild(loader.item, "completionSummary").text.startsWith("Moved "))
              } },
        ]
    }
    function test_closeAndOpenKeeps(data) {
        home.files(".cache", 150, 300000, 1000)
        home.file(".cache/pip/wheels", 1)
        verify(home.scanAndWait())
        let window = open()
        data.leave(window)
        close(window)
        window = open()
        data.check(window)
        // And once more, with the state the rebuilt window had.
        close(window)
        data.check(open())
    }

    // A scan started in the window and the window closed before it ends: the scan goes on, and
    // the window made again shows what it found.
    function test_scanFinishesWhileClosed() {
        home.files(".cache", 3, 3000, 1000)
        let window = open()
        home.holdListing(".cache")
        mouseClick(findChild(window.contentItem, "sidebarScanButton"))
        tryVerify(() => home.scanStore.isScanning, 5000)
        close(window)
        verify(home.scanStore.isScanning)
        home.releaseListing()
        tryCompare(home.scanStore, "isScanning", false, 30000)
        window = open()
        compare(findChild(window.contentItem, "actionBarCount").text, "3 selected")
        home.navigation.selection = "User Caches"
        tryCompare(listOf(window), "count", 3)
    }

    // Closed while a question is up: the window goes with its dialog, nothing is answered, and
    // the window made again asks nothing.
    function test_closingWithADialogOpen() {
        home.file(".cache/app/blob", 3000)
        home.file(".local/share/Trash/files/old.bin", 400)
        home.file(".local/share/Trash/info/old.bin.trashinfo", 40)
        verify(home.scanAndWait())
        let window = open()
        const bar = findChild(window.contentItem, "actionBar")
        // Once the bar has come in: a click while it still fades in from nothing finds no button.
        const panel = findChild(bar, "actionBarPanel")
        tryVerify(() => panel.opacity === 1 && panel.y === 0, 3000)
        mouseClick(findChild(bar, "moveToTrashButton"))
        const dialog = findChild(bar, "eraseConfirmDialog")
        tryCompare(dialog, "opened", true)
        close(window)
        window = open()
        verify(!findChild(findChild(window.contentItem, "actionBar"), "eraseConfirmDialog").visible)
        verify(!home.scanStore.isCleaning)
        verify(home.exists(".cache/app/blob"))
        verify(home.exists(".local/share/Trash/files/old.bin"))
    }

    // The panel goes when it is hidden and is made again on the next opening.
    function test_panelIsDestroyedWhenHidden() {
        const tray = home.trayHost
        tray.togglePanel(Qt.rect(1200, 0, 24, 24))
        const panel = tray.panelWindow
        verify(panel && panel.visible)
        home.watch(panel)
        tray.hidePanel()
        tryVerify(() => home.watchedGone())
        compare(tray.panelWindow, null)
        verify(!tray.panelVisible)
        tray.togglePanel(Qt.rect(1200, 0, 24, 24))
        verify(tray.panelWindow && tray.panelWindow.visible)
        tray.hidePanel()
        tryCompare(tray, "panelWindow", null)
    }
}
