import QtQuick
import QtQuick.Layouts
import Dustoria

// On/off switch, the next run and "Run now".
CardFrame {
    id: card

    required property ScheduleStore schedule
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
            radius: Theme.radiusXXL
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
                font.pixelSize: Theme.textHeadline
                font.weight: Font.DemiBold
                color: Theme.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                objectName: "statusLine"
                text: card.nextRunLine(card.clockTick)
                font.pixelSize: Theme.textFootnote
                color: Theme.textSecondary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            // Why the last attempt did not run (another process was running the schedule).
            Text {
                objectName: "statusNotice"
                visible: text !== ""
                text: card.schedule.notice || ""
                font.pixelSize: Theme.textFootnote
                color: Theme.systemOrange
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Item {
            Layout.fillWidth: true
        }

        ToggleSwitch {
            id: enabledSwitch
            objectName: "enabledSwitch"
            isOn: card.isOn
            Accessible.name: "Scheduled cleanup"
            Accessible.description: card.isOn ? "Schedule active" : "Schedule paused"
            onSwitchRequested: on => card.edit("enabled", on)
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
        // Ends the run under way: nothing more is cleaned, and the record says it stopped.
        SecondaryButton {
            objectName: "stopRunButton"
            visible: card.schedule.isRunning
            text: "Stop"
            Accessible.name: "Stop the scheduled run"
            onClicked: card.schedule.stopRun()
        }
        PrimaryButton {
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
            spacing: 6
            radius: Theme.radiusL
            disabledContentOpacity: 1
            stops: Theme.scheduleGradient
            symbol: "play.circle.fill"
            symbolSize: 12
            textSize: Theme.textBody
            onClicked: card.schedule.runNow()
        }
    }
}
