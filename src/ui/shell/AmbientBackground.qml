import QtQuick
import QtQuick.Shapes
import Dustoria

// The window background: the base colour and two slowly drifting glows tinted by `accent`. The
// glows hold still while the window rests (Motion) and drift on from there.
Item {
    id: root
    clip: true
    property color accent: Theme.accentBlue
    // Drift position 0..1, swept back and forth while shown.
    property real phase: 0

    Rectangle {
        anchors.fill: parent
        color: Theme.windowBackground
    }

    // A radial gradient from the tint (at `strength`) to clear between radii 30 and 520,
    // centred on a unit point of the view. Drifting moves the item, the gradient is static.
    component Glow: Shape {
        id: glow
        property real unitX
        property real unitY
        property real strength
        property color tint
        x: parent.width * unitX - 520
        y: parent.height * unitY - 520
        width: 1040
        height: 1040
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: 520; centerY: 520; centerRadius: 520
                focalX: 520; focalY: 520; focalRadius: 30
                GradientStop { position: 0; color: Theme.withAlpha(glow.tint, glow.strength) }
                GradientStop { position: 1; color: Theme.withAlpha(glow.tint, 0) }
            }
            startX: 0; startY: 0
            PathLine { x: 1040; y: 0 }
            PathLine { x: 1040; y: 1040 }
            PathLine { x: 0; y: 1040 }
            PathLine { x: 0; y: 0 }
        }
    }

    Glow {
        objectName: "topGlow"
        unitX: 0.15 + 0.05 * root.phase
        unitY: 0.10
        strength: 0.22
        tint: root.accent
    }
    Glow {
        objectName: "bottomGlow"
        unitX: 0.85 - 0.05 * root.phase
        unitY: 0.95
        strength: 0.14
        tint: root.accent
    }

    Behavior on accent { ColorAnimation { duration: 450; easing.type: Easing.OutCubic } }

    SequentialAnimation on phase {
        id: drift
        running: root.visible
        paused: running && !Motion.ambient
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 6000; easing.type: Easing.InOutSine }
        NumberAnimation { from: 1; to: 0; duration: 6000; easing.type: Easing.InOutSine }
    }
}
