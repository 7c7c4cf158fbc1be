import QtQuick
import QtTest
import Dustoria
import Dustoria.Test

// From the action bar to the completion overlay, on the whole window content over a real
// store, and the overlay's texts for given results.
TestCase {
    id: testCase
    name: "CleanupFlow"
    width: 1100
    height: 720
    visible: true
    when: windowShown

    TestHome { id: home }

    Component {
        id: rootComponent
        RootView { width: 1100; height: 720 }
    }
    Component {
        id: overlayComponent
        CompletionOverlay { width: 800; height: 700 }
    }

    function init() {
        home.reset()
    }

    function makeRoot() {
        return createTemporaryObject(rootComponent, testCase,
                                     { scanStore: home.scanStore, scheduleStore: home.scheduleStore })
    }

    function test_actionBarFollowsSelection() {
        home.files(".cache", 3, 3000, 1000)
        home.file(".cache/pip/wheels", 1)
        const root = makeRoot()
        const bar = findChild(root, "actionBar")
        verify(!bar.shown)
        verify(home.scanAndWait())
        verify(bar.shown)
        compare(findChild(bar, "actionBarCount").text, "4 selected")
        compare(findChild(bar, "actionBarSize").text, Format.byteCount(6001))

        // Only the 1-byte item selected still shows the bar.
        home.scanStore.selectAll(0, false)
        compare(findChild(bar, "actionBarCount").text, "1 selected")
        verify(bar.shown)

        // Clear deselects every category, not only the one on screen.
        home.scanStore.selection = "User Caches"
        home.scanStore.selectAll(0, true)
        mouseClick(findChild(bar, "clearButton"))
        compare(home.scanStore.selectedCount, 0)
        verify(!bar.shown)
        tryCompare(bar, "visible", false, 3000)
    }

    function test_ctrlReturnMovesToTrashAndReports() {
        home.files(".cache", 3, 3000, 1000)
        const root = makeRoot()
        verify(home.scanAndWait())
        // Shortcuts need the window to have the focus.
        const window = testCase.Window.window
        window.requestActivate()
        tryVerify(() => window.active)
        // Without a selection the shortcut does nothing.
        home.scanStore.selectAllEverywhere(false)
        keyClick(Qt.Key_Return, Qt.ControlModifier)
        wait(200)
        verify(!home.scanStore.showCompletion)
        verify(home.exists(".cache/item-0000"))

        home.scanStore.selectAll(0, true)
        home.scanStore.toggle(0, home.scanStore.itemsModel(0).data(home.scanStore.itemsModel(0).index(2, 0), Qt.UserRole + 1))
        keyClick(Qt.Key_Return, Qt.ControlModifier)
        // A second trigger while the first waits is ignored.
        keyClick(Qt.Key_Return, Qt.ControlModifier)
        tryCompare(home.scanStore, "showCompletion", true, 3000)
        verify(!home.exists(".cache/item-0000"))
        verify(!home.exists(".cache/item-0001"))
        verify(home.exists(".cache/item-0002"))

        const loader = findChild(root, "completionLoader")
        tryVerify(() => loader.item !== null)
        const overlay = loader.item
        compare(findChild(overlay, "completionSummary").text, "Freed " + Format.byteCount(5000) + " • 2 items")
        verify(!findChild(overlay, "completionSkipped").visible)
        verify(!findChild(overlay, "supportPrompt").visible)
        verify(!findChild(root, "actionBar").shown || home.scanStore.selectedCount === 0)

        // While the overlay is shown, Ctrl+Return belongs to "Done".
        keyClick(Qt.Key_Return, Qt.ControlModifier)
        compare(home.scanStore.showCompletion, false)
        tryCompare(loader, "active", false, 3000)
        verify(home.exists(".cache/item-0002"))
    }

    function test_summaryTexts_data() {
        return [
            { tag: "one item", result: { deletedCount: 1, freedBytes: 4096, errors: [] },
              summary: "Freed " + Format.byteCount(4096) + " • 1 items", skipped: "", support: false },
            { tag: "empty selection", result: { deletedCount: 0, freedBytes: 0, errors: [] },
              summary: "Freed " + Format.byteCount(0) + " • 0 items", skipped: "", support: false },
            { tag: "just below 5 GiB", result: { deletedCount: 3, freedBytes: 5368709119, errors: [] },
              summary: "Freed " + Format.byteCount(5368709119) + " • 3 items", skipped: "", support: false },
            { tag: "exactly 5 GiB", result: { deletedCount: 3, freedBytes: 5368709120, errors: [] },
              summary: "Freed " + Format.byteCount(5368709120) + " • 3 items", skipped: "", support: true },
            { tag: "ten errors", result: { deletedCount: 0, freedBytes: 0,
                                           errors: Array.from({ length: 10 }, (_, i) => "error line " + i) },
              summary: "Freed " + Format.byteCount(0) + " • 0 items", skipped: "10 item(s) skipped", support: false },
        ]
    }

    function test_summaryTexts(data) {
        const overlay = createTemporaryObject(overlayComponent, testCase,
                                              { scanStore: home.scanStore, result: data.result })
        compare(findChild(overlay, "completionSummary").text, data.summary)
        const skipped = findChild(overlay, "completionSkipped")
        compare(skipped.visible, data.skipped !== "")
        if (data.skipped !== "") {
            compare(skipped.text, data.skipped)
            const lines = skipped.tooltip.split("\n")
            compare(lines.length, 8)
            compare(lines[0], "error line 0")
            compare(lines[7], "error line 7")
        }
        compare(findChild(overlay, "supportPrompt").visible, data.support)
        if (data.support)
            compare(findChild(overlay, "supportFreed").text, "Dustoria freed <b>" + Format.byteCount(data.result.freedBytes) + "</b>.")
    }

    function test_dismissals_data() {
        return [
            { tag: "dimmed area", target: "completionDim", x: 10, y: 10, dismissed: true, opens: false },
            { tag: "inside the card", target: "completionCard", x: 20, y: 20, dismissed: false, opens: false },
            { tag: "Done", target: "doneButton", dismissed: true, opens: false },
            { tag: "support button", target: "supportButton", dismissed: true, opens: true },
        ]
    }

    function test_dismissals(data) {
        home.scanStore.showCompletion = true
        home.clearDesktop()
        const overlay = createTemporaryObject(overlayComponent, testCase, {
            scanStore: home.scanStore,
            result: { deletedCount: 9, freedBytes: 6e9, errors: [] } })
        const target = findChild(overlay, data.target)
        verify(target.visible)
        if (data.x !== undefined)
            mouseClick(target, data.x, data.y)
        else
            mouseClick(target)
        compare(home.scanStore.showCompletion, !data.dismissed)
        compare(home.openedUrls, data.opens ? [SupportLink.url] : [])
    }
}
