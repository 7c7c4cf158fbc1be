import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dustoria

// The overview: how much the selection would free (the gauge) and where the space lies (one
// card per category). Before the first scan the empty state replaces the cards.
Flickable {
    id: dashboard
    required property ScanStore scanStore
    required property Navigation navigation
    required property PermissionState permissions
    required property HomeSpace homeSpace

    readonly property bool hasResults: scanStore.hasResults
    readonly property double selectedBytes: scanStore.totalSelectedSize
    readonly property double totalBytes: scanStore.totalSize
    readonly property int totalCount: scanStore.itemCount
    readonly property string caption: hasResults
        ? scanStore.selectedCount + " of " + totalCount + " items selected"
        : "Run a scan to begin"

    contentWidth: width
    contentHeight: column.implicitHeight
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar {}

    // One card per category.
    component CategoryCard: ButtonBase {
        id: card
        required property int category
        required property string hint
        required property int position
        readonly property color accent: Catalogue.accent(category)
        required property double size
        required property double selectedSize
        required property int count
        // A stopped scan did not get here: the figures are those of the scan before.
        required property bool notRescanned
        readonly property string countText: Format.itemCount(count)
        readonly property string sizeText: Format.byteCount(size)

        objectName: "categoryCard_" + category
        implicitHeight: 180
        focusRadius: Theme.radiusXL
        Accessible.name: Catalogue.title(category) + ", " + sizeText + ", " + countText
                         + (notRescanned ? ", not rescanned" : "")

        scale: hovered ? 1.015 : 1
        Behavior on scale { Spring { spring: Theme.spring(0.35, 0.75) } }

        // Cards cascade in, in catalogue order, when the first results arrive.
        property bool revealed: dashboard.hasResults
        opacity: 1
        onRevealedChanged: if (revealed) cascade.restart()
        SequentialAnimation {
            id: cascade
            PropertyAction { target: card; property: "opacity"; value: 0 }
            PropertyAction { target: card; property: "scale"; value: 0.95 }
            PauseAnimation { duration: 40 * card.position }
            ParallelAnimation {
                Spring { target: card; property: "opacity"; to: 1; spring: Theme.spring(0.55, 0.8) }
                Spring { target: card; property: "scale"; to: 1; spring: Theme.spring(0.55, 0.8) }
            }
        }

        background: CardFrame {
            radius: Theme.radiusXL
            padding: 0
            // A border graded from the top-leading corner to the bottom-trailing one.
            stroke: card.hovered ? Theme.withAlpha(card.accent, 0.6) : Qt.rgba(1, 1, 1, 0.08)
            strokeEnd: card.hovered ? Theme.withAlpha(card.accent, 0.15) : Qt.rgba(1, 1, 1, 0.02)
            Behavior on stroke { ColorAnimation { duration: 200 } }
            Behavior on strokeEnd { ColorAnimation { duration: 200 } }
            shadowColor: card.hovered ? Theme.withAlpha(card.accent, 0.2) : Qt.rgba(0, 0, 0, 0.15)
            shadowOffset: card.hovered ? 6 : 3
        }
        // Fixed 180-point card: icon and titles from the top, figures and bar from the bottom.
        padding: 16
        contentItem: Item {
            RowLayout {
                id: iconRow
                anchors.left: parent.left
                anchors.right: parent.right
                Rectangle {
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    radius: Theme.radiusL
                    color: Theme.withAlpha(card.accent, 0.22)
                    SymbolIcon { anchors.centerIn: parent; name: Catalogue.icon(card.category); size: 16; bold: true; color: card.accent }
                }
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "notRescannedCaption"
                    visible: card.notRescanned
                    text: "Not rescanned"
                    font.pixelSize: Theme.textCaption
                    color: Theme.textTertiary
                }
                SymbolIcon {
                    name: "arrow.up.right"
                    size: 11
                    bold: true
                    color: Theme.textSecondary
                    opacity: card.hovered ? 1 : 0.4
                    transform: Translate { x: card.hovered ? 2 : 0; y: card.hovered ? -2 : 0 }
                }
            }
            Column {
                anchors.top: iconRow.bottom
                anchors.topMargin: 10
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 2
                Text {
                    width: parent.width
                    text: Catalogue.title(card.category)
                    font.pixelSize: Theme.textHeadline
                    font.weight: Font.DemiBold
                    color: Theme.textPrimary
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    text: card.hint
                    font.pixelSize: Theme.textFootnote
                    color: Theme.textSecondary
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            RowLayout {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: bar.top
                anchors.bottomMargin: 10
                Text {
                    objectName: "cardSize"
                    text: card.sizeText
                    font.pixelSize: Theme.textLargeTitle
                    font.bold: true
                    color: card.accent
                }
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "cardCount"
                    text: card.countText
                    font.pixelSize: Theme.textFootnote
                    color: Theme.textSecondary
                }
            }
            Rectangle {
                id: bar
                objectName: "cardBar"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 4
                radius: height / 2
                color: Qt.rgba(1, 1, 1, 0.08)
                Rectangle {
                    objectName: "cardBarFill"
                    readonly property real fraction: card.size > 0 ? card.selectedSize / card.size : 0
                    height: parent.height
                    radius: height / 2
                    color: card.accent
                    width: parent.width * fraction
                    Behavior on width { Spring { spring: Theme.spring(0.5, 1.0) } }
                }
            }
        }
        onClicked: dashboard.navigation.selection = Catalogue.title(category)
    }

    ColumnLayout {
        id: column
        x: (dashboard.width - width) / 2
        width: Theme.contentWidth(dashboard.width)
        spacing: 20

        PermissionsBanner {
            id: banner
            Layout.fillWidth: true
            Layout.topMargin: 28
            navigation: dashboard.navigation
            permissions: dashboard.permissions
        }

        ColumnLayout {
            Layout.fillWidth: true
            // Let the block take the full width so its children can centre in it.
            Layout.maximumWidth: Number.POSITIVE_INFINITY
            Layout.topMargin: dashboard.permissions.fullDiskAccess === "denied" ? 0 : 16
            spacing: 20
            HeroGauge {
                id: gauge
                objectName: "heroGauge"
                Layout.alignment: Qt.AlignHCenter
                // Smaller in a short window, so the cards start on the first screen.
                diameter: dashboard.height < 700 ? 180 : 260
                selected: dashboard.selectedBytes
                total: Math.max(dashboard.selectedBytes, dashboard.totalBytes)
                accent: Theme.accentBlue
                title: "Reclaimable"
                caption: dashboard.caption
            }
            DiskBar {
                objectName: "homeDiskBar"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Math.min(420, dashboard.width - 80)
                space: dashboard.homeSpace
            }
            RowLayout {
                id: scanningLine
                objectName: "scanningLine"
                Layout.alignment: Qt.AlignHCenter
                readonly property int category: dashboard.scanStore.scanningCategory
                visible: dashboard.scanStore.isScanning && category >= 0
                spacing: 8
                BusyIndicator { running: scanningLine.visible; Layout.preferredWidth: 16; Layout.preferredHeight: 16 }
                Text {
                    objectName: "scanningText"
                    text: "Scanning " + Catalogue.title(scanningLine.category) + "…"
                    font.pixelSize: Theme.textBody
                    color: Theme.textSecondary
                }
                Text {
                    objectName: "scanningEntries"
                    text: "\u2022 " + dashboard.scanStore.scannedEntriesText
                    font.pixelSize: Theme.textBody
                    color: Theme.textTertiary
                }
                SecondaryButton {
                    objectName: "dashboardStopButton"
                    text: "Stop"
                    Accessible.name: "Stop scanning"
                    onClicked: dashboard.scanStore.stopScan()
                }
            }
        }

        EmptyStateView {
            objectName: "emptyState"
            visible: !dashboard.hasResults
            Layout.fillWidth: true
            Layout.topMargin: 12
            scanStore: dashboard.scanStore
        }

        GridLayout {
            id: grid
            objectName: "categoryGrid"
            visible: dashboard.hasResults
            Layout.fillWidth: true
            // At most four across; where the last row would hold one card alone, the first
            // (largest) card takes the whole first row instead.
            columns: Math.max(1, Math.min(4, Math.floor((column.width + 14) / (220 + 14))))
            readonly property bool spanFirst: columns > 1 && cards.count % columns === 1
            columnSpacing: 14
            rowSpacing: 14
            Repeater {
                id: cards
                model: dashboard.scanStore.categories
                delegate: CategoryCard {
                    required property int index
                    position: index
                    Layout.columnSpan: index === 0 && grid.spanFirst ? grid.columns : 1
                    Layout.fillWidth: true
                    Layout.preferredHeight: 180
                    Layout.preferredWidth: 220
                    Layout.minimumWidth: 220
                }
            }
        }

        Item { Layout.preferredHeight: 120 }
    }
}
