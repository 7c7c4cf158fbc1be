import QtQuick
import Qt5Compat.GraphicalEffects
import Dustoria

// A MiniGauge's glow: a disc in its accent, blurred past its rim.
Item {
    id: glow
    property MiniGauge gauge
    Item {
        id: disc
        anchors.fill: parent
        visible: false
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: glow.gauge ? Theme.withAlpha(glow.gauge.accent, 0.18) : "transparent"
        }
    }
    FastBlur {
        anchors.fill: parent
        source: disc
        radius: 14 * 2
        transparentBorder: true
    }
}
