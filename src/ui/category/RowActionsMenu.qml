import QtQuick
import QtQuick.Controls
import Dustoria

// The actions of one row of a category's list (CategoryDetailView): select or deselect it,
// show it in Files, keep it for ever.
Menu {
    id: menu
    required property KeptStore keptStore
    required property int category
    // The row (ItemRowView) the menu acts on.
    property Item row: null

    objectName: "rowActions"
    MenuItem {
        objectName: "rowActionToggle"
        text: menu.row && menu.row.selected ? "Deselect" : "Select"
        onTriggered: menu.row.flip()
    }
    MenuItem {
        objectName: "rowActionReveal"
        text: "Show in Files"
        onTriggered: menu.row.reveal()
    }
    // Never offered again: it leaves the list at once, and the keep list has it.
    MenuItem {
        objectName: "rowActionKeep"
        text: "Always keep"
        onTriggered: menu.keptStore.keepItem(menu.category, menu.row.itemId)
    }
}
