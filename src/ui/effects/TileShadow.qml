import QtQuick
import Qt5Compat.GraphicalEffects
import Dustoria

// The soft blue shadow under the application's tile (TrayPanelBrandTile).
Item {
    GradientFill {
        id: fill
        anchors.fill: parent
        radius: Theme.radiusL
        diagonal: true
        stops: Theme.brandGradient
        visible: false
    }
    DropShadow {
        anchors.fill: fill
        source: fill
        verticalOffset: 2
        radius: 6
        samples: 13
        color: Theme.withAlpha(Theme.accentBlue, 0.4)
    }
}
