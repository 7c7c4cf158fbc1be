import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dustoria

// The items one scan found in a category, largest first, at most 200 rows shown; every item
// (shown or not) counts in the totals, in select all and in cleanup.
ListView {
    id: detail
    required property ScanStore scanStore
    required property KeptStore keptStore
    required property int category

    // At most 200 rows, except in the two categories of personal files once asked for all:
    // nothing there is cleaned without having been seen.
    readonly property bool personal: category === Catalogue.indexOf("Trash")
                                     || category === Catalogue.indexOf("Old Downloads")
    property bool showingAll: false
    onCategoryChanged: showingAll = false
    readonly property int displayLimit: showingAll ? Math.max(200, itemCount) : 200
    readonly property color accent: Catalogue.accent(category)
    readonly property CategoryEntry entry: scanStore.categories.entry(category)
    readonly property int itemCount: entry ? entry.count : 0
    readonly property bool allSelected: itemCount > 0 && entry.selectedCount === itemCount
    readonly property double categorySize: entry ? entry.size : 0
    // The first row is the largest; the list model announces every new list through `count`.
    readonly property double maxSize: shown.count > 0 ? Math.max(1, shown.firstSize()) : 1
    readonly property int hiddenCount: Math.max(0, itemCount - displayLimit)

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    // One Tab stop for the whole list, its current row (see ItemRowView): Up/Down move (the view
    // follows), Space toggles, Home/End jump, the Menu key or Shift+F10 opens the row's actions.
    keyNavigationEnabled: true
    highlightFollowsCurrentItem: false
    currentIndex: 0
    Accessible.role: Accessible.List
    Accessible.name: Catalogue.title(category) + " items"
    Keys.onSpacePressed: if (currentItem) currentItem.flip()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Home && count > 0) {
            currentIndex = 0
            positionViewAtBeginning()
        } else if (event.key === Qt.Key_End && count > 0) {
            currentIndex = count - 1
            positionViewAtEnd()
        } else if (event.key === Qt.Key_Menu
                   || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
            openActions()
        } else {
            return
        }
        event.accepted = true
    }
    onCurrentIndexChanged: if (activeFocus) showCurrent()

    // The window's action bar floats over this much of the list's bottom: the last rows scroll
    // up from under it, and the current row is kept above it.
    readonly property int underActionBar: 120
    function showCurrent() {
        positionViewAtIndex(currentIndex, ListView.Contain)
        if (!currentItem)
            return
        const hidden = currentItem.y + currentItem.height - (contentY + height - underActionBar)
        if (hidden > 0)
            contentY = Math.min(contentY + hidden, originY + Math.max(0, contentHeight - height))
    }

    // The current row's actions, for the keyboard. The menu (RowActionsMenu) is loaded and made
    // the first time it opens, not with the screen.
    property Menu actions: null
    function openActions() {
        if (!currentItem)
            return
        if (!actions) {
            const component = Qt.createComponent(Qt.resolvedUrl("RowActionsMenu.qml"))
            if (component.status !== Component.Ready) {
                console.warn(component.errorString())
                return
            }
            actions = component.createObject(detail, { keptStore: detail.keptStore,
                                                        category: Qt.binding(() => detail.category) })
        }
        actions.row = currentItem
        actions.popup(currentItem, currentItem.width / 3, currentItem.height / 2)
    }
    ScrollBar.vertical: ScrollBar {}
    // Only the rows in sight are made: rows made ahead for scrolling were made with the
    // screen, a third of the time it takes to open, and a page down took as long with them.
    cacheBuffer: 0
    reuseItems: true

    model: FirstRowsModel {
        id: shown
        sourceModel: detail.entry ? detail.entry.items : null
        limit: detail.displayLimit
        function firstSize() {
            return sourceModel ? sourceModel.data(sourceModel.index(0, 0), Qt.UserRole + 4) : 1
        }
    }

    // The column the header, the panel and the rows share: at most Theme.contentMaxWidth, centred.
    readonly property real contentWidth: Theme.contentWidth(width)
    readonly property real contentX: (width - contentWidth) / 2

    // Every row has this height, so the panel behind them is known without laying them out.
    readonly property int rowHeight: 52

    // The panel behind the rows: from the control row at the bottom of the header down to the
    // last row (and the line under it saying how many are not shown). Measured from the rows
    // themselves, not from the list's content height, which a list of recycled rows estimates.
    CardFrame {
        objectName: "listPanel"
        // In the list's content, so that it scrolls with the rows it frames.
        parent: detail.contentItem
        z: -1
        padding: 0
        visible: detail.itemCount > 0
        x: detail.contentX
        width: detail.contentWidth
        readonly property real controlHeight: detail.headerItem ? detail.headerItem.controlHeight : 0
        y: detail.headerItem ? detail.headerItem.y + detail.headerItem.height - controlHeight : 0
        height: controlHeight + shown.count * detail.rowHeight
                + (detail.footerItem ? detail.footerItem.panelPart : 0)
    }

    header: ColumnLayout {
        id: headerColumn
        width: detail.width
        spacing: 20
        readonly property real controlHeight: controls.visible ? controls.height : 0

        RowLayout {
            Layout.topMargin: 28
            Layout.leftMargin: detail.contentX
            Layout.rightMargin: detail.contentX
            spacing: 18
            Rectangle {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 56
                Layout.preferredHeight: 56
                radius: Theme.radiusXL
                color: Theme.withAlpha(detail.accent, 0.22)
                SymbolIcon { anchors.centerIn: parent; name: Catalogue.icon(detail.category); size: 24; bold: true; color: detail.accent }
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                spacing: 4
                Layout.fillWidth: true
                Text {
                    objectName: "detailTitle"
                    text: Catalogue.title(detail.category)
                    font.pixelSize: Theme.textLargeTitle
                    font.bold: true
                    color: Theme.textPrimary
                }
                Text {
                    text: detail.entry ? detail.entry.hint : ""
                    font.pixelSize: Theme.textBody
                    color: Theme.textSecondary
                    wrapMode: Text.WordWrap
                    Layout.fillWidth: true
                }
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                spacing: 2
                Text {
                    objectName: "detailSize"
                    Layout.alignment: Qt.AlignRight
                    text: Format.byteCount(detail.categorySize)
                    font.pixelSize: Theme.textLargeTitle
                    font.bold: true
                    color: detail.accent
                }
                Text {
                    objectName: "detailCount"
                    Layout.alignment: Qt.AlignRight
                    text: Format.itemCount(detail.itemCount)
                    font.pixelSize: Theme.textFootnote
                    color: Theme.textSecondary
                }
                // A stopped scan did not get here: these are the previous scan's items.
                Text {
                    objectName: "detailNotRescanned"
                    Layout.alignment: Qt.AlignRight
                    visible: detail.entry ? detail.entry.notRescanned : false
                    text: "Not rescanned"
                    font.pixelSize: Theme.textFootnote
                    color: Theme.textTertiary
                }
            }
        }

        // The empty panel.
        ColumnLayout {
            objectName: "emptyPanel"
            visible: detail.itemCount === 0
            Layout.fillWidth: true
            Layout.leftMargin: detail.contentX
            Layout.rightMargin: detail.contentX
            spacing: 14
            CardFrame {
                Layout.fillWidth: true
                padding: 40
                stroke: "transparent"
                ColumnLayout {
                    id: emptyContent
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 14
                    SymbolIcon {
                        Layout.alignment: Qt.AlignHCenter
                        name: "checkmark.seal.fill"
                        size: 44
                        color: Theme.withAlpha(detail.accent, 0.7)
                    }
                    Text {
                        objectName: "emptyTitle"
                        Layout.alignment: Qt.AlignHCenter
                        text: detail.scanStore.hasResults ? "Nothing here to clean" : "Run a scan to discover items"
                        font.pixelSize: Theme.textHeadline
                        font.weight: Font.DemiBold
                        color: Theme.textPrimary
                    }
                    Text {
                        objectName: "emptyLine"
                        Layout.alignment: Qt.AlignHCenter
                        text: detail.scanStore.hasResults ? "This category is already tidy." : "Click Scan disk in the sidebar."
                        font.pixelSize: Theme.textFootnote
                        color: Theme.textSecondary
                    }
                }
            }
        }

        // The control row at the top of the panel.
        ColumnLayout {
            id: controls
            objectName: "listControls"
            visible: detail.itemCount > 0
            Layout.fillWidth: true
            Layout.leftMargin: detail.contentX
            Layout.rightMargin: detail.contentX
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 12
                Layout.bottomMargin: 12
                spacing: 8
                SelectionBox {
                    id: selectAll
                    objectName: "selectAllCheck"
                    accent: detail.accent
                    isOn: detail.allSelected
                    Accessible.name: detail.allSelected ? "Deselect all" : "Select all"
                    onSwitchRequested: on => detail.scanStore.selectAll(detail.category, on)
                }
                Text {
                    objectName: "selectAllLabel"
                    text: detail.allSelected ? "Deselect all" : "Select all"
                    font.pixelSize: Theme.textBody
                    color: Theme.textSecondary
                }
                Item { Layout.fillWidth: true }
                Text {
                    text: "Sorted by size"
                    font.pixelSize: Theme.textFootnote
                    color: Theme.textSecondary
                }
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: Qt.rgba(1, 1, 1, 0.1)
            }
        }
    }

    delegate: ItemRowView {
        x: detail.contentX
        width: detail.contentWidth
        height: detail.rowHeight
        scanStore: detail.scanStore
        accent: detail.accent
        maxSize: detail.maxSize
        showDivider: index < shown.count - 1
        // A right click opens the row's actions, as the Menu key does.
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: {
                detail.currentIndex = index
                detail.openActions()
            }
        }
    }

    footer: ColumnLayout {
        width: detail.width
        spacing: 0
        readonly property real panelPart: moreRow.visible ? moreRow.height : 0
        RowLayout {
            id: moreRow
            visible: detail.hiddenCount > 0
            Layout.leftMargin: detail.contentX + 14
            Layout.rightMargin: detail.contentX + 14
            Layout.fillWidth: true
            spacing: 12
            Text {
                id: more
                objectName: "moreNotShown"
                Layout.fillWidth: true
                topPadding: 14
                bottomPadding: 14
                text: "…and " + detail.hiddenCount + " more not shown"
                font.pixelSize: Theme.textFootnote
                color: Theme.textSecondary
            }
            SecondaryButton {
                objectName: "showAllButton"
                visible: detail.personal
                text: "Show All"
                onClicked: detail.showingAll = true
            }
        }
        Item { Layout.preferredHeight: detail.underActionBar }
    }
}
