import QtQuick
import QtTest
import Dustoria
import Dustoria.Test

// The History screen: a row per recorded cleanup under a chart of them, "Put back" through the
// journal store, and what it says with nothing recorded.
TestCase {
    id: testCase
    name: "History"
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

    function openHistory() {
        const root = createTemporaryObject(rootComponent, testCase,
                                           home.windowProperties())
        home.navigation.selection = "history"
        compare(root.currentScreenName, "HistoryView")
        return root.currentScreen
    }

    // Cleanups recorded by another process (the terminal) are read when the screen opens: one
    // row each, newest first, and a bar each, oldest at the left, as tall as its bytes.
    function test_rowsAndChartFromTheJournals() {
        home.recordCleanup(1000, 0, 40e9, 3)
        home.recordCleanup(3000, 1000, -1, 2)
        const newest = home.recordCleanup(2000, 0, 41e9, 1)
        const screen = openHistory()
        tryCompare(home.historyModel, "count", 3)
        verify(!findChild(screen, "historyEmpty").visible)
        tryVerify(() => findChild(screen, "historyRow2") !== null)
        compare(findChild(screen, "historyRow0").cleanupId, newest)
        verify(findChild(findChild(screen, "historyRow0"), "historyLines").text.indexOf(Format.byteCount(2000)) >= 0)

        const chart = findChild(screen, "historyChart")
        waitForRendering(chart)
        const heights = [0, 1, 2].map(i => {
            const bar = findChild(chart, "chartBar" + i)
            return { moved: findChild(bar, "movedBar").height, erased: findChild(bar, "erasedBar").height,
                     full: bar.height }
        })
        verify(heights[0].full > 50)
        // The tallest stack (3000 + 1000) fills the plot; the others are in proportion.
        fuzzyCompare(heights[1].moved + heights[1].erased, heights[1].full, 0.5)
        fuzzyCompare(heights[1].erased * 3, heights[1].moved, 1)
        fuzzyCompare(heights[0].moved * 4, heights[1].full, 1)
        fuzzyCompare(heights[2].moved * 2, heights[1].full, 1)
        compare(heights[0].erased, 0)
        // Free space is drawn where it was measured: the middle cleanup has no dot.
        compare([0, 1, 2].map(i => findChild(chart, "freeDot" + i).visible), [true, false, true])
        compare(chart.Accessible.description, home.historyModel.chartSummary)
        verify(chart.Accessible.description.indexOf("3 cleanups since") === 0)
    }

    // "Put back" asks the store for that cleanup, is disabled while the store is busy and shows
    // the put back's words under its row afterwards.
    function test_putBackCallsThrough() {
        home.recordCleanup(500, 0, -1, 2)
        const id = home.recordCleanup(1500, 0, -1, 1)
        const screen = openHistory()
        tryCompare(home.historyModel, "count", 2)
        tryVerify(() => findChild(screen, "historyRow1") !== null)
        const row = findChild(screen, "historyRow0")
        compare(row.cleanupId, id)
        const button = findChild(row, "historyPutBack")
        verify(button.visible)
        verify(button.enabled)
        mouseClick(button)
        compare(home.journalStore.busy, true)
        verify(!button.enabled)
        verify(!findChild(findChild(screen, "historyRow1"), "historyPutBack").enabled)
        tryCompare(home.journalStore, "busy", false)
        compare(home.journalStore.putBackId, id)
        const summary = findChild(row, "historyPutBackSummary")
        tryVerify(() => summary.visible)
        verify(summary.text.indexOf(home.journalStore.putBackSummary) === 0)
        verify(!findChild(findChild(screen, "historyRow1"), "historyPutBackSummary").visible)
    }

    // Up and Down move along the rows; a press opens a row to show its categories.
    function test_arrowsWalkTheRows() {
        home.recordCleanup(100, 0, -1, 3)
        home.recordCleanup(200, 0, -1, 2)
        const screen = openHistory()
        tryCompare(home.historyModel, "count", 2)
        tryVerify(() => findChild(screen, "historyRow1") !== null)
        const window = testCase.Window.window
        window.requestActivate()
        tryVerify(() => window.active)
        const first = findChild(findChild(screen, "historyRow0"), "historyRowButton")
        const second = findChild(findChild(screen, "historyRow1"), "historyRowButton")
        first.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Down)
        compare(window.activeFocusItem, second)
        keyClick(Qt.Key_Down)
        compare(window.activeFocusItem, second, "Down on the last row stays")
        keyClick(Qt.Key_Up)
        compare(window.activeFocusItem, first)
        const categories = findChild(findChild(screen, "historyRow0"), "historyCategories")
        verify(!categories.visible)
        keyClick(Qt.Key_Space)
        verify(categories.visible)
        compare(categories.text, Catalogue.title(0))
    }

    // With nothing recorded the screen says so and draws no chart; a damaged journal is named.
    function test_emptyAndDamaged() {
        home.writeText(".local/state/Dustoria/journal/20260101-120000-abcde.json", "{ not a journal")
        const screen = openHistory()
        tryVerify(() => findChild(screen, "historyNote") !== null)
        verify(findChild(screen, "historyNote").text.indexOf("20260101-120000-abcde.json") >= 0)
        compare(home.historyModel.count, 0)
        verify(findChild(screen, "historyEmpty").visible)
        verify(!findChild(screen, "historyChartCard").visible)
        verify(!findChild(screen, "historyList").visible)
    }
}
