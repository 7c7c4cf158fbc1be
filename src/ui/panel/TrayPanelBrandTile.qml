import QtQuick
import Dustoria

// The application's tile: a rounded square in the brand gradient with a white symbol and a
// soft blue shadow.
Item {
    id: tile

    property string symbol: "square.stack.3d.up.fill"
    property int symbolSize: 14
    property bool pulsing: false

    implicitWidth: 30
    implicitHeight: 30
    Accessible.ignored: true

    // The software renderer draws no effect: a plain stand-in for the shadow there.
    Loader {
        anchors.fill: parent
        active: Rendering.shaderEffects
        source: "TileShadow.qml"
    }
    Loader {
        anchors.fill: parent
        anchors.topMargin: 2
        anchors.bottomMargin: -2
        active: !Rendering.shaderEffects
        sourceComponent: SoftShadow {
            blur: 3
            radius: Theme.radiusL
            color: Theme.withAlpha(Theme.accentBlue, 0.4)
        }
    }
    GradientFill {
        anchors.fill: parent
        radius: Theme.radiusL
        diagonal: true
        stops: Theme.brandGradient
    }
    SymbolIcon {
        objectName: "tileSymbol"
        anchors.centerIn: parent
        name: tile.symbol
        size: tile.symbolSize
        color: "white"
        pulsing: tile.pulsing
    }
}
