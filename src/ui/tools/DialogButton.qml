import QtQuick
import QtQuick.Controls
import Dustoria

// A push button of a confirmation dialog: the default one is filled, a destructive one red.
Button {
    id: button

    property bool isDefault: false
    property bool destructive: false

    leftPadding: 14
    rightPadding: 14
    topPadding: 7
    bottomPadding: 7
    Accessible.name: button.text
    Accessible.description: button.isDefault ? "Default button" : ""

    contentItem: Text {
        text: button.text
        font.pixelSize: 12
        font.weight: button.isDefault ? Font.DemiBold : Font.Medium
        color: button.destructive ? Theme.dangerRed : Theme.textPrimary
        horizontalAlignment: Text.AlignHCenter
    }
    background: Rectangle {
        radius: 7
        color: button.isDefault ? Theme.withAlpha(Theme.systemBlue, button.down ? 0.7 : 0.85)
                                : Theme.withAlpha(Theme.textPrimary, button.down ? 0.16 : 0.08)
        border.width: button.visualFocus ? 2 : 0
        border.color: Theme.systemBlue
    }
}
