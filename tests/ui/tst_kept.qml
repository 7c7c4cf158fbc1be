import QtQuick
import QtTest
import Dustoria
import Dustoria.Test

// "Always keep" on an item, and the Kept screen that lists and removes kept paths.
TestCase {
    id: testCase
    name: "Kept"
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

    function makeRoot() {
        return createTemporaryObject(rootComponent, testCase,
                                     home.windowProperties())
    }

    // The row's menu keeps the item: it leaves the list and the totals at once, the Kept
    // screen lists it home-relative, and "Remove" takes it off again.
    function test_alwaysKeepThenRemove() {
        home.file(".cache/big/data", 5000)
        home.file(".cache/small/data", 700)
        verify(home.scanAndWait())
        const root = makeRoot()
        home.navigation.selection = "User Caches"
        const detail = root.currentScreen
        compare(detail.count, 2)
        detail.forceActiveFocus()
        detail.currentIndex = 0
        // A right click on the row opens its actions.
        const first = detail.itemAtIndex(0)
        mouseClick(first, first.width / 2, first.height / 2, Qt.RightButton)
        const menu = findChild(detail, "rowActions")
        tryVerify(() => menu.opened)
        compare(menu.itemAt(2).objectName, "rowActionKeep")
        compare(menu.itemAt(2).text, "Always keep")
        menu.itemAt(2).triggered()
        menu.close()
        compare(home.scanStore.categories.entry(0).count, 1)
        compare(home.scanStore.totalSize, 700)
        compare(home.keptStore.count, 1)
        verify(home.exists(".cache/big/data"))

        home.navigation.selection = "kept"
        compare(root.currentScreenName, "KeptView")
        const screen = root.currentScreen
        verify(!findChild(screen, "keptEmpty").visible)
        tryCompare(findChild(screen, "keptPath"), "text", "~/.cache/big")
        const remove = findChild(screen, "removeKept")
        verify(remove.Accessible.name.indexOf("~/.cache/big") > 0)
        mouseClick(remove)
        compare(home.keptStore.count, 0)
        tryVerify(() => findChild(screen, "keptEmpty").visible)

        // Offered again by the next scan.
        verify(home.scanAndWait())
        compare(home.scanStore.categories.entry(0).count, 2)
    }
}
