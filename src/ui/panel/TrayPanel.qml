import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dustoria

// The tray panel: status, the selection gauge, the three largest categories, the schedule and
// the actions. Everything shown is read from the two shared stores through TrayPanelModel.
Item {
    id: view

    required property ScanStore store
    required property ScheduleStore schedule
    required property Navigation navigation
    required property PermissionState permissions
    required property TrayHost trayHost
    required property HomeSpace homeSpace
    readonly property bool hoverScan: scanButton.hovered
    readonly property bool hoverOpen: openButton.hovered

    readonly property alias model: summary
    readonly property color gaugeAccent: summary.hasEntries ? PanelTheme.ink(Theme.accentBlue) : PanelTheme.textSecondary

    function openMainWindow() {
        view.trayHost.openMainWindow();
    }
    function show(selection) {
        view.openMainWindow();
        view.navigation.selection = selection;
    }

    implicitWidth: 320
    implicitHeight: column.implicitHeight
    width: 320

    TrayPanelModel {
        id: summary
        scanStore: view.store
        scheduleStore: view.schedule
    }

    // The panel's own base, so the content reads the same in any window (and in a grab).
    Rectangle {
        anchors.fill: parent
        color: PanelTheme.background
    }

    // Backdrop: a faint brand tint over the whole column.
    DiagonalTint {
        anchors.fill: parent
        GradientStop { position: 0.0; color: Theme.withAlpha(Theme.accentBlue, 0.1) }
        GradientStop { position: 0.5; color: Theme.withAlpha(Theme.accentViolet, 0.05) }
        GradientStop { position: 1.0; color: "transparent" }
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0

        // 1. Header.
        Item {
            Layout.fillWidth: true
            implicitHeight: header.implicitHeight + 24
            DiagonalTint {
                anchors.fill: parent
                GradientStop { position: 0.0; color: Theme.withAlpha(Theme.accentBlue, 0.18) }
                GradientStop { position: 1.0; color: Theme.withAlpha(Theme.accentViolet, 0.08) }
            }
            RowLayout {
                id: header
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                anchors.topMargin: 12
                anchors.bottomMargin: 12
                spacing: 10

                TrayPanelBrandTile {
                    objectName: "brandTile"
                    Layout.preferredWidth: 30
                    Layout.preferredHeight: 30
                    symbol: "square.stack.3d.up.fill"
                    symbolSize: 14
                    pulsing: summary.isScanning
                }

                ColumnLayout {
                    spacing: 0
                    Text {
                        text: "Dustoria"
                        font.pixelSize: Theme.textHeadline
                        font.weight: Font.DemiBold
                        color: PanelTheme.textPrimary
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    FadingText {
                        objectName: "subtitle"
                        Layout.fillWidth: true
                        text: summary.subtitle
                        pixelSize: Theme.textCaption
                        color: PanelTheme.textSecondary
                    }
                    Text {
                        objectName: "scanEntries"
                        visible: summary.isScanning
                        text: view.store.scannedEntriesText
                        font.pixelSize: Theme.textCaption
                        color: Theme.textTertiary
                    }
                }

                Item { Layout.fillWidth: true }

                WarningChip {
                    objectName: "fdaChip"
                    visible: view.permissions.fullDiskAccess === "denied"
                    text: view.permissions.platform === "macOS" ? "FDA" : "Unread"
                    tooltip: view.permissions.platform === "macOS"
                             ? "Full Disk Access not granted \u2014 open Permissions"
                             : "Some folders could not be read \u2014 open Permissions"
                    color: PanelTheme.warning
                    symbol: "exclamationmark.shield.fill"
                    onClicked: view.show("permissions")
                }
            }
        }

        // 2. Gauge row.
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 14
            spacing: 14

            MiniGauge {
                id: gauge
                objectName: "gauge"
                size: 78
                lineWidth: 8
                progress: summary.gaugeProgress
                accent: view.gaugeAccent

                SymbolIcon {
                    objectName: "gaugeSparkles"
                    anchors.centerIn: parent
                    visible: !summary.hasEntries
                    name: "sparkles"
                    size: 18
                    color: Theme.withAlpha(view.gaugeAccent, 0.7)
                    pulsing: Motion.ambient
                }
                RollingText {
                    objectName: "gaugeValue"
                    anchors.centerIn: parent
                    visible: summary.hasEntries
                    text: Format.byteCount(summary.selectedBytes)
                    pixelSize: Theme.textBody
                    weight: Font.Bold
                    color: view.gaugeAccent
                }
            }

            ColumnLayout {
                spacing: 6
                StatLine {
                    objectName: "reclaimableLine"
                    label: "RECLAIMABLE"
                    value: summary.reclaimableText
                    accent: view.gaugeAccent
                    bold: true
                }
                StatLine {
                    objectName: "foundLine"
                    label: "FOUND"
                    value: summary.foundText
                    accent: PanelTheme.textSecondary
                }
                StatLine {
                    objectName: "itemsLine"
                    visible: summary.hasEntries
                    label: "ITEMS"
                    value: summary.itemsText
                    accent: PanelTheme.textSecondary
                }
            }

            Item { Layout.fillWidth: true }
        }

        // The home's disk beside the reclaimable total.
        DiskBar {
            objectName: "panelDiskBar"
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            space: view.homeSpace
            secondaryColor: PanelTheme.textSecondary
            warningColor: PanelTheme.warning
            trackColor: Theme.withAlpha(PanelTheme.textPrimary, 0.08)
        }

        // 3. Top categories.
        ColumnLayout {
            objectName: "topCategories"
            Layout.fillWidth: true
            visible: topRows.count > 0
            spacing: 6

            Text {
                Layout.leftMargin: 14
                Layout.rightMargin: 14
                Layout.topMargin: 4
                text: "TOP CATEGORIES"
                font.pixelSize: Theme.textTiny
                font.bold: true
                font.letterSpacing: 0.7
                color: PanelTheme.textSecondary
                Accessible.role: Accessible.Heading
                Accessible.name: "Top categories"
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                Layout.bottomMargin: 6
                spacing: 2
                Repeater {
                    id: topRows
                    objectName: "topRows"
                    model: summary.topCategories
                    // The row's own `category` and `size` would hide roles of the same name.
                    delegate: TopCategoryRow {
                        Layout.fillWidth: true
                        category: model.category
                        size: model.size
                        max: summary.topMax
                        onClicked: view.show(model.title)
                    }
                }
            }
        }

        // 4. Schedule strip.
        Rectangle {
            objectName: "scheduleStrip"
            Layout.fillWidth: true
            visible: summary.showScheduleStrip
            implicitHeight: strip.implicitHeight + 16
            color: Theme.withAlpha(PanelTheme.textPrimary, 0.04)

            RowLayout {
                id: strip
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                anchors.topMargin: 8
                anchors.bottomMargin: 8
                spacing: 8

                SymbolIcon {
                    name: summary.scheduleEnabled ? "calendar.badge.clock" : "calendar"
                    size: 11
                    color: summary.scheduleEnabled ? PanelTheme.ink(Theme.accentTeal) : PanelTheme.textSecondary
                    pulsing: summary.scheduleRunning
                }
                ColumnLayout {
                    spacing: 1
                    Text {
                        objectName: "scheduleLine"
                        text: summary.scheduleLine
                        font.pixelSize: Theme.textFootnote
                        font.weight: summary.scheduleHasNext ? Font.Medium : Font.Normal
                        color: summary.scheduleHasNext ? PanelTheme.textPrimary : PanelTheme.textSecondary
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Text {
                        objectName: "lastRunLine"
                        visible: summary.lastRunText !== ""
                        text: summary.lastRunText
                        font.pixelSize: Theme.textTiny
                        color: PanelTheme.textSecondary
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
                Item { Layout.fillWidth: true }
                IconButton {
                    id: scheduleButton
                    objectName: "scheduleButton"
                    implicitWidth: 20
                    implicitHeight: 20
                    symbol: "chevron.right"
                    symbolSize: 10
                    symbolColor: PanelTheme.textSecondary
                    Accessible.name: "Open schedule"
                    onClicked: view.show("schedule")
                }
            }
        }

        // 5. Actions.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                PrimaryButton {
                    id: scanButton
                    objectName: "scanButton"
                    Layout.fillWidth: true
                    enabled: !summary.isScanning
                    disabledFillOpacity: 1
                    disabledContentOpacity: 1
                    leftPadding: 0
                    rightPadding: 0
                    topPadding: 9
                    bottomPadding: 9
                    spacing: 7
                    radius: Theme.radiusL
                    hoverScale: 1.02
                    text: summary.isScanning ? "Scanning\u2026" : "Scan now"
                    stops: Theme.brandGradient
                    symbol: "magnifyingglass"
                    symbolSize: 12
                    textSize: Theme.textBody
                    pulsing: summary.isScanning
                    shadowColor: Theme.withAlpha(Theme.accentBlue, view.hoverScan ? 0.55 : 0.3)
                    shadowBlur: view.hoverScan ? 10 : 4
                    shadowOffset: 2
                    onClicked: view.store.startScan()
                }
                // Ends the scan at once, as in the window.
                SecondaryButton {
                    objectName: "panelStopButton"
                    visible: summary.isScanning
                    topPadding: 9
                    bottomPadding: 9
                    radius: Theme.radiusL
                    text: "Stop"
                    Accessible.name: "Stop scanning"
                    onClicked: view.store.stopScan()
                }
            }

            SecondaryButton {
                id: openButton
                objectName: "openButton"
                Layout.fillWidth: true
                leftPadding: 0
                rightPadding: 0
                topPadding: 9
                bottomPadding: 9
                spacing: 7
                radius: Theme.radiusL
                hoverScale: 1.02
                text: "Open window"
                foreground: PanelTheme.textPrimary
                fill: Theme.withAlpha(PanelTheme.textPrimary, 0.07)
                hoverFill: Theme.withAlpha(PanelTheme.textPrimary, 0.12)
                symbol: "macwindow"
                onClicked: view.openMainWindow()
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 2
                Layout.bottomMargin: 2
                implicitHeight: 1
                color: Theme.withAlpha(PanelTheme.textSecondary, 0.3)
            }

            RowBase {
                id: quitButton
                objectName: "quitButton"
                Layout.fillWidth: true
                leftPadding: 8
                rightPadding: 8
                topPadding: 5
                bottomPadding: 5
                radius: Theme.radiusS
                text: "Quit"
                hoverFill: Theme.withAlpha(PanelTheme.textPrimary, 0.06)
                onClicked: view.trayHost.quit()
                Accessible.description: "Ctrl+Q"
                contentItem: RowLayout {
                    spacing: 6
                    SymbolIcon {
                        name: "power"
                        size: 11
                        color: PanelTheme.textSecondary
                    }
                    Text {
                        text: quitButton.text
                        font.pixelSize: Theme.textFootnote
                        color: PanelTheme.textSecondary
                    }
                    Item { Layout.fillWidth: true }
                    Text {
                        text: "Ctrl+Q"
                        font.pixelSize: Theme.textCaption
                        font.family: "monospace"
                        color: PanelTheme.textSecondary
                    }
                }
            }
        }
    }
}
