import QtQuick
import QtQuick.Layouts
import Dustoria

// "Warn when free space falls below …": off by default; when on, one notification each time a
// measurement (after a scan or a cleanup, the scheduled ones included) finds less room on the
// home's disk than the chosen amount.
CardFrame {
    id: card

    required property HomeSpace space

    readonly property bool isOn: card.space.warnBelow > 0
    readonly property var choices: [1e9, 5e9, 10e9, 25e9]

    objectName: "lowSpaceCard"

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        Rectangle {
            implicitWidth: 36
            implicitHeight: 36
            radius: Theme.radiusXXL
            color: card.isOn ? Theme.withAlpha(Theme.warningOrange, 0.2)
                             : Theme.withAlpha(Theme.textSecondary, 0.2)
            SymbolIcon {
                anchors.centerIn: parent
                name: "internaldrive"
                size: 14
                bold: true
                color: card.isOn ? Theme.warningOrange : Theme.textSecondary
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                text: "Low disk space"
                font.pixelSize: Theme.textHeadline
                font.weight: Font.DemiBold
                color: Theme.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                Layout.fillWidth: true
                text: "Warn when free space on the home's disk falls below the amount chosen."
                wrapMode: Text.Wrap
                font.pixelSize: Theme.textFootnote
                color: Theme.textSecondary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        ToggleSwitch {
            objectName: "lowSpaceSwitch"
            isOn: card.isOn
            Accessible.name: "Warn when free space falls below"
            onSwitchRequested: on => card.space.warnBelow = on ? 5e9 : 0
        }
    }

    Row {
        objectName: "lowSpaceChoices"
        visible: card.isOn
        spacing: 6
        Repeater {
            model: card.choices
            WeekdayChip {
                required property var modelData
                required property int index
                objectName: "lowSpaceChoice" + index
                day: ({ rawValue: modelData, shortName: Format.byteCount(modelData) })
                selected: card.space.warnBelow === modelData
                tapAction: function () { card.space.warnBelow = modelData }
            }
        }
    }
}
