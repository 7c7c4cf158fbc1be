import QtQuick
import QtQuick.Layouts
import Dustoria

// Frequency, time of day and, for a weekly schedule, the weekday.
CardFrame {
    id: card

    required property ScheduleStore schedule
    readonly property var config: card.schedule.config
    readonly property bool weekly: card.config.frequency === "weekly"

    function edit(changes) {
        card.schedule.applyConfig(Object.assign({}, card.config, changes));
    }

    objectName: "frequencyCard"
    stroke: Qt.rgba(1, 1, 1, 0.06)

    RowLayout {
        spacing: 6
        SymbolIcon {
            name: "calendar"
            size: 13
            color: Theme.systemBlue
        }
        Text {
            text: "Frequency & time"
            font.pixelSize: Theme.textCallout
            font.weight: Font.DemiBold
            color: Theme.systemBlue
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        // Segmented picker over the frequencies, in their declared order.
        Rectangle {
            id: picker
            objectName: "frequencyPicker"
            Layout.preferredWidth: Math.min(260, segments.implicitWidth + 4)
            Layout.maximumWidth: 260
            implicitHeight: 26
            radius: Theme.radiusM
            color: Qt.rgba(1, 1, 1, 0.07)
            Accessible.role: Accessible.PageTabList
            Accessible.name: "Frequency"

            RowLayout {
                id: segments
                anchors.fill: parent
                anchors.margins: 2
                spacing: 2
                Repeater {
                    model: card.schedule.frequencies()
                    // Tabs, so assistive technology reads them as a picker's tabs.
                    delegate: TabBase {
                        id: segment
                        required property var modelData
                        readonly property bool current: card.config.frequency === modelData.rawValue
                        objectName: "frequency_" + modelData.rawValue
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        text: modelData.displayName
                        leftPadding: 12
                        rightPadding: 12
                        isOn: segment.current
                        onSwitchRequested: card.edit({ frequency: segment.modelData.rawValue })
                        focusRadius: Theme.radiusS
                        contentItem: Text {
                            text: segment.text
                            font.pixelSize: Theme.textBody
                            font.weight: segment.current ? Font.DemiBold : Font.Normal
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: Theme.textPrimary
                            elide: Text.ElideRight
                        }
                        background: Rectangle {
                            radius: Theme.radiusS
                            color: segment.current ? Qt.rgba(1, 1, 1, 0.18)
                                                   : segment.hovered ? Qt.rgba(1, 1, 1, 0.05)
                                                                     : "transparent"
                        }
                    }
                }
            }
        }

        TimeField {
            id: timeField
            objectName: "timeField"
            Layout.preferredWidth: 100
            hour: card.config.hour
            minute: card.config.minute
            onEdited: (hour, minute) => card.edit({ hour: hour, minute: minute })
        }

        Item {
            Layout.fillWidth: true
        }
    }

    // The weekday row folds in and out with the frequency (fade plus a move from the top).
    Item {
        id: weekdayArea
        objectName: "weekdayArea"
        readonly property real progress: progressValue
        property real progressValue: card.weekly ? 1 : 0
        Behavior on progressValue {
            Spring {
                spring: Theme.smooth
            }
        }
        Layout.fillWidth: true
        Layout.preferredHeight: weekdayRow.implicitHeight * progress
        // Keeps the column's spacing from showing while the row is folded away.
        Layout.topMargin: -card.spacing * (1 - progress)
        visible: progress > 0.001
        clip: true

        Row {
            id: weekdayRow
            objectName: "weekdayRow"
            spacing: 6
            y: -8 * (1 - weekdayArea.progress)
            opacity: weekdayArea.progress
            Accessible.role: Accessible.Grouping
            Accessible.name: "Weekday"

            Repeater {
                model: card.schedule.weekdays()
                delegate: WeekdayChip {
                    required property var modelData
                    objectName: "weekday_" + modelData.rawValue
                    day: modelData
                    selected: card.config.weekday === modelData.rawValue
                    tapAction: function () {
                        card.edit({ weekday: modelData.rawValue });
                    }
                }
            }
        }
    }
}
