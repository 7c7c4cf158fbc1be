import QtQuick
import Qt5Compat.GraphicalEffects
import Dustoria

// A CardFrame's 1-pixel outline in a diagonal gradient from `stroke` to `strokeEnd`.
LinearGradient {
    id: outline
    property CardFrame card
    start: Qt.point(0, 0)
    end: Qt.point(width, height)
    source: Rectangle {
        width: outline.width
        height: outline.height
        radius: outline.card ? outline.card.radius : 0
        color: "transparent"
        border.width: 1
        border.color: "white"
        visible: false
    }
    gradient: Gradient {
        GradientStop {
            position: 0
            color: outline.card ? outline.card.stroke : "transparent"
        }
        GradientStop {
            position: 1
            color: outline.card ? outline.card.strokeEnd : "transparent"
        }
    }
}
