import QtQuick
import QtQuick.Shapes
import Dustoria

// The large ring gauge: `selected` bytes filled against `total`, with a halo and a glint
// circling the ring (held where it is while the window rests).
Item {
    id: gauge
    property double selected: 0
    property double total: 0
    property color accent: Theme.accentBlue
    property string title: ""
    property string caption: ""

    readonly property real fraction: total >= 1 ? Math.min(selected / total, 1) : 0
    // The fraction as drawn, following `fraction` with the ring's spring.
    property real shownFraction: fraction
    Behavior on shownFraction { Spring { spring: Theme.spring(0.7, 1.0) } }
    readonly property string valueText: Format.byteCount(selected)

    // Drawn at 260 and scaled to this.
    property real diameter: 260
    implicitWidth: diameter
    implicitHeight: diameter
    Accessible.role: Accessible.ProgressBar
    Accessible.name: title + " " + valueText + ", " + caption

    Item {
        id: face
        anchors.centerIn: parent
        width: 260
        height: 260
        scale: gauge.diameter / 260

        // Halo.
        Shape {
            id: halo
            objectName: "halo"
            anchors.centerIn: parent
            width: 240; height: 240
            property real haloScale: 0.6 + 0.4 * gauge.fraction
            scale: haloScale
            Behavior on haloScale { Spring { spring: Theme.spring(0.8, 1.0) } }
            ShapePath {
                strokeWidth: -1
                fillGradient: RadialGradient {
                    centerX: 120; centerY: 120; centerRadius: 120
                    focalX: 120; focalY: 120; focalRadius: 0
                    GradientStop { position: 0; color: Theme.withAlpha(gauge.accent, 0.25) }
                    GradientStop { position: 0.55; color: Theme.withAlpha(gauge.accent, 0.14) }
                    GradientStop { position: 1; color: Theme.withAlpha(gauge.accent, 0) }
                }
                PathAngleArc { centerX: 120; centerY: 120; radiusX: 120; radiusY: 120; startAngle: 0; sweepAngle: 360 }
            }
        }

        // Track and progress arc (an angular gradient, drawn on a canvas).
        Canvas {
            id: ring
            objectName: "ring"
            anchors.centerIn: parent
            width: 236; height: 236
            property real fraction: gauge.shownFraction
            onFractionChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                const c = width / 2, r = 110
                ctx.lineWidth = 14
                ctx.lineCap = "butt"
                ctx.strokeStyle = Qt.rgba(1, 1, 1, 0.08)
                ctx.beginPath()
                ctx.arc(c, c, r, 0, 2 * Math.PI)
                ctx.stroke()
                if (fraction <= 0)
                    return
                const a = gauge.accent
                // Qt's conical gradient runs counter-clockwise from the given angle.
                const g = ctx.createConicalGradient(c, c, Math.PI / 2)
                g.addColorStop(0, Qt.rgba(a.r, a.g, a.b, 0.85))
                g.addColorStop(0.33, Qt.rgba(a.r, a.g, a.b, 0.6))
                g.addColorStop(0.66, Qt.rgba(a.r, a.g, a.b, 1.0))
                g.addColorStop(1, Qt.rgba(a.r, a.g, a.b, 0.85))
                ctx.strokeStyle = g
                ctx.lineCap = "round"
                ctx.beginPath()
                ctx.arc(c, c, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * fraction)
                ctx.stroke()
            }
        }

        // Glint: a short white arc circling the ring every 4 seconds.
        Shape {
            id: glint
            objectName: "glint"
            anchors.centerIn: parent
            width: 236; height: 236
            visible: gauge.fraction > 0
            opacity: 0.5
            ShapePath {
                strokeColor: Qt.rgba(1, 1, 1, 0.85)
                strokeWidth: 14
                capStyle: ShapePath.RoundCap
                fillColor: "transparent"
                PathAngleArc { centerX: 118; centerY: 118; radiusX: 110; radiusY: 110; startAngle: -90; sweepAngle: 7.2 }
            }
            RotationAnimation on rotation {
                from: 0; to: 360; duration: 4000
                loops: Animation.Infinite
                running: glint.visible
                paused: running && !Motion.ambient
            }
        }

        Column {
            anchors.centerIn: parent
            spacing: 6
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: gauge.title.toUpperCase()
                font.pixelSize: Theme.textCaption
                font.bold: true
                font.letterSpacing: 1.5
                color: Theme.textSecondary
            }
            Text {
                objectName: "gaugeValue"
                anchors.horizontalCenter: parent.horizontalCenter
                text: gauge.valueText
                font.pixelSize: Theme.textDisplay
                font.bold: true
                color: gauge.accent
            }
            Text {
                objectName: "gaugeCaption"
                anchors.horizontalCenter: parent.horizontalCenter
                text: gauge.caption
                font.pixelSize: Theme.textFootnote
                color: Theme.textSecondary
            }
        }
    }
}
