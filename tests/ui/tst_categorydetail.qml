import QtQuick
import QtTest
import Dustoria
import Dustoria.Test

// One category's items over a real scan: the 200-row limit, select all, rows, reveal.
TestCase {
    id: testCase
    name: "CategoryDetail"
    width: 1000
    height: 800
    visible: true
    when: windowShown

    TestHome { id: home }

    Component {
        id: detailComponent
        CategoryDetailView { width: 900; height: 800 }
    }

    function init() {
        home.reset()
    }

    function makeDetail(category) {
        return createTemporaryObject(detailComponent, testCase,
                                     { scanStore: home.scanStore, category: category })
    }

    function test_rowLimit_data() {
        return [
            { tag: "250 items", count: 250, rows: 200, footer: "…and 50 more not shown" },
            { tag: "exactly 200", count: 200, rows: 200, footer: "" },
            { tag: "one item", count: 1, rows: 1, footer: "" },
        ]
    }

    function test_rowLimit(data) {
        home.files(".cache", data.count, 100000, 10)
        verify(home.scanAndWait())
        const detail = makeDetail(0)
        compare(detail.count, data.rows)
        compare(findChild(detail, "detailCount").text, data.count === 1 ? "1 item" : data.count + " items")
        compare(findChild(detail, "detailSize").text, Format.byteCount(home.scanStore.categories.entry(0).size))
        const more = findChild(detail.footerItem, "moreNotShown")
        compare(more.visible, data.footer !== "")
        if (data.footer !== "")
            compare(more.text, data.footer)
        // Largest first; the last shown row has no divider after it.
        detail.positionViewAtEnd()
        wait(50)
        const last = findChild(detail, "itemRow_" + (data.rows - 1))
        verify(last)
        verify(!last.showDivider)
    }

    // Items of the Trash are deleted for good, not moved: their rows say so, other rows do not.
    function test_trashRowsSayDeletedForGood_data() {
        return [
            { tag: "Trash", file: ".local/share/Trash/files/old.bin", category: 5,
              note: "Will be deleted for good" },
            { tag: "User Caches", file: ".cache/app/blob", category: 0, note: "" },
        ]
    }
    function test_trashRowsSayDeletedForGood(data) {
        home.file(data.file, 4000)
        verify(home.scanAndWait())
        compare(Catalogue.title(5), "Trash")
        const detail = makeDetail(data.category)
        const row = findChild(detail, "itemRow_0")
        verify(row)
        const note = findChild(row, "itemNote")
        compare(note.visible, data.note !== "")
        compare(note.text, data.note)
        compare(row.Accessible.description.endsWith(data.note), true)
    }

    function test_selectAllActsOnEveryItem() {
        home.files(".cache", 250, 100000, 10)
        verify(home.scanAndWait())
        const detail = makeDetail(0)
        const label = findChild(detail.headerItem, "selectAllLabel")
        const box = findChild(detail.headerItem, "selectAllCheck")
        compare(label.text, "Deselect all")
        verify(box.checked)

        mouseClick(box)
        compare(home.scanStore.categories.entry(0).selectedCount, 0)
        compare(label.text, "Select all")
        verify(!box.checked)

        // Some but not all selected: "Select all", box off; clicking selects all 250.
        home.scanStore.toggle(0, findChild(detail, "itemRow_0").itemId)
        compare(home.scanStore.categories.entry(0).selectedCount, 1)
        compare(label.text, "Select all")
        verify(!box.checked)
        mouseClick(box)
        compare(home.scanStore.categories.entry(0).selectedCount, 250)
        compare(label.text, "Deselect all")
    }

    function test_rowClickTogglesRevealDoesNot() {
        home.file(".cache/first", 9000)
        home.file(".cache/%FFodd-name", 3000)          // not valid UTF-8
        verify(home.scanAndWait())
        const detail = makeDetail(0)
        const row = findChild(detail, "itemRow_1")
        compare(row.size, 3000)
        verify(row.selected)

        mouseClick(row, 200, row.height / 2)
        verify(!row.selected)
        compare(home.scanStore.categories.entry(0).selectedCount, 1)
        mouseClick(findChild(row, "itemCheck"))
        verify(row.selected)

        home.clearDesktop()
        // The desktop's own word for its file manager, as tooltip and accessible name.
        compare(findChild(row, "revealButton").Accessible.name, "Show in Files")
        mouseClick(findChild(row, "revealButton"))
        verify(row.selected)
        compare(home.revealedPaths.length, 1)
        // The raw bytes reach the desktop unchanged.
        verify(home.revealedPaths[0].endsWith("/.cache/%FFodd-name"), home.revealedPaths[0])
        // The row still shows something readable for the undecodable name.
        verify(findChild(row, "itemName").text.endsWith("odd-name"))
    }

    function test_longNameIsElidedInTheMiddle() {
        const name = "begin-" + "x".repeat(200) + "-end"
        home.file(".cache/" + name, 10)
        verify(home.scanAndWait())
        const detail = makeDetail(0)
        const text = findChild(findChild(detail, "itemRow_0"), "itemName")
        compare(text.elide, Text.ElideMiddle)
        verify(text.truncated)
        verify(text.width < detail.width)
    }

    function test_emptyPanel_data() {
        return [
            { tag: "before any scan", scan: false, title: "Run a scan to discover items", line: "Click Scan disk in the sidebar." },
            { tag: "nothing found", scan: true, title: "Nothing here to clean", line: "This category is already tidy." },
        ]
    }

    function test_emptyPanel(data) {
        home.file(".cache/something", 10)
        if (data.scan)
            verify(home.scanAndWait())
        const detail = makeDetail(4)
        const panel = findChild(detail.headerItem, "emptyPanel")
        verify(panel.visible)
        compare(detail.count, 0)
        compare(findChild(panel, "emptyTitle").text, data.title)
        compare(findChild(panel, "emptyLine").text, data.line)
        compare(findChild(detail, "detailCount").text, "0 items")
    }
}
