import QtQuick
import QtQuick.Layouts
import Dustoria

// "Start at login": the desktop starts Dustoria in the background when the user logs in, so the
// schedule can run without the window. While the schedule is on and this is off, a line says
// that the schedule runs only while Dustoria runs, with a button that turns this on.
CardFrame {
    id: card

    required property ScheduleStore schedule
    required property StartAtLogin startAtLogin

    readonly property bool isOn: card.startAtLogin.enabled
    readonly property bool needed: card.schedule.config.enabled === true && !card.isOn

    objectName: "loginCard"

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        Rectangle {
            implicitWidth: 36
            implicitHeight: 36
            radius: Theme.radiusXXL
            color: card.isOn ? Theme.withAlpha(Theme.accentTeal, 0.2)
                             : Theme.withAlpha(Theme.textSecondary, 0.2)
            SymbolIcon {
                anchors.centerIn: parent
                name: "power"
                size: 14
                bold: true
                color: card.isOn ? Theme.accentTeal : Theme.textSecondary
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                text: "Start at login"
                font.pixelSize: Theme.textHeadline
                font.weight: Font.DemiBold
                color: Theme.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                Layout.fillWidth: true
                text: "Start Dustoria in the background when you log in."
                wrapMode: Text.Wrap
                font.pixelSize: Theme.textFootnote
                color: Theme.textSecondary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            // Why the last change did not take; the switch shows what is really there.
            Text {
                objectName: "startAtLoginError"
                Layout.fillWidth: true
                visible: text !== ""
                text: card.startAtLogin.error
                wrapMode: Text.Wrap
                font.pixelSize: Theme.textFootnote
                color: Theme.systemOrange
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        ToggleSwitch {
            objectName: "startAtLoginSwitch"
            isOn: card.isOn
            Accessible.name: "Start at login"
            onSwitchRequested: on => card.startAtLogin.setEnabled(on)
        }
    }

    RowLayout {
        objectName: "startAtLoginHint"
        visible: card.needed
        Layout.fillWidth: true
        spacing: 10

        SymbolIcon {
            name: "info.circle.fill"
            size: 12
            color: Theme.systemOrange
        }
        Text {
            objectName: "startAtLoginHintLine"
            Layout.fillWidth: true
            text: "The schedule runs only while Dustoria runs."
            wrapMode: Text.Wrap
            font.pixelSize: Theme.textFootnote
            color: Theme.textPrimary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        SecondaryButton {
            objectName: "startAtLoginHintButton"
            text: "Start at login"
            symbol: "power"
            textSize: Theme.textFootnote
            topPadding: 6
            bottomPadding: 6
            onClicked: card.startAtLogin.setEnabled(true)
        }
    }
}
