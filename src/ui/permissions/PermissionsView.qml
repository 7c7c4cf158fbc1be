import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dustoria

// What Dustoria may read. On macOS: Full Disk Access, whether it is granted, how to grant it.
// On Linux: the folders the scans could not open, how to take them back, or how to let a
// sandbox see the home. Both re-check on request.
Flickable {
    id: screen
    required property ScanStore scanStore
    required property PermissionState permissions

    readonly property string status: permissions.fullDiskAccess
    readonly property color statusColor: FullDiskAccess.color(status)
    readonly property string settingsUrl: "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"
    readonly property bool macOS: permissions.platform === "macOS"
    readonly property var folders: permissions.unreadableFolders

    contentWidth: width
    contentHeight: column.implicitHeight
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar {}

    component StepNumber: Rectangle {
        required property int n
        implicitWidth: 18
        implicitHeight: 18
        radius: Theme.radiusL
        color: Qt.rgba(1, 1, 1, 0.1)
        Text { anchors.centerIn: parent; text: parent.n; font.pixelSize: Theme.textCaption; font.bold: true; color: Theme.textPrimary }
    }

    component StatusPill: Rectangle {
        id: pill
        required property string status
        readonly property color pillColor: FullDiskAccess.pillColor(status)
        property string text: FullDiskAccess.text(status)
        implicitWidth: pillRow.implicitWidth + 16
        implicitHeight: pillRow.implicitHeight + 6
        radius: height / 2
        color: Theme.withAlpha(pillColor, 0.18)
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 4
            SymbolIcon {
                name: FullDiskAccess.symbol(pill.status)
                size: 10; bold: true; color: pill.pillColor
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "statusPillText"
                text: pill.text
                font.pixelSize: Theme.textCaption
                font.weight: Font.DemiBold
                font.letterSpacing: 0.3
                color: pill.pillColor
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    component BulletCard: CardFrame {
        id: bulletCard
        property string symbol
        property string title
        property color tint
        property bool checkmarks: false
        property var bullets: []
        fill: Theme.withAlpha(Theme.regularMaterial, 0.6)
        stroke: Qt.rgba(1, 1, 1, 0.05)
        spacing: 10
        RowLayout {
            spacing: 6
            SymbolIcon { name: bulletCard.symbol; size: 13; bold: true; color: bulletCard.tint }
            Text { text: bulletCard.title; font.pixelSize: Theme.textCallout; font.weight: Font.DemiBold; color: bulletCard.tint }
        }
        Repeater {
            model: bulletCard.bullets
            delegate: RowLayout {
                required property string modelData
                spacing: 8
                Layout.fillWidth: true
                Item {
                    Layout.preferredWidth: 12
                    Layout.preferredHeight: 12
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 2
                    Rectangle {
                        visible: !bulletCard.checkmarks
                        anchors.centerIn: parent
                        width: 5; height: 5; radius: width / 2
                        color: Theme.withAlpha(bulletCard.tint, 0.7)
                    }
                    SymbolIcon { visible: bulletCard.checkmarks; anchors.centerIn: parent; name: "checkmark"; size: 9; bold: true; color: bulletCard.tint }
                }
                Text {
                    text: modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.pixelSize: Theme.textBody
                    color: Theme.textSecondary
                    Layout.fillWidth: true
                }
            }
        }
    }

    ColumnLayout {
        id: column
        x: (screen.width - width) / 2
        width: Theme.contentWidth(screen.width)
        spacing: 22

        RowLayout {
            Layout.topMargin: 28
            Layout.fillWidth: true
            spacing: 18
            GradientFill {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 56
                Layout.preferredHeight: 56
                radius: Theme.radiusXL
                diagonal: true
                stops: [Theme.withAlpha(Theme.systemOrange, 0.6), Theme.withAlpha(Theme.systemPink, 0.5)]
                SymbolIcon { anchors.centerIn: parent; name: "lock.shield.fill"; size: 24; bold: true; color: "white" }
            }
            ColumnLayout {
                spacing: 4
                Layout.fillWidth: true
                Text { text: "Permissions"; font.pixelSize: Theme.textLargeTitle; font.bold: true; color: Theme.textPrimary }
                Text {
                    objectName: "subtitle"
                    text: screen.macOS ? "Grant access so Dustoria can find every reclaimable cache."
                                       : "Folders Dustoria cannot read leave its results incomplete."
                    font.pixelSize: Theme.textBody
                    color: Theme.textSecondary
                    wrapMode: Text.WordWrap
                    Layout.fillWidth: true
                }
            }
            IconButton {
                objectName: "recheckCircle"
                Layout.alignment: Qt.AlignTop
                padding: 8
                round: true
                fill: Qt.rgba(1, 1, 1, 0.08)
                symbol: "arrow.clockwise"
                symbolBold: true
                tip: "Re-check permissions"
                onClicked: screen.permissions.recheck()
            }
        }

        // Full Disk Access card.
        CardFrame {
            id: fdaCard
            objectName: "fdaCard"
            visible: screen.macOS
            Layout.fillWidth: true
            stroke: fdaCard.hovered ? Theme.withAlpha(screen.statusColor, 0.5) : Qt.rgba(1, 1, 1, 0.05)
            shadowColor: screen.status === "denied" ? Theme.withAlpha(screen.statusColor, 0.18) : Qt.rgba(0, 0, 0, 0.15)
            shadowOffset: 4
            spacing: 16
            RowLayout {
                spacing: 14
                Layout.fillWidth: true
                Rectangle {
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: 44
                    Layout.preferredHeight: 44
                    radius: Theme.radiusL
                    color: Theme.withAlpha(screen.statusColor, 0.22)
                    SymbolIcon {
                        id: drive
                        anchors.centerIn: parent
                        name: "externaldrive.fill.badge.checkmark"
                        size: 18
                        bold: true
                        color: screen.statusColor
                    }
                }
                ColumnLayout {
                    spacing: 4
                    Layout.fillWidth: true
                    RowLayout {
                        spacing: 8
                        Text { text: "Full Disk Access"; font.pixelSize: Theme.textSubtitle; font.weight: Font.DemiBold; color: Theme.textPrimary }
                        StatusPill { objectName: "statusPill"; status: screen.status }
                    }
                    Text {
                        text: "Required to scan sandboxed app caches under ~/Library/Containers and other protected locations. Without it, scan results are incomplete."
                        font.pixelSize: Theme.textBody
                        color: Theme.textSecondary
                        wrapMode: Text.WordWrap
                        Layout.fillWidth: true
                    }
                }
            }
            Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Qt.rgba(1, 1, 1, 0.06) }
            Repeater {
                model: [
                    "Open System Settings → Privacy &amp; Security → Full Disk Access.",
                    "Toggle Dustoria on. You may need to add it with the <b>+</b> button.",
                    "Return here and click Re-check, or scan again."
                ]
                delegate: RowLayout {
                    required property string modelData
                    required property int index
                    spacing: 10
                    Layout.fillWidth: true
                    StepNumber { n: index + 1 }
                    Text {
                        objectName: "step" + (index + 1)
                        text: modelData
                        textFormat: Text.StyledText
                        font.pixelSize: Theme.textBody
                        color: Theme.textSecondary
                        wrapMode: Text.WordWrap
                        Layout.fillWidth: true
                    }
                }
            }
            RowLayout {
                spacing: 10
                PrimaryButton {
                    id: openSettings
                    objectName: "openSettingsButton"
                    text: "Open System Settings"
                    leftPadding: 16
                    rightPadding: 16
                    topPadding: 9
                    bottomPadding: 9
                    stops: [screen.statusColor, Theme.withAlpha(screen.statusColor, 0.7)]
                    symbol: "gear"
                    onClicked: Desktop.openUrl(screen.settingsUrl)
                }
                SecondaryButton {
                    id: recheck
                    objectName: "recheckButton"
                    text: "Re-check"
                    fill: Qt.rgba(1, 1, 1, 0.08)
                    symbol: "arrow.clockwise"
                    onClicked: screen.permissions.recheck()
                }
                Item { Layout.fillWidth: true }
            }
        }

        // Linux: the folders the latest scans could not open.
        CardFrame {
            id: foldersCard
            objectName: "foldersCard"
            visible: !screen.macOS
            Layout.fillWidth: true
            stroke: foldersCard.hovered ? Theme.withAlpha(screen.statusColor, 0.5) : Qt.rgba(1, 1, 1, 0.05)
            shadowColor: screen.status === "denied" ? Theme.withAlpha(screen.statusColor, 0.18) : Qt.rgba(0, 0, 0, 0.15)
            shadowOffset: 4
            spacing: 14
            RowLayout {
                spacing: 14
                Layout.fillWidth: true
                Rectangle {
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: 44
                    Layout.preferredHeight: 44
                    radius: Theme.radiusL
                    color: Theme.withAlpha(screen.statusColor, 0.22)
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: "externaldrive.fill.badge.checkmark"
                        size: 18
                        bold: true
                        color: screen.statusColor
                    }
                }
                ColumnLayout {
                    spacing: 4
                    Layout.fillWidth: true
                    RowLayout {
                        spacing: 8
                        Text { text: "Readable folders"; font.pixelSize: Theme.textSubtitle; font.weight: Font.DemiBold; color: Theme.textPrimary }
                        StatusPill {
                            objectName: "linuxStatusPill"
                            status: screen.status
                            text: FullDiskAccess.text(status, "linux")
                        }
                    }
                    Text {
                        objectName: "foldersSummary"
                        text: screen.permissions.sandboxed
                              ? "Dustoria runs in a sandbox that cannot see your home folder, so it finds nothing there. Give it access with this command, then start Dustoria again:"
                              : screen.folders.length > 0
                                ? "Some folders could not be read, so the results are incomplete: what they hold is not counted or offered."
                                : screen.status === "granted"
                                  ? "Every folder of the latest scan could be read."
                                  : "Scan first: Dustoria then lists any folder it could not read."
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.textBody
                        color: Theme.textSecondary
                        wrapMode: Text.WordWrap
                        Layout.fillWidth: true
                    }
                }
            }
            Text {
                objectName: "sandboxCommand"
                visible: screen.permissions.sandboxed
                text: screen.permissions.sandboxGrantCommand
                textFormat: Text.PlainText
                font.family: "monospace"
                font.pixelSize: Theme.textBody
                color: Theme.textPrimary
                wrapMode: Text.WrapAnywhere
                Layout.fillWidth: true
            }
            Repeater {
                model: screen.folders
                delegate: Text {
                    required property string modelData
                    required property int index
                    objectName: "unreadableFolder" + index
                    text: modelData
                    textFormat: Text.PlainText
                    font.family: "monospace"
                    font.pixelSize: Theme.textBody
                    color: Theme.textPrimary
                    elide: Text.ElideMiddle
                    Layout.fillWidth: true
                }
            }
            Text {
                objectName: "takeBackText"
                visible: screen.permissions.takeBackCommand !== ""
                text: "Folders owned by the administrator (root) are usually left by a command run with sudo. This command gives them back to you:"
                textFormat: Text.PlainText
                font.pixelSize: Theme.textBody
                color: Theme.textSecondary
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            Text {
                objectName: "takeBackCommand"
                visible: screen.permissions.takeBackCommand !== ""
                text: screen.permissions.takeBackCommand
                textFormat: Text.PlainText
                font.family: "monospace"
                font.pixelSize: Theme.textBody
                color: Theme.textPrimary
                wrapMode: Text.WrapAnywhere
                Layout.fillWidth: true
            }
            RowLayout {
                spacing: 10
                SecondaryButton {
                    objectName: "showFolderButton"
                    visible: screen.folders.length > 0
                    text: "Show in Files"
                    fill: Qt.rgba(1, 1, 1, 0.08)
                    symbol: "arrow.up.forward.app"
                    onClicked: Desktop.reveal(screen.permissions.rawUnreadablePath(0))
                }
                SecondaryButton {
                    objectName: "copyCommandButton"
                    visible: screen.permissions.sandboxed || screen.permissions.takeBackCommand !== ""
                    text: "Copy Command"
                    fill: Qt.rgba(1, 1, 1, 0.08)
                    symbol: "doc.on.doc"
                    onClicked: Desktop.copyText(screen.permissions.sandboxed
                                                ? screen.permissions.sandboxGrantCommand
                                                : screen.permissions.takeBackCommand)
                }
                SecondaryButton {
                    objectName: "checkAgainButton"
                    text: "Check Again"
                    fill: Qt.rgba(1, 1, 1, 0.08)
                    symbol: "arrow.clockwise"
                    onClicked: screen.permissions.recheck()
                }
                Item { Layout.fillWidth: true }
            }
        }

        BulletCard {
            visible: screen.macOS
            Layout.fillWidth: true
            symbol: "info.circle.fill"
            title: "What this enables"
            tint: Theme.systemBlue
            bullets: [
                "Reading sizes of sandboxed app caches under ~/Library/Containers",
                "Discovering simulator and DerivedData remnants from other Xcode users",
                "Reaching protected log directories"
            ]
        }
        BulletCard {
            Layout.fillWidth: true
            symbol: "shield.lefthalf.filled"
            title: "How Dustoria uses access"
            tint: Theme.systemGreen
            checkmarks: true
            bullets: [
                "Read-only scanning to compute sizes — no file contents are inspected.",
                Catalogue.permissionsNote,
                "Safety guard blocks system paths, your work directories, .git, .env, .ssh, credentials, and node_modules.",
                screen.macOS ? "No network connections. Nothing leaves your Mac."
                             : "No network connections. Nothing leaves your computer."
            ]
        }
        Item { Layout.preferredHeight: 120 }
    }

    // The drive symbol bounces once per change of status (a re-check without a change is
    // silent).
    property string lastStatus: status
    onStatusChanged: {
        if (status !== lastStatus)
            drive.bounce()
        lastStatus = status
    }
}
