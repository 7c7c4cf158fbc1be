import QtQuick
import QtQuick.Shapes
import Dustoria

// A ring gauge: a soft glow that grows with the progress, a faint track, the filled arc from
// the top going clockwise, and a short highlight travelling around the ring every 5 s (while
// there is an arc; held where it is while the window rests).
Item {
    id: gauge

    property real progress: 0
    property real size: 78
    property real lineWidth: 8
    property color accent: Theme.accentBlue
    property real shimmer: 0

    readonly property real clampedProgress: Math.max(0, Math.min(1, gauge.progress))
    readonly property real glowScale: 0.8 + 0.3 * gauge.clampedProgress
    readonly property bool highlightShown: gauge.clampedProgress > 0
    // The drawn fraction follows `progress` with a critically damped spring.
    property real shownProgress: gauge.clampedProgress
    Behavior on shownProgress {
        Spring { spring: Theme.spring(0.7, 1.0) }
    }

    readonly property real radius: (gauge.size - gauge.lineWidth) / 2

    width: gauge.size
    height: gauge.size
    implicitWidth: gauge.size
    implicitHeight: gauge.size

    Accessible.role: Accessible.ProgressBar
    Accessible.name: "Selected share of what was found: " + Math.round(gauge.clampedProgress * 100) + "%"

    // 1. Glow. The software renderer draws no effect: a plain stand-in there.
    Item {
        id: glow
        objectName: "gaugeGlow"
        anchors.fill: parent
        scale: gauge.glowScale
        Behavior on scale {
            Spring { spring: Theme.spring(0.6, 1.0) }
        }
        Loader {
            anchors.fill: parent
            active: Rendering.shaderEffects
            source: "GaugeGlow.qml"
            onLoaded: item.gauge = gauge
        }
        // Without effects, the blurred disc as a radial gradient: even inside, fading out past
        // the rim.
        Loader {
            anchors.fill: parent
            active: !Rendering.shaderEffects
            sourceComponent: Shape {
                ShapePath {
                    strokeWidth: -1
                    fillGradient: RadialGradient {
                        centerX: gauge.size / 2
                        centerY: gauge.size / 2
                        centerRadius: gauge.size / 2 + 14
                        focalX: gauge.size / 2
                        focalY: gauge.size / 2
                        GradientStop { position: 0.0; color: Theme.withAlpha(gauge.accent, 0.18) }
                        GradientStop { position: 0.45; color: Theme.withAlpha(gauge.accent, 0.16) }
                        GradientStop { position: 1.0; color: "transparent" }
                    }
                    PathAngleArc {
                        centerX: gauge.size / 2
                        centerY: gauge.size / 2
                        radiusX: gauge.size / 2 + 14
                        radiusY: gauge.size / 2 + 14
                        startAngle: 0
                        sweepAngle: 360
                    }
                }
            }
        }
    }

    // 2. Track.
    Shape {
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeColor: Theme.withAlpha(PanelTheme.textPrimary, 0.08)
            strokeWidth: gauge.lineWidth
            fillColor: "transparent"
            PathAngleArc {
                centerX: gauge.size / 2
                centerY: gauge.size / 2
                radiusX: gauge.radius
                radiusY: gauge.radius
                startAngle: 0
                sweepAngle: 360
            }
        }
    }

    // 3. Arc, coloured by an angular gradient through the accent (in the accent alone where
    // the renderer draws no effect).
    Shape {
        id: arcShape
        objectName: "gaugeArc"
        anchors.fill: parent
        visible: !Rendering.shaderEffects
        layer.enabled: true
        layer.samples: 4
        readonly property real sweep: 360 * gauge.shownProgress
        ShapePath {
            strokeColor: Rendering.shaderEffects ? "white" : Theme.withAlpha(gauge.accent, 0.8)
            strokeWidth: gauge.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: gauge.size / 2
                centerY: gauge.size / 2
                radiusX: gauge.radius
                radiusY: gauge.radius
                startAngle: -90
                sweepAngle: arcShape.sweep
            }
        }
    }
    Loader {
        anchors.fill: parent
        active: Rendering.shaderEffects
        visible: arcShape.sweep > 0.01
        source: "ArcGradient.qml"
        onLoaded: {
            item.source = arcShape;
            item.gauge = gauge;
        }
    }

    // 4. Highlight.
    Shape {
        objectName: "gaugeHighlight"
        anchors.fill: parent
        visible: gauge.highlightShown
        opacity: 0.5
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeColor: Qt.rgba(1, 1, 1, 0.7)
            strokeWidth: gauge.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: gauge.size / 2
                centerY: gauge.size / 2
                radiusX: gauge.radius
                radiusY: gauge.radius
                startAngle: gauge.shimmer - 90
                sweepAngle: 360 * 0.025
            }
        }
    }

    NumberAnimation on shimmer {
        from: 0
        to: 360
        duration: 5000
        loops: Animation.Infinite
        running: gauge.visible && gauge.highlightShown
        paused: running && !Motion.ambient
    }
}
