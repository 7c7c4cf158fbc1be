import QtQuick
import Dustoria

// One system symbol drawn with its Material Icons glyph, at a point size and colour.
Text {
    id: icon
    property string name
    property real size: 13
    property bool bold: false
    // A slight scale animation the screens use for "pulse" and "bounce" symbol effects. The
    // pulse plays while `pulsing` and the symbol is visible. A pulse for work under way runs
    // with the work; one that marks a state also asks Motion.ambient, so that it rests with
    // the window.
    property bool pulsing: false

    // No name, no glyph (a button without a symbol).
    text: name === "" ? "" : Symbols.glyph(name)
    font.family: Symbols.fontFamily()
    // Material glyphs sit in a square em box; a little larger reads like the system symbols.
    font.pixelSize: Math.round(size * 1.25)
    font.weight: bold ? Font.Bold : Font.Normal
    color: Theme.textPrimary
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
    Accessible.ignored: true

    // The animations are made the first time they are needed: symbols sit in every row of a
    // list, and most never pulse or bounce.
    property Animation pulse: null
    property Animation bouncing: null
    onPulsingChanged: if (pulsing && !pulse) pulse = pulseAnimation.createObject(icon)
    Component.onCompleted: if (pulsing && !pulse) pulse = pulseAnimation.createObject(icon)
    Component {
        id: pulseAnimation
        SequentialAnimation {
            running: icon.pulsing && icon.visible
            loops: Animation.Infinite
            alwaysRunToEnd: true
            NumberAnimation { target: icon; property: "opacity"; to: 0.35; duration: 650; easing.type: Easing.InOutSine }
            NumberAnimation { target: icon; property: "opacity"; to: 1.0; duration: 650; easing.type: Easing.InOutSine }
        }
    }

    function bounce() {
        if (!bouncing)
            bouncing = bounceAnimation.createObject(icon)
        bouncing.restart()
    }
    Component {
        id: bounceAnimation
        SequentialAnimation {
            NumberAnimation { target: icon; property: "scale"; to: 1.22; duration: 110; easing.type: Easing.OutQuad }
            Spring { target: icon; property: "scale"; to: 1.0; spring: Theme.spring(0.35, 0.5) }
        }
    }
}
