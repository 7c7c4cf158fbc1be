import QtQuick
import QtTest
import Dustoria
import Dustoria.Test

// The overview over a real scan store: empty state, cards and gauge after a scan, the banner.
TestCase {
    id: testCase
    name: "Dashboard"
    width: 1100
    height: 900
    visible: true
    when: windowShown

    TestHome { id: home }

    Component {
        id: dashboardComponent
        DashboardView { width: 1000; height: 900 }
    }

    function init() {
        home.reset()
    }

    function makeDashboard() {
        return createTemporaryObject(dashboardComponent, testCase, { scanStore: home.scanStore, navigation: home.navigation,
                                                                    permissions: home.permissions,
                                                                    homeSpace: home.homeSpace })
    }

    // At any size: the content at most 960 wide and centred, at most four cards across and
    // never one card alone in the last row, and a smaller gauge in a short window.
    function test_layoutAtEverySize_data() {
        return [
            { tag: "880 x 600 window", width: 619, height: 600, gauge: 180 },
            { tag: "1100 x 720 window", width: 839, height: 720, gauge: 260 },
            { tag: "1920 x 1080 window", width: 1659, height: 1080, gauge: 260 },
        ]
    }
    function test_layoutAtEverySize(data) {
        home.file(".cache/app/blob", 5000)
        verify(home.scanAndWait())
        const dashboard = makeDashboard()
        dashboard.width = data.width
        dashboard.height = data.height
        const grid = findChild(dashboard, "categoryGrid")
        waitForRendering(dashboard)
        verify(grid.width <= 960, grid.width)
        const left = grid.mapToItem(dashboard, 0, 0).x
        fuzzyCompare(left, dashboard.width - left - grid.width, 1)
        verify(left >= 36 - 0.5, left)
        verify(grid.columns <= 4)
        compare(findChild(dashboard, "heroGauge").height, data.gauge)
        // Cards per row, read from where they are.
        const rows = {}
        for (let i = 0; i < Catalogue.count; ++i) {
            const card = findChild(grid, "categoryCard_" + i)
            if (!card || !card.visible)
                continue
            const y = Math.round(card.mapToItem(grid, 0, 0).y)
            rows[y] = (rows[y] || 0) + 1
            verify(card.x + card.width <= grid.width + 0.5, card.objectName)
        }
        const ys = Object.keys(rows).map(Number).sort((a, b) => a - b)
        verify(ys.length > 1)
        if (grid.columns > 1)
            verify(rows[ys[ys.length - 1]] > 1, "one card alone in the last row of " + JSON.stringify(rows))
    }

    // The home's disk beside the reclaimable total, as measured.
    function test_diskBar() {
        const view = makeDashboard()
        const bar = findChild(view, "homeDiskBar")
        verify(home.homeSpace.known)
        verify(bar.visible)
        compare(findChild(bar, "diskBarText").text,
                Format.byteCount(home.homeSpace.used) + " used \u2022 "
                + Format.byteCount(home.homeSpace.available) + " free")
        const track = findChild(bar, "diskBarTrack")
        fuzzyCompare(findChild(bar, "diskBarUsed").width,
                     track.width * home.homeSpace.used / home.homeSpace.total, 1)
    }

    function test_emptyStateStartsAScan() {
        home.file(".cache/app/blob", 5000)
        const dashboard = makeDashboard()
        const empty = findChild(dashboard, "emptyState")
        verify(empty.visible)
        verify(!findChild(dashboard, "categoryGrid").visible)
        compare(findChild(dashboard, "gaugeCaption").text, "Run a scan to begin")
        compare(findChild(dashboard, "gaugeValue").text, Format.byteCount(0))
        verify(!findChild(dashboard, "glint").visible)
        compare(findChild(dashboard, "halo").haloScale, 0.6)

        const button = findChild(empty, "emptyScanButton")
        compare(button.text, "Scan disk")
        mouseClick(button)
        verify(home.scanStore.isScanning)
        tryCompare(home.scanStore, "isScanning", false, 20000)
        // As soon as results exist the grid replaces the empty state.
        verify(!empty.visible)
        verify(findChild(dashboard, "categoryGrid").visible)
    }

    function test_cardsAndGaugeAfterScan() {
        home.files(".cache", 3, 3000, 1000)        // User Caches: 3000 + 2000 + 1000
        home.file(".cache/pip/wheels", 700)         // pip Cache: exactly one item
        verify(home.scanAndWait())
        const dashboard = makeDashboard()

        const card = (i) => findChild(dashboard, "categoryCard_" + i)
        compare(findChild(card(0), "cardSize").text, Format.byteCount(6000))
        compare(findChild(card(0), "cardCount").text, "3 items")
        compare(findChild(card(8), "cardCount").text, "1 item")
        // Every category this system has has its card, even with nothing found; the others none.
        for (let i = 0; i < 13; ++i) {
            const shown = Catalogue.shownTitles.indexOf(Catalogue.title(i)) >= 0
            compare(!!card(i), shown, "card " + i)
        }
        compare(findChild(card(4), "cardCount").text, "0 items")
        compare(findChild(card(4), "cardSize").text, Format.byteCount(0))
        compare(findChild(card(4), "cardBarFill").fraction, 0)

        compare(findChild(dashboard, "gaugeCaption").text, "4 of 4 items selected")
        compare(findChild(dashboard, "gaugeValue").text, Format.byteCount(6700))
        compare(findChild(card(0), "cardBarFill").fraction, 1)

        // Deselecting shrinks the bar and the hero; the card keeps the category's full size.
        home.scanStore.selectAll(0, false)
        compare(findChild(dashboard, "gaugeCaption").text, "1 of 4 items selected")
        compare(findChild(dashboard, "gaugeValue").text, Format.byteCount(700))
        compare(findChild(card(0), "cardBarFill").fraction, 0)
        compare(findChild(card(0), "cardSize").text, Format.byteCount(6000))
        verify(card(0).Accessible.name.indexOf("User Caches") === 0)

        // Clicking a card opens its category.
        mouseClick(card(8))
        compare(home.navigation.selection, "pip Cache")
        compare(home.navigation.selectedCategory, 8)
    }

    function test_scanningLineNamesTheCategory() {
        home.files(".cache", 50, 1000, 1)
        const dashboard = makeDashboard()
        const line = findChild(dashboard, "scanningLine")
        verify(!line.visible)
        const seen = []
        const text = findChild(dashboard, "scanningText")
        home.scanStore.startScan()
        tryVerify(() => { if (line.visible) seen.push(text.text); return !home.scanStore.isScanning }, 20000)
        verify(!line.visible)
        verify(seen.length > 0)
        verify(seen.every(t => /^Scanning .+…$/.test(t)), seen.join("|"))
    }

    function test_bannerOnlyWhenDenied_data() {
        return [
            { tag: "granted", status: "granted", shown: false },
            { tag: "denied", status: "denied", shown: true },
            { tag: "unknown", status: "unknown", shown: false },
        ]
    }

    function test_bannerOnlyWhenDenied(data) {
        home.setFullDiskAccess(data.status)
        compare(home.permissions.fullDiskAccess, data.status)
        const dashboard = makeDashboard()
        const banner = findChild(dashboard, "permissionsBanner")
        compare(banner.visible, data.shown)
        if (data.shown) {
            mouseClick(banner)
            compare(home.navigation.selection, "permissions")
        }
    }

    function test_bannerLeavesWhenAccessIsGranted() {
        home.setFullDiskAccess("denied")
        const dashboard = makeDashboard()
        const banner = findChild(dashboard, "permissionsBanner")
        verify(banner.visible)
        home.setFullDiskAccess("granted")
        verify(!banner.visible)
    }
}
