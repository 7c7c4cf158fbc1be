import QtQuick
import Dustoria

// A blurred shadow drawn without shader effects, for the software renderer: rounded layers
// growing outwards, each fainter, so that the shade is as dark as `color` at the shape's edge
// and fades to nothing `blur` pixels out. Fill the shape's bounds with it, offset as wanted.
Item {
    id: shadow

    property color color: "black"
    property real blur: 8
    property real radius: 0
    readonly property int layers: 4

    Repeater {
        model: shadow.layers
        Rectangle {
            required property int index
            readonly property real spread: shadow.blur * (index + 1) / shadow.layers
            x: -spread
            y: -spread
            width: shadow.width + 2 * spread
            height: shadow.height + 2 * spread
            radius: shadow.radius + spread
            color: Theme.withAlpha(shadow.color, 1 / shadow.layers)
        }
    }
}
