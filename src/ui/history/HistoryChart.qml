import QtQuick
import Dustoria

// Per cleanup, oldest at the left: a bar of the bytes moved to the Trash with the bytes deleted
// for good stacked on it (the left scale), and a dot for the home's free space after it (the
// right scale, its own range), joined where consecutive cleanups were measured. Plain
// rectangles, so it draws the same with every renderer.
Item {
    id: chart

    // Maps with moved, erased and freeAfter (bytes; -1 when not measured) and day, oldest first.
    property var points: []
    // One sentence for assistive technology.
    property string summary

    readonly property color movedColor: Theme.accentBlue
    readonly property color erasedColor: Theme.warningOrange
    readonly property color freeColor: Theme.successGreen

    readonly property real maxBytes: {
        let top = 0
        for (const p of points)
            top = Math.max(top, p.moved + p.erased)
        return top
    }
    // The free-space scale: the measured range with some room, so a small change still shows;
    // a flat line sits in the middle.
    readonly property var freeRange: {
        let lo = -1, hi = -1
        for (const p of points) {
            if (p.freeAfter < 0)
                continue
            lo = lo < 0 ? p.freeAfter : Math.min(lo, p.freeAfter)
            hi = Math.max(hi, p.freeAfter)
        }
        if (hi < 0)
            return null
        const pad = hi - lo < hi * 0.02 ? Math.max(hi * 0.05, 1) : (hi - lo) * 0.15
        return { lo: Math.max(0, lo - pad), hi: hi + pad }
    }

    Accessible.role: Accessible.Chart
    Accessible.name: "Cleanups chart"
    Accessible.description: summary

    readonly property int axisWidth: 64
    readonly property int dayHeight: 18

    // The left scale: bytes per cleanup.
    Repeater {
        model: [1, 0.5, 0]
        delegate: Item {
            id: level
            required property real modelData
            width: chart.width
            y: plot.y + plot.height * (1 - modelData)
            Rectangle {
                x: plot.x
                width: plot.width
                height: 1
                color: Qt.rgba(1, 1, 1, level.modelData === 0 ? 0.16 : 0.06)
            }
            Text {
                objectName: "bytesAxisLabel"
                width: chart.axisWidth - 8
                y: -height / 2
                horizontalAlignment: Text.AlignRight
                text: Format.byteCount(Math.round(chart.maxBytes * level.modelData))
                font.pixelSize: Theme.textCaption
                color: Theme.textTertiary
            }
        }
    }
    // The right scale: free space after.
    Repeater {
        model: chart.freeRange ? [1, 0] : []
        delegate: Text {
            required property real modelData
            objectName: "freeAxisLabel"
            x: plot.x + plot.width + 8
            y: plot.y + plot.height * (1 - modelData) - height / 2
            text: Format.byteCount(Math.round(chart.freeRange.lo + (chart.freeRange.hi - chart.freeRange.lo) * modelData))
            font.pixelSize: Theme.textCaption
            color: Theme.withAlpha(chart.freeColor, 0.8)
        }
    }

    Item {
        id: plot
        x: chart.axisWidth
        y: 6
        width: Math.max(0, chart.width - 2 * chart.axisWidth)
        height: Math.max(0, chart.height - chart.dayHeight - y)

        readonly property real slot: chart.points.length > 0 ? width / chart.points.length : width
        readonly property real barWidth: Math.max(2, Math.min(28, slot * 0.6))

        function freeY(free) {
            const r = chart.freeRange
            return height * (1 - (free - r.lo) / (r.hi - r.lo))
        }

        Repeater {
            id: bars
            model: chart.points
            delegate: Item {
                id: bar
                required property var modelData
                required property int index
                objectName: "chartBar" + index
                readonly property real movedHeight: chart.maxBytes > 0 ? plot.height * modelData.moved / chart.maxBytes : 0
                readonly property real erasedHeight: chart.maxBytes > 0 ? plot.height * modelData.erased / chart.maxBytes : 0
                x: plot.slot * index + (plot.slot - width) / 2
                width: plot.barWidth
                height: plot.height
                Rectangle {
                    objectName: "movedBar"
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: bar.movedHeight
                    color: chart.movedColor
                }
                Rectangle {
                    objectName: "erasedBar"
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: bar.movedHeight
                    width: parent.width
                    height: bar.erasedHeight
                    color: chart.erasedColor
                }
            }
        }

        // Free space: a segment between each two measured neighbours, then the dots over them.
        Repeater {
            model: chart.freeRange ? chart.points.length - 1 : 0
            delegate: Rectangle {
                required property int index
                readonly property var from: chart.points[index]
                readonly property var to: chart.points[index + 1]
                readonly property real x0: plot.slot * (index + 0.5)
                readonly property real y0: from.freeAfter >= 0 ? plot.freeY(from.freeAfter) : 0
                readonly property real dx: plot.slot
                readonly property real dy: to.freeAfter >= 0 ? plot.freeY(to.freeAfter) - y0 : 0
                visible: from.freeAfter >= 0 && to.freeAfter >= 0
                x: x0
                y: y0 - height / 2
                width: Math.sqrt(dx * dx + dy * dy)
                height: 2
                transformOrigin: Item.Left
                rotation: Math.atan2(dy, dx) * 180 / Math.PI
                color: Theme.withAlpha(chart.freeColor, 0.7)
            }
        }
        Repeater {
            model: chart.freeRange ? chart.points : []
            delegate: Rectangle {
                required property var modelData
                required property int index
                objectName: "freeDot" + index
                visible: modelData.freeAfter >= 0
                width: 8
                height: 8
                radius: height / 2
                x: plot.slot * (index + 0.5) - width / 2
                y: (visible ? plot.freeY(modelData.freeAfter) : 0) - height / 2
                color: chart.freeColor
                border.color: Theme.windowBackground
                border.width: 1
            }
        }
    }

    // The first and the last day under the bars.
    Text {
        objectName: "firstDay"
        visible: chart.points.length > 1
        x: plot.x
        y: plot.y + plot.height + 4
        text: chart.points.length > 0 ? chart.points[0].day : ""
        font.pixelSize: Theme.textCaption
        color: Theme.textTertiary
    }
    Text {
        objectName: "lastDay"
        visible: chart.points.length > 0
        x: plot.x + plot.width - width
        y: plot.y + plot.height + 4
        text: chart.points.length > 0 ? chart.points[chart.points.length - 1].day : ""
        font.pixelSize: Theme.textCaption
        color: Theme.textTertiary
    }
}
