import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dustoria

// On/off switch, the next run and "Run now".
PanelStyle {
    id: card

    required property var schedule
    // Bumped by the screen at least once a minute so the relative text is measured afresh.
    property int clockTick: 0

    readonly property bool isOn: card.schedule.config.enabled === true
    readonly property bool hasNextRun: card.isOn && card.schedule.nextRun !== null
                                       && card.schedule.nextRun !== undefined

    function edit(key, value) {
        const config = Object.assign({}, card.schedule.config);
        config[key] = value;
        card.schedule.applyConfig(config);
    }

    function nextRunLine(tick) {
        void tick;
        if (card.hasNextRun)
            return "Next run " + Format.relativeDate(card.schedule.nextRun);
        return "Toggle on to enable automatic cleanup";
    }

    objectName: "statusCard"
    onIsOnChanged: stateSymbol.bounce()
    stroke: card.isOn ? Theme.withAlpha(Theme.systemGreen, 0.4) : Qt.rgba(1, 1, 1, 0.05)

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        Rectangle {
            implicitWidth: 36
            implicitHeight: 36
            radius: 18
            color: card.isOn ? Theme.withAlpha(Theme.systemGreen, 0.2)
                                 : Theme.withAlpha(Theme.textSecondary, 0.2)
            SymbolIcon {
                id: stateSymbol
                objectName: "statusSymbol"
                anchors.centerIn: parent
                name: card.isOn ? "play.fill" : "pause.fill"
                size: 14
                bold: true
                color: card.isOn ? Theme.systemGreen : Theme.textSecondary
            }
        }

        ColumnLayout {
            spacing: 2
            Text {
                objectName: "statusTitle"
                text: card.isOn ? "Schedule active" : "Schedule paused"
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Theme.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                objectName: "statusLine"
                text: card.nextRunLine(card.clockTick)
                font.pixelSize: 11
                color: Theme.textSecondary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Item {
            Layout.fillWidth: true
        }

        Switch {
            id: enabledSwitch
            objectName: "enabledSwitch"
            checked: card.isOn
            Accessible.name: "Scheduled cleanup"
            Accessible.onPressAction: toggle()
            Accessible.description: card.isOn ? "Schedule active" : "Schedule paused"
            // Reacts to the checked state itself, not to clicks: assistive technology's toggle
            // action changes it without a click. The store's answer is the truth: the knob is
            // tied to it again at once.
            onCheckedChanged: {
                if (checked !== card.isOn)
                    card.edit("enabled", checked);
                checked = Qt.binding(() => card.isOn);
            }
            indicator: Rectangle {
                implicitWidth: 38
                implicitHeight: 22
                x: enabledSwitch.leftPadding
                y: (enabledSwitch.height - height) / 2
                radius: 11
                color: enabledSwitch.checked ? Theme.systemGreen : Qt.rgba(1, 1, 1, 0.16)
                border.width: enabledSwitch.visualFocus ? 2 : 0
                border.color: Theme.systemBlue
                Rectangle {
                    width: 18
                    height: 18
                    radius: 9
                    y: 2
                    x: enabledSwitch.checked ? parent.width - width - 2 : 2
                    color: "white"
                    Behavior on x {
                        Spring {
                            spring: Theme.snap
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        visible: card.hasNextRun
        Layout.fillWidth: true
        implicitHeight: 1
        color: Qt.rgba(1, 1, 1, 0.35)
        opacity: 0.25
    }

    RowLayout {
        objectName: "nextRunRow"
        visible: card.hasNextRun
        Layout.fillWidth: true
        spacing: 14

        InfoTile {
            objectName: "nextRunTile"
            label: "NEXT RUN"
            icon: "clock"
            value: card.hasNextRun ? Format.dateTime(card.schedule.nextRun) : ""
            accent: Theme.textSecondary
        }
        InfoTile {
            objectName: "runningTile"
            visible: card.schedule.isRunning
            label: "STATUS"
            icon: "hourglass"
            value: "Running…"
            accent: Theme.systemBlue
        }
        Item {
            Layout.fillWidth: true
        }
        Button {
            id: runNow
            objectName: "runNowButton"
            text: "Run now"
            enabled: !card.schedule.isRunning
            // Only while there is a schedule to run ahead of time.
            visible: card.hasNextRun
            leftPadding: 14
            rightPadding: 14
            topPadding: 8
            bottomPadding: 8
            Accessible.name: "Run now"
            onClicked: card.schedule.runNow()
            // Qt 6.4 leaves a control's accessible press action unconnected.
            Accessible.onPressAction: if (enabled) clicked()
            contentItem: RowLayout {
                spacing: 6
                SymbolIcon {
                    name: "play.circle.fill"
                    size: 12
                    color: "white"
                }
                Text {
                    text: runNow.text
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: "white"
                }
            }
            background: Item {
                opacity: runNow.enabled ? (runNow.down ? 0.85 : 1.0) : 0.45
                GradientFill {
                    anchors.fill: parent
                    radius: 9
                    stops: Theme.scheduleGradient
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 9
                    color: "transparent"
                    visible: runNow.visualFocus
                    border.width: 2
                    border.color: Theme.systemBlue
                }
            }
        }
    }
}
