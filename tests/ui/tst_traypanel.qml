import QtQuick
import QtQuick.Controls
import QtTest
import Dustoria
import Dustoria.Test

// The tray panel and its pieces on real stores over a temporary home: the readouts before a
// scan, after an empty one, with ties, with a recorded scheduled run and during a scan; the
// panel and the main window's sidebar following the same scan.
TestCase {
    id: testCase
    name: "TrayPanel"
    width: 1280
    height: 800
    visible: true
    when: windowShown

    TestHome { id: home }

    Component {
        id: panelComponent
        TrayPanel {}
    }
    Component {
        id: rootComponent
        RootView { width: 900; height: 640 }
    }
    Component {
        id: rowComponent
        TopCategoryRow { width: 300 }
    }
    Component {
        id: statComponent
        StatLine {}
    }
    Component {
        id: gaugeComponent
        MiniGauge {}
    }
    Component {
        id: chipComponent
        WarningChip {}
    }

    function makePanel() {
        return createTemporaryObject(panelComponent, testCase,
                                     { store: home.scanStore, schedule: home.scheduleStore,
                                       navigation: home.navigation, permissions: home.permissions,
                                       trayHost: home.trayHost, homeSpace: home.homeSpace, x: 920 })
    }
    function text(panel, name) {
        const item = findChild(panel, name)
        verify(item, name)
        return item
    }
    function topTitles(panel) {
        const rows = []
        const repeater = findChild(panel, "topRows")
        for (let i = 0; i < repeater.count; ++i)
            rows.push(repeater.itemAt(i).info.title + "=" + repeater.itemAt(i).size)
        return rows
    }
    function init() {
        PanelTheme.dark = true
        home.reset()
        // Qt keeps its shader cache under ~/.cache, which would show up as User Caches; a plain
        // file there keeps the caches out and leaves the cache categories empty.
        home.file(".cache", 0)
    }

    // --- Components -----------------------------------------------------------------------

    function test_topCategoryRowBar_data() {
        return [
            { tag: "size equals max: full bar", size: 500, max: 500, fraction: 1 },
            { tag: "half", size: 250, max: 500, fraction: 0.5 },
            { tag: "max below one byte: empty", size: 250, max: 0.5, fraction: 0 },
            { tag: "size above max stays full", size: 900, max: 500, fraction: 1 },
        ]
    }
    function test_topCategoryRowBar(data) {
        const row = createTemporaryObject(rowComponent, testCase,
                                          { category: 8, size: data.size, max: data.max })
        compare(row.fraction, data.fraction)
        compare(findChild(row, "rowTitle").text, "pip Cache")
        compare(row.Accessible.name, "pip Cache, " + Format.byteCount(data.size))
        const bar = findChild(row, "rowBar")
        tryVerify(() => Math.abs(bar.width - bar.parent.width * data.fraction) < 0.5, 3000)
        const clicks = signalSpy.createObject(row, { target: row, signalName: "clicked" })
        mouseClick(row)
        compare(clicks.count, 1)
        // From the keyboard: Return and Enter open the row as Space does.
        row.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        compare(clicks.count, 2)
        keyClick(Qt.Key_Enter)
        compare(clicks.count, 3)
        keyClick(Qt.Key_Space)
        compare(clicks.count, 4)
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }

    function test_statLine_data() {
        return [
            { tag: "bold", bold: true, pixelSize: 13, weight: Font.Bold },
            { tag: "regular", bold: false, pixelSize: 11, weight: Font.Medium },
        ]
    }
    function test_statLine(data) {
        const line = createTemporaryObject(statComponent, testCase,
                                           { label: "FOUND", value: "1.2 MB", bold: data.bold })
        const value = findChild(line, "statValue")
        compare(value.pixelSize, data.pixelSize)
        compare(value.weight, data.weight)
        compare(findChild(line, "statLabel").width, 80)
        compare(line.Accessible.name, "Found: 1.2 MB")
    }

    function test_miniGauge_data() {
        return [
            { tag: "empty", progress: 0, highlight: false, glow: 0.8, sweep: 0 },
            { tag: "half", progress: 0.5, highlight: true, glow: 0.95, sweep: 180 },
            { tag: "full", progress: 1, highlight: true, glow: 1.1, sweep: 360 },
            { tag: "over one is capped", progress: 3, highlight: true, glow: 1.1, sweep: 360 },
        ]
    }
    function test_miniGauge(data) {
        const gauge = createTemporaryObject(gaugeComponent, testCase, { progress: data.progress })
        compare(gauge.highlightShown, data.highlight)
        compare(findChild(gauge, "gaugeHighlight").visible, data.highlight)
        fuzzyCompare(gauge.glowScale, data.glow, 1e-9)
        tryVerify(() => Math.abs(findChild(gauge, "gaugeGlow").scale - data.glow) < 1e-3, 3000)
        tryVerify(() => Math.abs(findChild(gauge, "gaugeArc").sweep - data.sweep) < 0.5, 3000)
        // The highlight travels while there is an arc; with none, nothing moves.
        Motion.wake()
        const before = gauge.shimmer
        if (data.highlight) {
            tryVerify(() => gauge.shimmer !== before, 1000)
        } else {
            wait(300)
            compare(gauge.shimmer, before)
        }
    }

    function test_warningChipTooltip_data() {
        return [ { tag: "FDA", text: "FDA" }, { tag: "other text", text: "Anything" } ]
    }
    function test_warningChipTooltip(data) {
        const chip = createTemporaryObject(chipComponent, testCase, { text: data.text })
        compare(chip.ToolTip.text, "Full Disk Access not granted \u2014 open Permissions")
        compare(chip.Accessible.name, data.text)
    }

    // --- Light and dark ---------------------------------------------------------------------

    // WCAG contrast ratio of a colour (its opacity laid over `base`) against `base`.
    function contrast(c, base) {
        const over = k => c[k] * c.a + base[k] * (1 - c.a)
        const channel = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        const lum = (r, g, b) => 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)
        const a = lum(over("r"), over("g"), over("b"))
        const b = lum(base.r, base.g, base.b)
        return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05)
    }
    // Every visible text (symbols included) under `item`, skipping the subtrees in `except`.
    function texts(item, except, out) {
        if (!item.visible || item.opacity === 0 || except.indexOf(item) >= 0)
            return out
        if (item.text !== undefined && item.color !== undefined && item.font !== undefined
                && item.text !== "")
            out.push(item)
        for (let i = 0; i < item.children.length; ++i)
            texts(item.children[i], except, out)
        return out
    }

    function test_followsTheDesktopScheme_data() {
        return [{ tag: "dark", dark: true }, { tag: "light", dark: false }]
    }
    function test_followsTheDesktopScheme(data) {
        fillHome()
        PanelTheme.dark = data.dark
        const panel = makePanel()
        verify(home.scanAndWait())
        verify(findChild(panel, "topCategories").visible)
        const base = PanelTheme.background
        compare(base.hslLightness < 0.5, data.dark)
        // The scan button's label and the brand symbol lie on their own gradients.
        const found = texts(panel, [findChild(panel, "scanButton"), findChild(panel, "brandTile")], [])
        verify(found.length > 10, "texts found: " + found.length)
        for (const t of found)
            verify(contrast(t.color, base) >= 4.5,
                   "\"" + t.text + "\" reads at " + contrast(t.color, base).toFixed(2))
        // Every category's accent, as a row of the top categories shows it.
        for (let i = 0; i < Catalogue.count; ++i) {
            const ink = PanelTheme.ink(Catalogue.accent(i))
            verify(contrast(ink, base) >= 4.5,
                   Catalogue.title(i) + " reads at " + contrast(ink, base).toFixed(2))
        }
    }

    // --- Panel states ---------------------------------------------------------------------

    function test_beforeAnyScan() {
        const panel = makePanel()
        compare(text(panel, "subtitle").text, "Click Scan to begin")
        compare(text(panel, "reclaimableLine").value, "\u2014")
        compare(text(panel, "foundLine").value, "\u2014")
        verify(!text(panel, "itemsLine").visible)
        verify(!text(panel, "topCategories").visible)
        verify(text(panel, "gaugeSparkles").visible)
        verify(!text(panel, "gaugeValue").visible)
        compare(panel.gaugeAccent, PanelTheme.textSecondary)
        compare(text(panel, "gauge").progress, 0)
        // Linux cannot tell whether access is denied: no chip for "unknown".
        compare(home.permissions.fullDiskAccess, "unknown")
        verify(!text(panel, "fdaChip").visible)
        // Schedule off and never ran: no strip.
        verify(!text(panel, "scheduleStrip").visible)
        compare(text(panel, "scanButton").text, "Scan now")
    }

    function test_afterEmptyScan() {
        const panel = makePanel()
        verify(home.scanAndWait())
        compare(text(panel, "subtitle").text, "Ready to clean")
        compare(text(panel, "gaugeValue").text, "0 bytes")
        verify(text(panel, "gaugeValue").visible)
        verify(!text(panel, "gaugeSparkles").visible)
        compare(text(panel, "reclaimableLine").value, "0 bytes")
        compare(text(panel, "foundLine").value, "0 bytes")
        verify(text(panel, "itemsLine").visible)
        compare(text(panel, "itemsLine").value, "0 of 0")
        verify(!text(panel, "topCategories").visible)
        compare(panel.gaugeAccent, PanelTheme.ink(Theme.accentBlue))
        compare(text(panel, "gauge").progress, 0)
    }

    function test_permissionChip_data() {
        return [
            { tag: "denied", status: "denied", shown: true },
            { tag: "unknown", status: "unknown", shown: false },
            { tag: "granted", status: "granted", shown: false },
        ]
    }
    function test_permissionChip(data) {
        const panel = makePanel()
        home.setFullDiskAccess(data.status)
        compare(home.permissions.fullDiskAccess, data.status)
        const chip = text(panel, "fdaChip")
        compare(chip.visible, data.shown)
        if (data.shown) {
            compare(chip.text, "FDA")
            mouseClick(chip)
            compare(home.navigation.selection, "permissions")
        }
    }

    function fillHome() {
        home.file(".local/share/Trash/files/old-video.bin", 8000)    // Trash
        home.file(".var/app/org.example.App/cache/blob.bin", 5000)    // App Container Caches
        home.file(".ollama/models/manifests/registry.ollama.ai/library/tiny/latest", 5000) // Ollama Models, a tie
        home.file(".config/Code/CachedData/data.bin", 100)            // VS Code Storage, fourth
    }

    function test_tiesAndSelection() {
        fillHome()
        const panel = makePanel()
        verify(home.scanAndWait())
        // Ties keep catalogue order; the fourth largest is not listed.
        compare(topTitles(panel), ["Trash=8000", "App Container Caches=5000", "Ollama Models=5000"])
        compare(findChild(panel, "topRows").itemAt(0).max, 8000)
        compare(text(panel, "foundLine").value, Format.byteCount(18100))
        compare(text(panel, "itemsLine").value, "4 of 4")
        compare(text(panel, "gauge").progress, 1)
        const aimedAt = findChild(panel, "topRows").itemAt(1)

        // Deselecting a category empties that share of the ring.
        home.scanStore.selectAll(5, false)
        compare(text(panel, "reclaimableLine").value, Format.byteCount(10100))
        compare(text(panel, "itemsLine").value, "3 of 4")
        fuzzyCompare(text(panel, "gauge").progress, 10100 / 18100, 1e-9)
        home.scanStore.selectAllEverywhere(false)
        compare(text(panel, "gauge").progress, 0)
        compare(text(panel, "gaugeValue").text, "0 bytes")
        home.scanStore.selectAllEverywhere(true)

        // A row opens that category in the main window. Changes of selection keep the rows
        // (the same delegates in the same order, only their readouts change), so nothing is laid
        // out again under the pointer: once no polish is pending the row can be aimed at.
        verify(findChild(panel, "topRows").itemAt(1) === aimedAt, "the row was made again")
        verify(waitForItemPolished(findChild(panel, "topCategories")))
        mouseClick(aimedAt)
        compare(home.navigation.selection, "App Container Caches")
    }

    function test_recordedRun() {
        fillHome()
        const schedule = home.scheduleStore
        schedule.applyConfig({ enabled: true, includedCategories: ["Ollama Models"] })
        schedule.attach(home.scanStore)
        const panel = makePanel()
        verify(text(panel, "scheduleStrip").visible)
        verify(text(panel, "scheduleLine").text.startsWith("Next "), text(panel, "scheduleLine").text)
        verify(!text(panel, "lastRunLine").visible)

        schedule.runNow()
        tryVerify(() => !!schedule.lastRun && !schedule.isRunning, 30000)
        // A recorded run wins over "Ready to clean".
        verify(text(panel, "subtitle").text.startsWith("Last run "), text(panel, "subtitle").text)
        // Ollama's models went to the Trash: moved, not freed.
        compare(text(panel, "lastRunLine").text, "Last run moved " + Format.byteCount(5000) + " to the Trash")
        verify(text(panel, "lastRunLine").visible)
        compare(topTitles(panel), ["Trash=8000", "App Container Caches=5000", "VS Code Storage=100"])

        // Paused with a recorded run: the strip stays, saying so.
        schedule.applyConfig({ enabled: false })
        verify(text(panel, "scheduleStrip").visible)
        compare(text(panel, "scheduleLine").text, "Schedule paused")
        verify(text(panel, "lastRunLine").visible)

        mouseClick(text(panel, "scheduleButton"))
        compare(home.navigation.selection, "schedule")
    }

    function test_scanFromPanelShowsInSidebar() {
        fillHome()
        const root = createTemporaryObject(rootComponent, testCase,
                                           home.windowProperties())
        const panel = makePanel()
        const button = text(panel, "scanButton")
        // What the panel shows at each step of the scan, however fast it runs.
        const seen = []
        const record = () => {
            if (home.scanStore.isScanning)
                seen.push([button.text, button.enabled, text(panel, "subtitle").text])
        }
        panel.model.changed.connect(record)
        mouseClick(button)
        verify(home.scanStore.isScanning || seen.length > 0)
        tryVerify(() => !home.scanStore.isScanning, 30000)
        panel.model.changed.disconnect(record)
        verify(seen.length > 0)
        const scanned = seen.filter(s => s[2] !== "Click Scan to begin").map(s => s[2])
        verify(scanned.indexOf("Scanning Trash\u2026") >= 0, JSON.stringify(scanned))
        verify(scanned.indexOf("Scanning JetBrains Caches\u2026") >= 0, JSON.stringify(scanned))
        for (const s of seen) {
            compare(s[0], "Scanning\u2026")
            verify(!s[1])
        }
        compare(button.text, "Scan now")
        // The main window's sidebar shows what the panel's scan found.
        const row = findChild(root, "sidebarRow_5")
        verify(row)
        tryCompare(row, "size", 8000, 2000)
        compare(topTitles(panel)[0], "Trash=8000")
    }

    function test_scanFromSidebarShowsInPanel() {
        fillHome()
        const root = createTemporaryObject(rootComponent, testCase,
                                           home.windowProperties())
        const panel = makePanel()
        let sawScanning = false
        const record = () => sawScanning = sawScanning
                                 || text(panel, "scanButton").text === "Scanning\u2026"
        panel.model.changed.connect(record)
        mouseClick(findChild(root, "sidebarScanButton"))
        tryVerify(() => !home.scanStore.isScanning, 30000)
        panel.model.changed.disconnect(record)
        verify(sawScanning)
        tryVerify(() => !home.scanStore.isScanning, 30000)
        compare(text(panel, "subtitle").text, "Ready to clean")
        compare(topTitles(panel).length, 3)
    }

    // --- The panel's window (the stand-in for the tray's drop-down under Xvfb) -------------

    function test_panelWindow() {
        const tray = home.trayHost
        verify(!tray.trayAvailable) // Xvfb has no tray
        tray.togglePanel(Qt.rect(1200, 0, 24, 24))
        verify(tray.panelVisible)
        const window = tray.panelWindow
        compare(window.width, 320)
        verify(window.height > 200)
        // Opened below the anchor and kept on the screen.
        verify(window.y >= 24)
        verify(window.x + window.width <= Screen.width)
        // The home's disk, handed on by the tray host.
        const bar = findChild(window.contentItem, "panelDiskBar")
        verify(bar && bar.visible)
        compare(bar.space, home.homeSpace)
        tray.togglePanel()
        verify(!tray.panelVisible)
    }

    // A scan makes the panel taller; placed again, it keeps the edge that faces the tray.
    function test_panelKeepsItsEdgeWhenItGrows_data() {
        return [
            { tag: "top bar: its top stays below the icon", anchor: Qt.rect(1000, 0, 24, 24), top: true },
            { tag: "bottom bar: its bottom stays above the icon", anchor: Qt.rect(1000, 776, 24, 24), top: false },
        ]
    }
    function test_panelKeepsItsEdgeWhenItGrows(data) {
        const tray = home.trayHost
        tray.togglePanel(data.anchor)
        verify(tray.panelVisible)
        const window = tray.panelWindow
        const edge = () => data.top ? window.y : window.y + window.height
        const expected = data.top ? data.anchor.y + data.anchor.height + 4 : data.anchor.y - 4
        tryCompare(window, "visible", true)
        tryVerify(() => edge() === expected, 10000, "opened at " + window.y + "+" + window.height)
        const before = window.height

        fillHome()
        verify(home.scanAndWait())
        tryVerify(() => window.height > before, 10000, "grew from " + before)
        tryVerify(() => edge() === expected, 10000, "now at " + window.y + "+" + window.height)
        verify(window.y >= 0 && window.y + window.height <= Screen.height)
        verify(window.x >= 0 && window.x + window.width <= Screen.width)
        tray.hidePanel()
    }
}
