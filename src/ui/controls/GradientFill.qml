import QtQuick
import QtQuick.Shapes
import Dustoria

// A rounded rectangle filled with a two-stop Theme gradient ([from, to]). Horizontal runs
// from the leading to the trailing edge (buttons, pills); diagonal from the top-leading to
// the bottom-trailing corner (icon tiles, badges).
Shape {
    id: fill
    property var stops: Theme.brandGradient
    property bool diagonal: false
    property real stopOpacity: 1
    property real radius: 0
    readonly property real r: Math.min(radius, width / 2, height / 2)

    antialiasing: true
    layer.enabled: true
    layer.samples: 4

    ShapePath {
        strokeWidth: -1
        fillGradient: LinearGradient {
            x1: 0; y1: 0
            x2: fill.width; y2: fill.diagonal ? fill.height : 0
            GradientStop { position: 0; color: Theme.withAlpha(fill.stops[0], fill.stopOpacity) }
            GradientStop { position: 1; color: Theme.withAlpha(fill.stops[1], fill.stopOpacity) }
        }
        startX: fill.r; startY: 0
        PathLine { x: fill.width - fill.r; y: 0 }
        PathArc { x: fill.width; y: fill.r; radiusX: fill.r; radiusY: fill.r }
        PathLine { x: fill.width; y: fill.height - fill.r }
        PathArc { x: fill.width - fill.r; y: fill.height; radiusX: fill.r; radiusY: fill.r }
        PathLine { x: fill.r; y: fill.height }
        PathArc { x: 0; y: fill.height - fill.r; radiusX: fill.r; radiusY: fill.r }
        PathLine { x: 0; y: fill.r }
        PathArc { x: fill.r; y: 0; radiusX: fill.r; radiusY: fill.r }
    }
}
