import QtQuick
import QtQuick.Shapes

// A rectangle filled with a linear gradient from its top-leading to its bottom-trailing corner,
// its GradientStop children as the stops. A shape rather than a graphical effect, so that the
// software renderer draws it too.
Shape {
    id: tint
    default property alias stops: gradient.stops

    ShapePath {
        strokeWidth: -1
        fillGradient: LinearGradient {
            id: gradient
            x1: 0
            y1: 0
            x2: tint.width
            y2: tint.height
        }
        startX: 0
        startY: 0
        PathLine { x: tint.width; y: 0 }
        PathLine { x: tint.width; y: tint.height }
        PathLine { x: 0; y: tint.height }
        PathLine { x: 0; y: 0 }
    }
}
