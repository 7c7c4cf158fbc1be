import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dustoria

// The schedule screen. Everything shown is read from the schedule store; every edit goes
// through its applyConfig, so the screen holds no copy of the settings.
Item {
    id: view

    required property ScanStore scanStore
    required property ScheduleStore scheduleStore
    required property StartAtLogin startAtLogin
    required property JournalStore journalStore
    required property HomeSpace homeSpace

    // Relative texts are measured from the moment of drawing: redraw them while the screen
    // stays open.
    property int clockTick: 0
    Timer {
        interval: 30 * 1000
        running: true
        repeat: true
        onTriggered: view.clockTick++
    }

    // The user may have changed it in the desktop's startup settings meanwhile.
    Component.onCompleted: view.startAtLogin.refresh()

    objectName: "scheduleView"
    Accessible.role: Accessible.Pane
    Accessible.name: "Scheduled Cleanup"

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 56
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: (flick.width - width) / 2
            y: 28
            width: Theme.contentWidth(flick.width)
            spacing: 18

            RowLayout {
                spacing: 14
                GradientFill {
                    implicitWidth: 56
                    implicitHeight: 56
                    radius: Theme.radiusXL
                    diagonal: true
                    stops: Theme.scheduleGradient
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: "calendar.badge.clock"
                        size: 24
                        bold: true
                        color: "white"
                    }
                }
                ColumnLayout {
                    spacing: 3
                    Text {
                        text: "Scheduled Cleanup"
                        font.pixelSize: Theme.textLargeTitle
                        font.bold: true
                        color: Theme.textPrimary
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        text: "Run cleanup automatically on a recurring schedule."
                        font.pixelSize: Theme.textBody
                        color: Theme.textSecondary
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }

            StatusCard {
                Layout.fillWidth: true
                schedule: view.scheduleStore
                clockTick: view.clockTick
            }
            LoginCard {
                Layout.fillWidth: true
                schedule: view.scheduleStore
                startAtLogin: view.startAtLogin
            }
            LowSpaceCard {
                Layout.fillWidth: true
                space: view.homeSpace
            }
            FrequencyCard {
                Layout.fillWidth: true
                schedule: view.scheduleStore
            }
            CategoriesCard {
                Layout.fillWidth: true
                schedule: view.scheduleStore
                categories: view.scanStore.categories
            }
            LastRunCard {
                Layout.fillWidth: true
                visible: hasRun
                schedule: view.scheduleStore
                journalStore: view.journalStore
            }
        }
    }
}
