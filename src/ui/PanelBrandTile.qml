import QtQuick
import Qt5Compat.GraphicalEffects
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

    Rectangle {
        id: mask
        anchors.fill: parent
        radius: 9
        visible: false
    }
    DropShadow {
        anchors.fill: mask
        source: mask
        verticalOffset: 2
        radius: 6
        samples: 13
        color: Theme.withAlpha(Theme.accentBlue, 0.4)
    }
    LinearGradient {
        anchors.fill: parent
        source: mask
        start: Qt.point(0, 0)
        end: Qt.point(width, height)
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.accentBlue }
            GradientStop { position: 1; color: Theme.accentViolet }
        }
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
