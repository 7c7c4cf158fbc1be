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
        CompletionOverlay { width: 800; height: 700; journalStore: home.journalStore; journalId: "" }
    }

    function init() {
        home.reset()
    }

    function makeRoot() {
        return createTemporaryObject(rootComponent, testCase,
                                     home.windowProperties())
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
        home.navigation.selection = "User Caches"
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
        verify(!home.navigation.showCompletion)
        verify(home.exists(".cache/item-0000"))

        home.scanStore.selectAll(0, true)
        home.scanStore.toggle(0, home.scanStore.categories.entry(0).items.data(home.scanStore.categories.entry(0).items.index(2, 0), Qt.UserRole + 1))
        keyClick(Qt.Key_Return, Qt.ControlModifier)
        // A second trigger while the first waits is ignored.
        keyClick(Qt.Key_Return, Qt.ControlModifier)
        tryCompare(home.navigation, "showCompletion", true, 3000)
        verify(!home.exists(".cache/item-0000"))
        verify(!home.exists(".cache/item-0001"))
        verify(home.exists(".cache/item-0002"))

        const loader = findChild(root, "completionLoader")
        tryVerify(() => loader.item !== null)
        const overlay = loader.item
        compare(findChild(overlay, "completionSummary").text, "Moved " + Format.byteCount(5000) + " to the Trash • 2 items")
        verify(!findChild(overlay, "completionSkipped").visible)
        verify(!findChild(overlay, "supportPrompt").visible)
        verify(!findChild(root, "actionBar").shown || home.scanStore.selectedCount === 0)

        // While the overlay is shown, Ctrl+Return belongs to "Done".
        keyClick(Qt.Key_Return, Qt.ControlModifier)
        compare(home.navigation.showCompletion, false)
        tryCompare(loader, "active", false, 3000)
        verify(home.exists(".cache/item-0002"))
    }

    // "Put back" on the overlay returns what this cleanup moved, off the interface thread, and
    // then says what it did; a place taken meanwhile keeps its item in the Trash.
    function test_putBackFromTheOverlay() {
        home.files(".cache", 3, 3000, 1000)
        const root = makeRoot()
        verify(home.scanAndWait())
        home.scanStore.cleanSelected()
        tryCompare(home.navigation, "showCompletion", true, 5000)
        verify(!home.exists(".cache/item-0000"))
        const loader = findChild(root, "completionLoader")
        tryVerify(() => loader.item !== null)
        const overlay = loader.item
        const button = findChild(overlay, "completionPutBack")
        verify(button.visible)
        compare(button.Accessible.name, "Put back")
        home.file(".cache/item-0001", 7)

        // As a person would: once the card has come in. A click while it still grows from
        // nothing was sometimes lost (about one whole run of this file in six, under load).
        tryVerify(() => overlay.opacity === 1 && overlay.cardScale === 1, 3000)
        mouseClick(button)
        const summary = findChild(overlay, "completionPutBackSummary")
        tryVerify(() => summary.visible, 5000)
        verify(!button.visible)
        compare(summary.text.split("\n")[0],
                "Put back 2 items (" + Format.byteCount(4000) + ") • 1 left in the Trash")
        verify(summary.text.indexOf("~/.cache/item-0001: its place is taken") > 0)
        verify(home.exists(".cache/item-0000"))
        verify(home.exists(".cache/item-0002"))
        // The history knows: nothing of that cleanup but the one item is left to put back.
        tryCompare(home.journalStore, "busy", false)
        compare(home.journalStore.putBackId, home.scanStore.lastJournalId)
        verify(!findChild(overlay, "completionEmptyTrash").visible)
    }

    // "Delete for good…" on the overlay asks the Trash category's question first; only a
    // confirmation deletes, and only what this cleanup moved.
    function test_emptyFromTheOverlay_data() {
        return [
            { tag: "Cancel", answer: "cancel", runs: false },
            { tag: "Escape", answer: "escape", runs: false },
            { tag: "Return goes to Cancel", answer: "return", runs: false },
            { tag: "confirmed", answer: "confirm", runs: true },
        ]
    }
    function test_emptyFromTheOverlay(data) {
        home.files(".cache", 2, 3000, 1000)
        // Someone else's item in the Trash stays whatever the answer.
        home.file(".local/share/Trash/files/theirs.bin", 400)
        home.file(".local/share/Trash/info/theirs.bin.trashinfo", 40)
        const root = makeRoot()
        verify(home.scanAndWait())
        home.scanStore.selectAllEverywhere(false)
        home.scanStore.selectAll(0, true)
        home.scanStore.cleanSelected()
        tryCompare(home.navigation, "showCompletion", true, 5000)
        const window = testCase.Window.window
        window.requestActivate()
        tryVerify(() => window.active)
        const loader = findChild(root, "completionLoader")
        tryVerify(() => loader.item !== null)
        const overlay = loader.item
        const button = findChild(overlay, "completionEmptyTrash")
        tryVerify(() => button.visible, 5000)
        compare(button.text, "Delete for good…")
        verify(home.exists(".local/share/Trash/files/item-0000"))

        mouseClick(button)
        const dialog = findChild(overlay, "emptyTrashConfirmDialog")
        tryCompare(dialog, "opened", true)
        compare(dialog.header.text,
                "2 items in the Trash (" + Format.byteCount(5000) + ") will be deleted for good.")
        compare(dialog.contentItem.children[0].text, "This cannot be undone.")
        verify(findChild(dialog.footer, "emptyTrashCancel").activeFocus, "Cancel is the default")
        if (data.answer === "cancel")
            mouseClick(findChild(dialog.footer, "emptyTrashCancel"))
        else if (data.answer === "escape")
            keyClick(Qt.Key_Escape)
        else if (data.answer === "return")
            keyClick(Qt.Key_Return)
        else
            mouseClick(findChild(dialog.footer, "emptyTrashConfirm"))
        tryCompare(dialog, "visible", false)

        if (!data.runs) {
            wait(300)
            compare(home.journalStore.emptiedId, "")
            verify(home.exists(".local/share/Trash/files/item-0000"))
            verify(home.exists(".local/share/Trash/files/item-0001"))
            verify(button.visible)
            // The overlay is still up: Escape only closed the question.
            verify(home.navigation.showCompletion)
        } else {
            const summary = findChild(overlay, "completionEmptiedSummary")
            tryVerify(() => summary.visible, 5000)
            compare(summary.text, "Deleted 2 items (" + Format.byteCount(5000) + ") for good")
            verify(!home.exists(".local/share/Trash/files/item-0000"))
            verify(!home.exists(".local/share/Trash/files/item-0001"))
            verify(!home.exists(".local/share/Trash/info/item-0000.trashinfo"))
            verify(!button.visible)
            verify(!findChild(overlay, "completionPutBack").visible)
        }
        verify(home.exists(".local/share/Trash/files/theirs.bin"))
        verify(home.exists(".local/share/Trash/info/theirs.bin.trashinfo"))
    }

    // The overlay shows the store's words; what it decides itself is the skipped line and
    // whether the support prompt shows.
    function test_summaryTexts_data() {
        const moved = (bytes, n) => "Moved " + Format.byteCount(bytes) + " to the Trash • " + n + " items"
        return [
            { tag: "empty selection", result: { deletedCount: 0, freedBytes: 0, errors: [], summary: moved(0, 0) },
              skipped: "", support: false },
            { tag: "just below 5 GiB", result: { deletedCount: 3, freedBytes: 5368709119, errors: [],
                                                 summary: moved(5368709119, 3) },
              skipped: "", support: false },
            { tag: "exactly 5 GiB", result: { deletedCount: 3, freedBytes: 5368709120, errors: [],
                                              summary: moved(5368709120, 3),
                                              supportText: "Dustoria cleaned up **" + Format.byteCount(5368709120) + "**." },
              skipped: "", support: true },
            { tag: "ten errors", result: { deletedCount: 0, freedBytes: 0, summary: moved(0, 0),
                                           errors: Array.from({ length: 10 }, (_, i) => "error line " + i) },
              skipped: "10 item(s) skipped", support: false },
        ]
    }

    function test_summaryTexts(data) {
        const overlay = createTemporaryObject(overlayComponent, testCase,
                                              { navigation: home.navigation, result: data.result })
        compare(findChild(overlay, "completionSummary").text, data.result.summary)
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
            compare(findChild(overlay, "supportFreed").text, data.result.supportText)
    }

    // Items of the Trash are deleted for good: the window asks first, with Cancel the default
    // (Return and Escape cancel too), and the report tells moved from deleted.
    function test_trashAsksFirst_data() {
        return [
            { tag: "Cancel", answer: "cancel", runs: false },
            { tag: "Escape", answer: "escape", runs: false },
            { tag: "Return goes to Cancel", answer: "return", runs: false },
            { tag: "Ctrl+Return while asking", answer: "shortcut", runs: false },
            { tag: "confirmed", answer: "confirm", runs: true },
        ]
    }
    function test_trashAsksFirst(data) {
        home.file(".cache/app/blob", 3000)
        home.file(".local/share/Trash/files/old.bin", 400)
        home.file(".local/share/Trash/info/old.bin.trashinfo", 40)
        const root = makeRoot()
        verify(home.scanAndWait())
        const window = testCase.Window.window
        window.requestActivate()
        tryVerify(() => window.active)
        const bar = findChild(root, "actionBar")
        const button = findChild(bar, "moveToTrashButton")
        compare(button.text, "Move and delete")
        // As a person would: once the bar has come in. It fades in from nothing when the scan
        // selects something, and a click before its first frame found no button (seen under load).
        const panel = findChild(bar, "actionBarPanel")
        tryVerify(() => panel.opacity === 1 && panel.y === 0, 3000)
        mouseClick(button)
        const dialog = findChild(bar, "eraseConfirmDialog")
        tryCompare(dialog, "opened", true)
        compare(dialog.header.objectName, "eraseWarning")
        compare(dialog.header.text,
                "1 item in the Trash (" + Format.byteCount(400) + ") will be deleted for good.")
        const cancel = findChild(dialog.footer, "eraseCancel")
        verify(cancel.activeFocus, "Cancel is the default")

        if (data.answer === "cancel")
            mouseClick(cancel)
        else if (data.answer === "escape")
            keyClick(Qt.Key_Escape)
        else if (data.answer === "return")
            keyClick(Qt.Key_Return)
        else if (data.answer === "shortcut")
            keyClick(Qt.Key_Return, Qt.ControlModifier)
        else
            mouseClick(findChild(dialog.footer, "eraseConfirm"))
        tryCompare(dialog, "visible", false)

        if (!data.runs) {
            wait(300)
            verify(!home.navigation.showCompletion)
            verify(home.exists(".cache/app/blob"))
            verify(home.exists(".local/share/Trash/files/old.bin"))
            return
        }
        tryCompare(home.navigation, "showCompletion", true, 3000)
        verify(!home.exists(".local/share/Trash/files/old.bin"))
        verify(!home.exists(".cache/app"))
        const loader = findChild(root, "completionLoader")
        tryVerify(() => loader.item !== null)
        compare(findChild(loader.item, "completionSummary").text,
                "Moved " + Format.byteCount(3000) + " to the Trash • 1 item\n" +
                "Deleted " + Format.byteCount(400) + " for good • 1 item")
    }

    // Every line of the report stays inside the card, however long (the free-space lines, the
    // support prompt), and the card's content is centred on it.
    function test_reportFitsItsCard() {
        home.navigation.showCompletion = true
        const overlay = createTemporaryObject(overlayComponent, testCase, {
            navigation: home.navigation,
            result: { deletedCount: 9, freedBytes: 6e9, movedCount: 9, movedBytes: 6e9, errors: [],
                      freeSpace: "Free space on the home: 51.4 GB \u2192 51.4 GB\nWhat moved to "
                                 + "the Trash still takes its space until the Trash is emptied." } })
        const card = findChild(overlay, "completionCard")
        verify(findChild(overlay, "completionFreeSpace").visible)
        verify(findChild(overlay, "supportButton").visible)
        verify(waitForItemPolished(card))
        const outside = []
        const walk = item => {
            if (!item.visible || item.width <= 0)
                return
            const r = item.mapToItem(card, 0, 0, item.width, item.height)
            if (r.x < -0.5 || r.x + r.width > card.width + 0.5)
                outside.push((item.objectName || String(item)) + " at " + r.x + ".." + (r.x + r.width))
            for (let i = 0; i < item.children.length; ++i)
                walk(item.children[i])
        }
        walk(findChild(overlay, "completionSummary").parent.parent)
        compare(outside, [])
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
        home.navigation.showCompletion = true
        home.clearDesktop()
        const overlay = createTemporaryObject(overlayComponent, testCase, {
            navigation: home.navigation,
            result: { deletedCount: 9, freedBytes: 6e9, errors: [] } })
        const target = findChild(overlay, data.target)
        verify(target.visible)
        if (data.x !== undefined)
            mouseClick(target, data.x, data.y)
        else
            mouseClick(target)
        compare(home.navigation.showCompletion, !data.dismissed)
        compare(home.openedUrls, data.opens ? [SupportLink.url] : [])
    }

    // The overlay is modal over the whole window: it dims all of it, "Done" has the focus,
    // Tab stays among its own buttons, the sidebar behind does not answer, and Esc or Return
    // closes it.
    function test_overlayIsModal_data() {
        return [
            { tag: "Esc", key: Qt.Key_Escape },
            { tag: "Return", key: Qt.Key_Return },
        ]
    }
    function test_overlayIsModal(data) {
        home.files(".cache", 2, 3000, 1000)
        const root = makeRoot()
        verify(home.scanAndWait())
        const window = testCase.Window.window
        window.requestActivate()
        tryVerify(() => window.active)
        home.scanStore.cleanSelected()
        const loader = findChild(root, "completionLoader")
        tryVerify(() => loader.item !== null, 5000)
        const overlay = loader.item
        const dim = findChild(overlay, "completionDim")
        compare(dim.mapToItem(root, 0, 0).x, 0)
        compare(dim.width, root.width)
        const done = findChild(overlay, "doneButton")
        tryVerify(() => done.activeFocus, 3000)
        for (let i = 0; i < 6; ++i) {
            keyClick(Qt.Key_Tab)
            verify(window.activeFocusItem !== null)
            let inside = false
            for (let item = window.activeFocusItem; item; item = item.parent)
                inside = inside || item === overlay
            verify(inside, "Tab left the overlay for " + window.activeFocusItem)
        }
        const selection = home.navigation.selection
        verify(!findChild(root, "sidebar").enabled)
        compare(home.navigation.selection, selection)
        keyClick(data.key)
        compare(home.navigation.showCompletion, false)
        tryCompare(loader, "active", false, 3000)
        verify(findChild(root, "sidebar").enabled)
    }

    // "Show in Files" with no file manager to answer says so on screen, and only then.
    function test_revealFailureIsShown_data() {
        return [
            { tag: "a file manager answers", works: true },
            { tag: "none answers", works: false },
        ]
    }
    function test_revealFailureIsShown(data) {
        home.file(".cache/v3/blob", 900)
        const root = makeRoot()
        verify(home.scanAndWait())
        home.revealWorks = data.works
        home.navigation.selection = "User Caches"
        const row = tryFind(root, "itemRow_0")
        findChild(row, "revealButton").clicked()
        compare(home.revealedPaths.length, 1)
        const notice = findChild(root, "desktopNotice")
        compare(notice.visible, !data.works)
        if (!data.works)
            compare(notice.message, "No file manager could show \u201cv3\u201d.")
    }

    function tryFind(parent, name) {
        let found = null
        tryVerify(() => (found = findChild(parent, name)) !== null, 5000)
        waitForRendering(parent)
        return found
    }
}
