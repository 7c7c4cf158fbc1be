import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dustoria

// The items one scan found in a category, largest first, at most 200 rows shown; every item
// (shown or not) counts in the totals, in select all and in cleanup.
ListView {
    id: detail
    required property ScanStore scanStore
    required property int category

    readonly property int displayLimit: 200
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
    ScrollBar.vertical: ScrollBar {}
    cacheBuffer: 600
    reuseItems: true

    model: FirstRowsModel {
        id: shown
        sourceModel: detail.entry ? detail.entry.items : null
        limit: detail.displayLimit
        function firstSize() {
            return sourceModel ? sourceModel.data(sourceModel.index(0, 0), Qt.UserRole + 4) : 1
        }
    }

    // The panel behind the rows.
    CardFrame {
        z: -1
        padding: 0
        visible: detail.itemCount > 0
        x: 36
        width: detail.width - 72
        y: detail.headerItem ? detail.headerItem.y + detail.headerItem.height - controlHeight : 0
        readonly property real controlHeight: detail.headerItem ? detail.headerItem.controlHeight : 0
        height: controlHeight + detail.contentHeight - (detail.headerItem ? detail.headerItem.height : 0)
                - (detail.footerItem ? detail.footerItem.height : 0) + (detail.footerItem ? detail.footerItem.panelPart : 0)
    }

    header: ColumnLayout {
        id: headerColumn
        width: detail.width
        spacing: 20
        readonly property real controlHeight: controls.visible ? controls.height : 0

        RowLayout {
            Layout.topMargin: 28
            Layout.leftMargin: 36
            Layout.rightMargin: 36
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
            }
        }

        // The empty panel.
        ColumnLayout {
            objectName: "emptyPanel"
            visible: detail.itemCount === 0
            Layout.fillWidth: true
            Layout.leftMargin: 36
            Layout.rightMargin: 36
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
            visible: detail.itemCount > 0
            Layout.fillWidth: true
            Layout.leftMargin: 36
            Layout.rightMargin: 36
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
        x: 36
        width: detail.width - 72
        scanStore: detail.scanStore
        accent: detail.accent
        maxSize: detail.maxSize
        showDivider: index < shown.count - 1
    }

    footer: ColumnLayout {
        width: detail.width
        spacing: 0
        readonly property real panelPart: more.visible ? more.height : 0
        Text {
            id: more
            objectName: "moreNotShown"
            visible: detail.hiddenCount > 0
            Layout.leftMargin: 36 + 14
            Layout.fillWidth: true
            topPadding: 14
            bottomPadding: 14
            text: "…and " + detail.hiddenCount + " more not shown"
            font.pixelSize: Theme.textFootnote
            color: Theme.textSecondary
        }
        Item { Layout.preferredHeight: 120 }
    }
}
