import QtQuick
import QtQuick.Controls
import Dustoria

// One weekday button of the weekly schedule.
// A radio button underneath, so assistive technology reads the selected day as checked.
RadioButton {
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
    autoExclusive: false
    checked: chip.selected
    indicator: null
    Accessible.name: chip.day.shortName
    Accessible.onPressAction: chip.checked = true
    // Follows the checked state (clicks, keys and assistive technology's actions all change
    // it), then ties it to the stored weekday again.
    onCheckedChanged: {
        if (chip.checked && !chip.selected)
            chip.tapAction();
        chip.checked = Qt.binding(() => chip.selected);
    }

    contentItem: Text {
        text: chip.text
        font.pixelSize: 11
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        color: Theme.mix(Theme.textPrimary, Qt.rgba(1, 1, 1, 1), chip.selection)
    }
    background: Rectangle {
        radius: 8
        color: Theme.mix(Theme.withAlpha(Theme.textPrimary, 0.06),
                         Theme.withAlpha(Theme.systemBlue, 0.85), chip.selection)
        border.width: chip.visualFocus ? 2 : 0
        border.color: Theme.systemBlue
    }
}
