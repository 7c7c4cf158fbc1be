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

    // A Tab stop outside the list, as the window's other controls are.
    Item {
        objectName: "outsideStop"
        activeFocusOnTab: true
        width: 10
        height: 10
    }

    Component {
        id: detailComponent
        CategoryDetailView { width: 900; height: 800 }
    }

    function init() {
        home.reset()
    }

    function makeDetail(category) {
        return createTemporaryObject(detailComponent, testCase,
                                     { scanStore: home.scanStore, keptStore: home.keptStore,
                                       category: category })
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

    // The rows on screen: instantiated, shown, and inside the list's window.
    function rowsOnScreen(detail) {
        const rows = []
        const children = detail.contentItem.children
        for (let i = 0; i < children.length; ++i) {
            const child = children[i]
            if (!child.objectName.startsWith("itemRow_") || !child.visible)
                continue
            const top = child.mapToItem(detail, 0, 0).y
            if (top + child.height > 0 && top < detail.height)
                rows.push(child)
        }
        return rows
    }

    // The panel behind the rows frames them however many there are and wherever the list is
    // scrolled: it starts at the control row and ends with the last row (or the line saying
    // how many are not shown), every row with its size and its button lies inside it, and the
    // sizes line up in fresh and recycled rows alike.
    function test_panelFramesItsRows_data() {
        return [
            { tag: "2 items", count: 2 },
            { tag: "4 items", count: 4 },
            { tag: "13 items", count: 13 },
            { tag: "241 items", count: 241 },
        ]
    }
    function test_panelFramesItsRows(data) {
        home.files(".cache", data.count, 100000, 10)
        verify(home.scanAndWait())
        const detail = makeDetail(0)
        const panel = findChild(detail, "listPanel")
        const controls = findChild(detail, "listControls")
        const more = findChild(detail.footerItem, "moreNotShown")
        for (const where of ["top", "middle", "bottom", "top again"]) {
            if (where === "middle")
                detail.positionViewAtIndex(Math.floor(detail.count / 2), ListView.Center)
            else if (where === "bottom")
                detail.positionViewAtEnd()
            else
                detail.positionViewAtBeginning()
            waitForRendering(detail)
            const box = panel.mapToItem(detail, 0, 0, panel.width, panel.height)
            if (where.startsWith("top"))
                fuzzyCompare(box.y, controls.mapToItem(detail, 0, 0).y, 0.5)
            const rows = rowsOnScreen(detail)
            verify(rows.length > 0, where)
            let sizeRight = -1
            for (const row of rows) {
                const r = row.mapToItem(detail, 0, 0, row.width, row.height)
                const tag = where + ", " + row.objectName
                verify(r.x >= box.x - 0.5 && r.x + r.width <= box.x + box.width + 0.5, tag)
                verify(r.y >= box.y - 0.5 && r.y + r.height <= box.y + box.height + 0.5, tag)
                for (const name of ["itemSize", "revealButton"]) {
                    const part = findChild(row, name)
                    const p = part.mapToItem(detail, 0, 0, part.width, part.height)
                    verify(p.x >= box.x && p.x + p.width <= box.x + box.width, tag + " " + name)
                }
                const size = findChild(row, "itemSize")
                const right = size.mapToItem(detail, size.width, 0).x
                if (sizeRight < 0)
                    sizeRight = right
                fuzzyCompare(right, sizeRight, 0.5)
            }
            if (where === "bottom") {
                const last = findChild(detail, "itemRow_" + (detail.count - 1))
                const bottom = more.visible ? more.mapToItem(detail, 0, more.height).y
                                            : last.mapToItem(detail, 0, last.height).y
                fuzzyCompare(box.y + box.height, bottom, 0.5)
            }
        }
    }

    // In the categories of personal files every row can be reached: "Show All" lifts the limit
    // (and a new category starts limited again); elsewhere the limit stays.
    function test_personalFilesCanAllBeShown_data() {
        return [
            { tag: "old downloads", folder: "Downloads", category: "Old Downloads", offered: true },
            { tag: "trash", folder: ".local/share/Trash/files", category: "Trash", offered: true },
            { tag: "user caches", folder: ".cache", category: "User Caches", offered: false },
        ]
    }
    function test_personalFilesCanAllBeShown(data) {
        if (data.category === "Old Downloads") {
            for (let i = 0; i < 230; ++i)
                home.file(data.folder + "/old-" + i, 1000 + i, 90)
        } else {
            home.files(data.folder, 230, 100000, 10)
        }
        verify(home.scanAndWait())
        const detail = makeDetail(Catalogue.indexOf(data.category))
        verify(detail.itemCount >= 230, detail.itemCount)
        compare(detail.count, 200)
        const button = findChild(detail.footerItem, "showAllButton")
        compare(button.visible, data.offered)
        if (!data.offered)
            return
        detail.positionViewAtEnd()
        waitForRendering(detail)
        mouseClick(button)
        compare(detail.count, detail.itemCount)
        compare(findChild(detail.footerItem, "moreNotShown").visible, false)
        detail.positionViewAtEnd()
        waitForRendering(detail)
        verify(findChild(detail, "itemRow_" + (detail.itemCount - 1)))
        detail.category = Catalogue.indexOf("User Caches")
        compare(detail.showingAll, false)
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

    // A name like "v3" means little alone: each row says which folder it lies in, from the home;
    // an entry of the Trash says where it was deleted from, and when.
    function test_rowsSayWhereTheyLie_data() {
        return [
            { tag: "a cache", file: ".cache/v3/blob", name: "v3", category: "User Caches",
              location: "~/.cache" },
            { tag: "a trashed file", file: ".local/share/Trash/files/report.2.pdf",
              name: "report.2.pdf", category: "Trash",
              location: "From ~/Documents/report.pdf, deleted " },
        ]
    }
    function test_rowsSayWhereTheyLie(data) {
        home.file(data.file, 900)
        home.writeText(".local/share/Trash/info/report.2.pdf.trashinfo",
                       "[Trash Info]\nPath=" + home.path + "/Documents/report.pdf\n"
                       + "DeletionDate=2026-12-03T15:00:00\n")
        verify(home.scanAndWait())
        const row = findChild(makeDetail(Catalogue.indexOf(data.category)), "itemRow_0")
        verify(row)
        compare(findChild(row, "itemName").text, data.name)
        const location = findChild(row, "itemLocation").text
        verify(location.startsWith(data.location), location)
        if (data.category === "Trash")
            verify(location.indexOf("2026") > 0, location)
        verify(row.Accessible.description.indexOf(data.location) >= 0, row.Accessible.description)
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

    // The list is one Tab stop: Tab reaches it once from the select-all box and leaves it at
    // once; Down, End and Home move the current row (which the view keeps on screen, with its
    // ring), Space toggles it, and the Menu key opens its actions.
    function test_keyboardWalksTheList() {
        home.files(".cache", 60, 100000, 10)
        verify(home.scanAndWait())
        const detail = makeDetail(0)
        const window = testCase.Window.window
        window.requestActivate()
        tryVerify(() => window.active)
        // Tab walks the list once (its current row takes the focus), then the controls beside
        // it, never another row or a row's button: with 60 rows, the way around is a few presses.
        detail.forceActiveFocus(Qt.TabFocusReason)
        const start = window.activeFocusItem
        compare(start.objectName, "itemRow_0")
        let presses = 0
        do {
            keyClick(Qt.Key_Tab)
            ++presses
            const name = window.activeFocusItem ? window.activeFocusItem.objectName : ""
            verify(name !== "itemCheck" && name !== "revealButton", "Tab stopped on " + name)
            verify(!name.startsWith("itemRow_") || window.activeFocusItem === start,
                   "Tab stopped on another row: " + name)
        } while (window.activeFocusItem !== start && presses < 20)
        verify(presses < 5, "the way around the list took " + presses + " Tab presses")
        detail.forceActiveFocus(Qt.TabFocusReason)

        compare(detail.currentIndex, 0)
        for (let i = 0; i < 30; ++i)
            keyClick(Qt.Key_Down)
        compare(detail.currentIndex, 30)
        waitForRendering(detail)
        const current = detail.currentItem
        const top = current.mapToItem(detail, 0, 0).y
        // Above the action bar that floats over the list's bottom, too.
        verify(top >= 0 && top + current.height <= detail.height - detail.underActionBar,
               "the current row is off screen or under the action bar: " + top)
        verify(current.keyboardCurrent)

        verify(current.selected)
        keyClick(Qt.Key_Space)
        verify(!current.selected)
        compare(home.scanStore.categories.entry(0).selectedCount, 59)

        keyClick(Qt.Key_End)
        compare(detail.currentIndex, detail.count - 1)
        keyClick(Qt.Key_Home)
        compare(detail.currentIndex, 0)

        home.clearDesktop()
        keyClick(Qt.Key_Menu)
        const menu = findChild(detail, "rowActions")
        tryVerify(() => menu.opened)
        menu.itemAt(1).triggered()
        compare(home.revealedPaths.length, 1)
        verify(home.revealedPaths[0].endsWith("/.cache/item-0000"), home.revealedPaths[0])
        menu.close()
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
