import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dustoria

// The left column: identity, the destinations with live sizes, and the scan button.
Rectangle {
    id: sidebar
    required property ScanStore scanStore
    required property ScheduleStore scheduleStore
    required property Navigation navigation
    required property PermissionState permissions
    required property TrayHost trayHost

    color: Theme.ultraThinMaterial

    readonly property string selection: navigation.selection
    readonly property int selectedCategory: navigation.selectedCategory
    readonly property bool hasResults: scanStore.hasResults ?? false
    readonly property bool isScanning: scanStore.isScanning ?? false
    readonly property string fullDiskAccess: permissions.fullDiskAccess
    readonly property bool scheduleEnabled: scheduleStore && scheduleStore.config
                                            ? scheduleStore.config.enabled === true : false
    readonly property bool scheduleRunning: scheduleStore ? scheduleStore.isRunning === true : false
    // The selected row, which the shared highlight follows.
    property Item selectedRow: null

    function select(value) {
        navigation.selection = value
    }

    // Section header: "MAINTENANCE", "DEVELOPER", "TOOLS", "SYSTEM".
    component SectionHeader: Text {
        required property string title
        width: parent ? parent.width : 0
        leftPadding: 14
        rightPadding: 14
        topPadding: 14
        bottomPadding: 4
        text: title
        font.pixelSize: Theme.textCaption
        font.bold: true
        color: Theme.textSecondary
        Accessible.role: Accessible.Heading
        Accessible.name: title
    }

    // A destination row: icon tile, title, trailing content. The selection highlight is drawn
    // once for the list and glides between rows; a row only tints itself while hovered. A screen
    // reader reads the rows as page tabs, the shown one selected, and its press shows the page.
    component SidebarRow: TabBase {
        id: row
        property real radius
        property color hoverFill
        readonly property color fill: down ? Theme.withAlpha(hoverFill, 1.75)
                                           : hovered ? hoverFill : "transparent"
        focusRadius: radius
        isOn: isSelected
        // Turned on by a click, Space, Return or a screen reader's press: show the page.
        onSwitchRequested: on => { if (on) row.clicked() }
        // Up and Down move along the rows (Space or Return then shows the page).
        readonly property bool isSidebarRow: true
        function focusNeighbour(forward) {
            let item = row
            for (let i = 0; i < 64; ++i) {
                item = item.nextItemInFocusChain(forward)
                if (!item || item === row)
                    return
                // The focus chain wraps round; the first and last rows stay where they are.
                const below = item.mapToItem(null, 0, 0).y > row.mapToItem(null, 0, 0).y
                if (item.isSidebarRow === true && item.enabled && item.visible) {
                    if (below !== forward)
                        return
                    item.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                    return
                }
            }
        }
        Keys.onUpPressed: focusNeighbour(false)
        Keys.onDownPressed: focusNeighbour(true)
        background: Rectangle {
            radius: row.radius
            color: row.fill
        }
        property string symbol
        property string title
        property color accent: Theme.accentBlue
        property bool isSelected: false
        property bool pulsing: false
        // Trailing content: a spinner while busy, else the size text, and a status dot.
        property bool busy: false
        property string sizeText: ""
        property string dotTip: ""
        property color dotColor: accent
        property string accessibleDetail: ""

        width: parent ? parent.width : 0
        height: 42
        radius: Theme.radiusL
        hoverFill: isSelected ? "transparent" : Qt.rgba(1, 1, 1, 0.06)
        focusPolicy: Qt.TabFocus
        Accessible.name: accessibleDetail ? title + ", " + accessibleDetail : title
        onIsSelectedChanged: if (isSelected) sidebar.selectedRow = row
        Component.onCompleted: if (isSelected) sidebar.selectedRow = row

        leftPadding: 8
        rightPadding: 8
        contentItem: RowLayout {
            // Tight enough that the longest title and a size fit at the default width.
            spacing: 6
            Rectangle {
                Layout.preferredWidth: 26
                Layout.preferredHeight: 26
                radius: Theme.radiusM
                color: Theme.withAlpha(row.accent, row.isSelected ? 0.95 : 0.18)
                Behavior on color { ColorAnimation { duration: 200 } }
                SymbolIcon {
                    anchors.centerIn: parent
                    name: row.symbol
                    size: 12
                    bold: true
                    pulsing: row.pulsing
                    color: row.isSelected ? "white" : row.accent
                }
            }
            Text {
                objectName: "rowTitle"
                text: row.title
                font.pixelSize: Theme.textCallout
                font.weight: row.isSelected ? Font.DemiBold : Font.Normal
                color: Theme.textPrimary
                elide: Text.ElideRight
                Layout.fillWidth: true
                Layout.minimumWidth: 40
            }
            BusyIndicator {
                objectName: "spinner"
                visible: row.busy
                running: row.busy
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
                scale: 0.7
            }
            Text {
                objectName: "sizeText"
                visible: !row.busy && text.length > 0
                text: row.sizeText
                font.pixelSize: Theme.textFootnote
                font.weight: Font.Medium
                color: Theme.textSecondary
            }
            StatusDot {
                objectName: "statusDot"
                visible: row.dotTip.length > 0
                color: row.dotColor
                tip: row.dotTip
            }
        }
    }

    // A status dot with a tooltip (schedule active, permission state).
    component StatusDot: Rectangle {
        id: dot
        property string tip
        implicitWidth: 7
        implicitHeight: 7
        radius: width / 2
        HoverHandler { id: dotHover }
        ToolTip.visible: dotHover.hovered && tip.length > 0
        ToolTip.text: tip
        ToolTip.delay: 400
        Accessible.role: Accessible.Indicator
        Accessible.name: tip
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Header: brand tile, name and tagline.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            spacing: 10
            GradientFill {
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                radius: Theme.radiusL
                diagonal: true
                stops: Theme.brandGradient
                SymbolIcon {
                    anchors.centerIn: parent
                    name: "square.stack.3d.up.fill"
                    size: 16
                    bold: true
                    color: "white"
                }
            }
            ColumnLayout {
                spacing: 0
                Text {
                    text: "Dustoria"
                    font.pixelSize: Theme.textHeadline
                    font.weight: Font.DemiBold
                    color: Theme.textPrimary
                }
                Text {
                    text: "Reclaim space, safely"
                    font.pixelSize: Theme.textFootnote
                    color: Theme.textSecondary
                }
            }
            Item { Layout.fillWidth: true }
            // Without a system tray the status panel opens from here.
            IconButton {
                id: panelButton
                objectName: "panelButton"
                visible: !sidebar.trayHost.trayAvailable
                implicitWidth: 24
                implicitHeight: 24
                radius: Theme.radiusS
                symbol: "chevron.down"
                symbolColor: Theme.textSecondary
                fill: Theme.withAlpha(Theme.textPrimary, sidebar.trayHost.panelVisible ? 0.1 : 0)
                hoverFill: Theme.withAlpha(Theme.textPrimary, 0.1)
                tip: "Status panel"
                tipDelay: 500
                Accessible.name: "Show status panel"
                onClicked: {
                    const origin = panelButton.mapToGlobal(0, 0)
                    sidebar.trayHost.togglePanel(Qt.rect(origin.x, origin.y, width, height))
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Qt.rgba(1, 1, 1, 0.06)
        }

        Flickable {
            id: scroller
            objectName: "sidebarScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: list.implicitHeight + 20
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            // The one selection highlight, gliding to the selected row.
            Rectangle {
                id: highlight
                objectName: "selectionHighlight"
                readonly property Item row: sidebar.selectedRow && sidebar.selectedRow.isSelected
                                            ? sidebar.selectedRow : null
                visible: row !== null
                // Every row spans the list's width; only its y is looked up. (A row sliding in
                // moves through a transform, which a mapped x would catch halfway and keep.)
                x: list.x
                y: list.y + (row && list.height >= 0 ? row.mapToItem(list, 0, 0).y : 0)
                width: row ? row.width : 0
                height: row ? row.height : 0
                radius: Theme.radiusL
                color: Theme.withAlpha(row ? row.accent : Theme.accentBlue, 0.18)
                Behavior on y { Spring { spring: Theme.pop } }
                Behavior on color { ColorAnimation { duration: 250 } }
            }

            Column {
                id: list
                x: 8
                y: 10
                width: scroller.width - 16
                spacing: 4

                SidebarRow {
                    objectName: "sidebarRow_overview"
                    symbol: "square.grid.2x2.fill"
                    title: "Overview"
                    accent: Theme.systemBlue
                    isSelected: sidebar.selection === "overview"
                    readonly property double size: sidebar.scanStore.totalSelectedSize ?? 0
                    readonly property bool showsSize: sidebar.hasResults && size >= 1
                    sizeText: showsSize ? Format.byteCount(size) : ""
                    accessibleDetail: sizeText
                    onClicked: sidebar.select("overview")
                }

                Repeater {
                    model: Catalogue.groups
                    delegate: Column {
                        id: group
                        required property var modelData
                        width: list.width
                        spacing: 4
                        SectionHeader { title: group.modelData.title }
                        Repeater {
                            model: group.modelData.categories
                            delegate: SidebarRow {
                                id: categoryRow
                                required property int modelData
                                required property int index
                                readonly property int category: modelData
                                objectName: "sidebarRow_" + category
                                symbol: Catalogue.icon(category)
                                title: Catalogue.title(category)
                                accent: Catalogue.accent(category)
                                isSelected: sidebar.selectedCategory === category
                                readonly property bool scanning: sidebar.isScanning
                                                                 && sidebar.scanStore.scanningCategory === category
                                pulsing: scanning
                                readonly property CategoryEntry entry: sidebar.scanStore.categories
                                                                        ? sidebar.scanStore.categories.entry(category) : null
                                readonly property double size: entry ? entry.size : 0
                                readonly property bool showsSize: sidebar.hasResults && size >= 1
                                busy: scanning
                                sizeText: showsSize ? Format.byteCount(size) : ""
                                readonly property bool notRescanned: entry ? entry.notRescanned : false
                                dotTip: notRescanned ? "Not rescanned" : ""
                                dotColor: Theme.textTertiary
                                accessibleDetail: scanning ? "scanning"
                                                           : notRescanned ? (sizeText ? sizeText + ", not rescanned"
                                                                                      : "not rescanned")
                                                                          : sizeText
                                onClicked: sidebar.select(title)
                                // Sizes appear row after row when the first results arrive: each
                                // row fades and slides in from the leading edge.
                                opacity: 1
                                transform: Translate { id: slide; x: 0 }
                                property bool revealed: sidebar.hasResults
                                onRevealedChanged: cascade.restart()
                                SequentialAnimation {
                                    id: cascade
                                    PropertyAction { target: categoryRow; property: "opacity"; value: 0.55 }
                                    PropertyAction { target: slide; property: "x"; value: -12 }
                                    PauseAnimation { duration: 40 * categoryRow.index }
                                    ParallelAnimation {
                                        Spring { target: categoryRow; property: "opacity"; to: 1; spring: Theme.spring(0.4, 1.0) }
                                        Spring { target: slide; property: "x"; to: 0; spring: Theme.spring(0.4, 1.0) }
                                    }
                                }
                            }
                        }
                    }
                }

                SectionHeader { title: "TOOLS" }
                SidebarRow {
                    objectName: "sidebarRow_devTools"
                    symbol: "wrench.and.screwdriver.fill"
                    title: "Developer Tools"
                    accent: Theme.accentViolet
                    isSelected: sidebar.selection === "devTools"
                    onClicked: sidebar.select("devTools")
                }

                SectionHeader { title: "SYSTEM" }
                SidebarRow {
                    objectName: "sidebarRow_schedule"
                    symbol: "calendar.badge.clock"
                    title: "Schedule"
                    accent: Theme.accentTeal
                    isSelected: sidebar.selection === "schedule"
                    pulsing: sidebar.scheduleRunning
                    accessibleDetail: sidebar.scheduleEnabled ? "Schedule active" : ""
                    dotTip: sidebar.scheduleEnabled ? "Schedule active" : ""
                    dotColor: Theme.systemGreen
                    onClicked: sidebar.select("schedule")
                }
                SidebarRow {
                    id: permissionsRow
                    objectName: "sidebarRow_permissions"
                    symbol: "lock.shield.fill"
                    title: "Permissions"
                    accent: FullDiskAccess.color(sidebar.fullDiskAccess)
                    isSelected: sidebar.selection === "permissions"
                    pulsing: sidebar.fullDiskAccess === "denied" && Motion.ambient
                    accessibleDetail: sidebar.permissionTip
                    dotTip: sidebar.permissionTip
                    onClicked: sidebar.select("permissions")
                }
                SidebarRow {
                    objectName: "sidebarRow_kept"
                    symbol: "pin.fill"
                    title: "Kept"
                    accent: Theme.accentTeal
                    isSelected: sidebar.selection === "kept"
                    onClicked: sidebar.select("kept")
                }
                SidebarRow {
                    objectName: "sidebarRow_history"
                    symbol: "clock.arrow.circlepath"
                    title: "History"
                    accent: Theme.accentBlue
                    isSelected: sidebar.selection === "history"
                    onClicked: sidebar.select("history")
                }

                Item { width: 1; height: 4 }

                RowBase {
                    id: supportRow
                    objectName: "sidebarSupport"
                    width: list.width
                    height: 44
                    radius: Theme.radiusL
                    Accessible.role: Accessible.Link
                    Accessible.name: "Buy me a coffee. Support Dustoria"
                    background: Rectangle {
                        radius: supportRow.radius
                        color: Theme.withAlpha(Theme.supportGold, supportRow.down ? 0.2 : 0.12)
                        opacity: supportRow.hovered ? 1 : 0
                        Behavior on opacity { Spring { spring: Theme.spring(0.3, 0.7) } }
                    }
                    leftPadding: 10
                    rightPadding: 10
                    contentItem: RowLayout {
                        spacing: 10
                        GradientFill {
                            Layout.preferredWidth: 26
                            Layout.preferredHeight: 26
                            radius: Theme.radiusM
                            diagonal: true
                            stops: Theme.supportGradient
                            SymbolIcon {
                                id: cup
                                anchors.centerIn: parent
                                name: "cup.and.saucer.fill"
                                size: 11
                                bold: true
                                color: "white"
                            }
                        }
                        ColumnLayout {
                            spacing: 0
                            Layout.fillWidth: true
                            Text { text: "Buy me a coffee"; font.pixelSize: Theme.textCallout; font.weight: Font.Medium; color: Theme.textPrimary }
                            Text { text: "Support Dustoria"; font.pixelSize: Theme.textCaption; color: Theme.textSecondary }
                        }
                        SymbolIcon {
                            name: "arrow.up.forward"
                            size: 9
                            bold: true
                            color: Theme.textSecondary
                            opacity: supportRow.hovered ? 1 : 0.4
                            transform: Translate { x: supportRow.hovered ? 1 : 0; y: supportRow.hovered ? -1 : 0 }
                        }
                    }
                    onClicked: {
                        cup.bounce()
                        Desktop.openUrl(SupportLink.url)
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Qt.rgba(1, 1, 1, 0.06)
        }

        // Footer: the Trash note and the scan button.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 14
            spacing: 10
            RowLayout {
                spacing: 6
                SymbolIcon { name: "arrow.uturn.backward.circle"; size: 11; color: Theme.textSecondary; Layout.alignment: Qt.AlignTop }
                Text {
                    objectName: "trashNote"
                    text: Catalogue.sidebarNote
                    font.pixelSize: Theme.textFootnote
                    color: Theme.textSecondary
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                }
            }
            // While a scan runs: which category and how far, in entries.
            Text {
                objectName: "sidebarScanProgress"
                visible: sidebar.isScanning && sidebar.scanStore.scanningCategory >= 0
                text: visible ? Catalogue.title(sidebar.scanStore.scanningCategory) + " \u2022 "
                                + sidebar.scanStore.scannedEntriesText : ""
                font.pixelSize: Theme.textFootnote
                color: Theme.textSecondary
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                PrimaryButton {
                    id: scanButton
                    objectName: "sidebarScanButton"
                    Layout.fillWidth: true
                    implicitHeight: 36
                    enabled: !sidebar.isScanning
                    disabledFillOpacity: 0.7
                    disabledContentOpacity: 0.7
                    text: sidebar.isScanning ? "Scanning…" : "Scan disk"
                    stops: Theme.brandGradient
                    symbol: "magnifyingglass"
                    symbolBold: true
                    pulsing: sidebar.isScanning
                    onClicked: sidebar.scanStore.startScan()
                }
                // Ends the scan at once; the categories done keep their new results. No key
                // of its own: Esc never stops a scan by accident.
                SecondaryButton {
                    objectName: "sidebarStopButton"
                    visible: sidebar.isScanning
                    implicitHeight: 36
                    text: "Stop"
                    Accessible.name: "Stop scanning"
                    onClicked: sidebar.scanStore.stopScan()
                }
            }
        }
    }

    readonly property string permissionTip: FullDiskAccess.text(fullDiskAccess, permissions.platform)
}
