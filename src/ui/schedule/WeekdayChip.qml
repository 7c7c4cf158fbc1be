import QtQuick
import Dustoria

// One weekday button of the weekly schedule. A radio button to assistive technology, which
// reads the selected day as checked.
RadioBase {
    id: chip

    required property var day // {rawValue, shortName}
    property bool selected: false
    property var tapAction: function () {}

    // 0 → unselected look, 1 → selected look, moved by a spring so colours glide.
    property real selection: chip.selected ? 1 : 0
    Behavior on selection {
        Spring {
            spring: Theme.spring(0.3, 0.7)
        }
    }

    text: chip.day.shortName
    leftPadding: 12
    rightPadding: 12
    topPadding: 7
    bottomPadding: 7
    isOn: chip.selected
    onSwitchRequested: chip.tapAction()
    focusRadius: Theme.radiusM

    contentItem: Text {
        text: chip.text
        font.pixelSize: Theme.textFootnote
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        color: Theme.mix(Theme.textPrimary, Qt.rgba(1, 1, 1, 1), chip.selection)
    }
    background: Rectangle {
        radius: Theme.radiusM
        color: Theme.mix(Theme.withAlpha(Theme.textPrimary, 0.06),
                         Theme.withAlpha(Theme.systemBlue, 0.85), chip.selection)
    }
}
