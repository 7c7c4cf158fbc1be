import QtQuick
import Dustoria

// A push button of a confirmation dialog: the default one is filled, a destructive one red.
SecondaryButton {
    id: button

    property bool isDefault: false
    property bool destructive: false

    leftPadding: 14
    rightPadding: 14
    topPadding: 7
    bottomPadding: 7
    radius: Theme.radiusM
    textWeight: button.isDefault ? Font.DemiBold : Font.Medium
    foreground: button.destructive ? Theme.dangerRed : Theme.textPrimary
    fill: button.isDefault ? Theme.withAlpha(Theme.systemBlue, 0.85)
                           : Theme.withAlpha(Theme.textPrimary, 0.08)
    downFill: button.isDefault ? Theme.withAlpha(Theme.systemBlue, 0.7)
                               : Theme.withAlpha(Theme.textPrimary, 0.16)
    Accessible.description: button.isDefault ? "Default button" : ""
}
