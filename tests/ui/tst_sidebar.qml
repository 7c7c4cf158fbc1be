import QtQuick
import QtTest
import Dustoria
import Dustoria.Test

// The sidebar and the routing of the window content by the store's selection.
TestCase {
    id: testCase
    name: "Sidebar"
    width: 1100
    height: 900
    visible: true
    when: windowShown

    TestHome { id: home }

    Component {
        id: rootComponent
        RootView { width: 1100; height: 900 }
    }

    function init() {
        home.permissionsPlatform = "macOS"
        home.reset()
    }

    function makeRoot() {
        return createTemporaryObject(rootComponent, testCase,
                                     home.windowProperties())
    }

    function row(root, key) { return findChild(root, "sidebarRow_" + key) }
    // Clicks a sidebar entry after scrolling it into view.
    function clickRow(root, target) {
        const scroller = findChild(root, "sidebarScroller")
        const y = target.mapToItem(scroller.contentItem, 0, 0).y
        scroller.contentY = Math.max(0, Math.min(y - 20, scroller.contentHeight - scroller.height))
        mouseClick(target)
    }
    function sizeOf(r) { const t = findChild(r, "sizeText"); return t.visible ? t.text : "" }

    // At the window's default sidebar width, no title is cut short once sizes show beside them,
    // and the status dot lies wholly inside its row.
    function test_titlesFitBesideTheirSizes() {
        for (const f of [".cache/a/x", ".var/app/org.gimp.GIMP/cache/x", "snap/spotify/common/.cache/x",
                         ".cache/huggingface/hub/x", ".cache/JetBrains/x/y", ".config/Code/CachedData/x",
                         ".ollama/models/manifests/r/l/m/latest", ".cache/pip/x"])
            home.file(f, 930000000)
        home.file("Downloads/old.iso", 3200000000, 90)
        home.file(".local/share/Trash/files/old.zip", 740000000)
        const root = makeRoot()
        verify(home.scanAndWait())
        waitForRendering(root)
        let checked = 0
        for (let key = 0; key < Catalogue.count; ++key) {
            const r = row(root, key)
            if (!r || !r.visible)
                continue
            const title = findChild(r, "rowTitle")
            verify(!title.truncated, title.text + " is cut short beside " + sizeOf(r) + ": "
                   + title.width + " of " + title.implicitWidth + " in a row of " + r.width)
            ++checked
        }
        verify(checked > 5)
        const dotRow = row(root, "permissions")
        const dot = findChild(dotRow, "statusDot")
        if (dot.visible) {
            const d = dot.mapToItem(dotRow, 0, 0)
            verify(d.x >= 0 && d.x + dot.width <= dotRow.width, "the dot leaves its row")
        }
    }

    // In a window opened over finished results, the selection highlight lies exactly on the
    // selected row, once everything has settled.
    function test_highlightLiesOnTheSelectedRow() {
        home.file(".cache/app/blob", 5000)
        verify(home.scanAndWait())
        const root = makeRoot()
        home.navigation.selection = "User Caches"
        waitForRendering(root)
        wait(900)
        const r = row(root, 0)
        const highlight = findChild(root, "selectionHighlight")
        const at = r.mapToItem(highlight.parent, 0, 0)
        fuzzyCompare(highlight.x, at.x, 0.5)
        fuzzyCompare(highlight.y, at.y, 0.5)
        compare(highlight.width, r.width)
    }

    // While a scan runs the footer says where it is and offers Stop (Esc does not stop it);
    // Stop ends it at once, and the rows it did not get to keep their sizes with a "Not
    // rescanned" dot.
    function test_stopEndsTheScanAndMarksTheRest() {
        home.file(".cache/app/blob", 3000)
        home.file(".cache/pip/wheels", 700)
        verify(home.scanAndWait())
        home.file(".cache/fresh/blob", 2000)
        home.holdListing(".cache/pip")
        const root = makeRoot()
        const stop = findChild(root, "sidebarStopButton")
        verify(!stop.visible)
        mouseClick(findChild(root, "sidebarScanButton"))
        tryCompare(home.scanStore, "scanningCategory", 8, 20000)
        verify(stop.visible)
        const progress = findChild(root, "sidebarScanProgress")
        verify(progress.visible)
        verify(/^pip Cache \u2022 [0-9,.\s]+ entr(y|ies)$/.test(progress.text), progress.text)
        keyClick(Qt.Key_Escape)
        verify(home.scanStore.isScanning)

        mouseClick(stop)
        verify(!home.scanStore.isScanning)
        home.releaseListing()
        verify(!stop.visible)
        compare(sizeOf(row(root, 0)), Format.byteCount(5000))
        compare(sizeOf(row(root, 8)), Format.byteCount(700))
        const dot = findChild(row(root, 8), "statusDot")
        verify(dot.visible)
        compare(dot.tip, "Not rescanned")
        verify(!findChild(row(root, 0), "statusDot").visible)
        // The overview's card says the same.
        const caption = findChild(findChild(root, "categoryCard_8"), "notRescannedCaption")
        verify(caption.visible)
        verify(!findChild(findChild(root, "categoryCard_0"), "notRescannedCaption").visible)

        verify(home.scanAndWait())
        verify(!findChild(row(root, 8), "statusDot").visible)
        verify(!caption.visible)
    }

    function test_sizesFollowTheScan() {
        home.files(".cache", 2, 3000, 1000)
        home.file(".cache/pip/wheels", 700)
        const root = makeRoot()
        for (const key of ["overview", 0, 8, 4])
            compare(sizeOf(row(root, key)), "", "no size before a scan: " + key)

        const scanButton = findChild(root, "sidebarScanButton")
        mouseClick(scanButton)
        compare(scanButton.text, "Scanning…")
        verify(!scanButton.enabled)
        tryCompare(home.scanStore, "isScanning", false, 20000)
        compare(scanButton.text, "Scan disk")
        verify(scanButton.enabled)

        compare(sizeOf(row(root, 0)), Format.byteCount(5000))
        compare(sizeOf(row(root, 8)), Format.byteCount(700))
        compare(sizeOf(row(root, 4)), "", "a category with nothing found shows no size")
        compare(sizeOf(row(root, "overview")), Format.byteCount(5700))
        verify(row(root, 0).Accessible.name.indexOf(Format.byteCount(5000)) > 0)

        // The overview shows the selected total; category rows keep their full size.
        home.scanStore.selectAll(0, false)
        compare(sizeOf(row(root, "overview")), Format.byteCount(700))
        compare(sizeOf(row(root, 0)), Format.byteCount(5000))
    }

    function test_rowsRouteTheContent_data() {
        return [
            { tag: "category", key: 3, selection: "App Container Caches", screen: "CategoryDetailView", accent: Catalogue.accent(3) },
            { tag: "developer tools", key: "devTools", selection: "devTools", screen: "DevToolsView", accent: Theme.accentViolet },
            { tag: "schedule", key: "schedule", selection: "schedule", screen: "ScheduleView", accent: Theme.accentTeal },
            { tag: "permissions", key: "permissions", selection: "permissions", screen: "PermissionsView", accent: Theme.warningOrange },
            { tag: "kept", key: "kept", selection: "kept", screen: "KeptView", accent: Theme.accentTeal },
            { tag: "history", key: "history", selection: "history", screen: "HistoryView", accent: Theme.accentBlue },
        ]
    }

    function test_rowsRouteTheContent(data) {
        const root = makeRoot()
        compare(root.currentScreenName, "DashboardView")
        compare(root.ambientAccent, Theme.accentBlue)
        clickRow(root, row(root, data.key))
        compare(home.navigation.selection, data.selection)
        compare(root.currentScreenName, data.screen)
        compare(root.ambientAccent, data.accent)
        verify(row(root, data.key).isSelected)
        verify(!row(root, "overview").isSelected)
        verify(root.currentScreen)
        // Back to the overview.
        clickRow(root, row(root, "overview"))
        compare(root.currentScreenName, "DashboardView")
    }

    function test_anotherCategoryReplacesTheScreen() {
        const root = makeRoot()
        clickRow(root, row(root, 3))
        const first = root.currentScreen
        compare(first.category, 3)
        clickRow(root, row(root, 4))
        verify(root.currentScreen !== first)
        compare(root.currentScreen.category, 4)
    }

    function test_permissionDot_data() {
        return [
            { tag: "granted", status: "granted", tip: "Granted", color: Theme.successGreen, pulsing: false },
            { tag: "denied", status: "denied", tip: "Not granted", color: Theme.warningOrange, pulsing: true },
            { tag: "unknown", status: "unknown", tip: "Unknown", color: Theme.neutralGray, pulsing: false },
        ]
    }

    function test_permissionDot(data) {
        home.setFullDiskAccess(data.status)
        const root = makeRoot()
        const r = row(root, "permissions")
        const dot = findChild(r, "statusDot")
        verify(dot.visible)
        compare(dot.tip, data.tip)
        compare(dot.color, data.color)
        compare(r.pulsing, data.pulsing)
        // On the permissions screen the tint is green only when granted.
        home.navigation.selection = "permissions"
        compare(root.ambientAccent, data.status === "granted" ? Theme.successGreen : Theme.warningOrange)
    }

    // On Linux the entry says whether the scans could read every folder.
    function test_linuxPermissionTip() {
        home.permissionsPlatform = "linux"
        home.reset()
        const root = makeRoot()
        const dot = findChild(row(root, "permissions"), "statusDot")
        compare(dot.tip, "Not scanned yet")
        verify(home.scanAndWait())
        compare(dot.tip, "All read")
    }

    function test_scheduleDot() {
        const root = makeRoot()
        const dot = findChild(row(root, "schedule"), "statusDot")
        verify(!dot.visible)
        const config = home.scheduleStore.config
        config.enabled = true
        home.scheduleStore.applyConfig(config)
        verify(dot.visible)
        compare(dot.tip, "Schedule active")
    }

    function test_supportRowOpensThePageOnly() {
        const root = makeRoot()
        home.clearDesktop()
        clickRow(root, findChild(root, "sidebarSupport"))
        compare(home.openedUrls, [SupportLink.url])
        compare(home.navigation.selection, "overview")
        compare(root.currentScreenName, "DashboardView")
    }
}
