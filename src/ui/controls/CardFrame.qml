import QtQuick
import QtQuick.Layouts
import Dustoria

// The frame of a card or a floating panel: a rounded fill (the regular material unless told)
// with a 1-pixel outline and, if given a colour, a shadow under it. The outline is `stroke`,
// or a gradient from `stroke` at the top-leading corner to `strokeEnd` at the bottom-trailing
// one. The shadow is solid and offset, or soft when `shadowBlur` is above 0. Children go into
// a column inset by the paddings; `hovered` tells whether the pointer is over the frame.
Item {
    id: frame

    property real radius: Theme.radiusXXL
    property color fill: Theme.regularMaterial
    property color stroke: Qt.rgba(1, 1, 1, 0.06)
    property color strokeEnd: stroke
    property color shadowColor: "transparent"
    property real shadowOffset: 0
    property real shadowBlur: 0
    property real padding: 20
    property real verticalPadding: padding
    readonly property bool hovered: hover.hovered
    property alias spacing: body.spacing
    default property alias content: body.data

    implicitWidth: body.implicitWidth + 2 * padding
    implicitHeight: body.implicitHeight + 2 * verticalPadding

    HoverHandler {
        id: hover
    }

    Rectangle {
        visible: frame.shadowBlur <= 0 && frame.shadowColor.a > 0
        anchors.fill: parent
        anchors.topMargin: frame.shadowOffset
        anchors.bottomMargin: -frame.shadowOffset
        radius: frame.radius
        color: frame.shadowColor
    }
    // The effects are made only when asked for: a graphical effect builds its shaders (and
    // writes them to the cache folder) as soon as it exists. The software renderer draws no
    // effect: there the soft shadow has a plain stand-in and the outline one colour.
    Loader {
        anchors.fill: parent
        anchors.topMargin: frame.shadowOffset
        anchors.bottomMargin: -frame.shadowOffset
        active: frame.shadowBlur > 0 && Rendering.shaderEffects
        source: "CardGlow.qml"
        onLoaded: item.card = frame
    }
    Loader {
        anchors.fill: parent
        anchors.topMargin: frame.shadowOffset
        anchors.bottomMargin: -frame.shadowOffset
        active: frame.shadowBlur > 0 && !Rendering.shaderEffects
        sourceComponent: SoftShadow {
            blur: frame.shadowBlur
            radius: frame.radius
            color: frame.shadowColor
        }
    }

    Rectangle {
        id: surface
        anchors.fill: parent
        radius: frame.radius
        color: frame.fill
        border.width: outline.active ? 0 : 1
        border.color: frame.stroke
    }
    Loader {
        id: outline
        anchors.fill: parent
        active: Rendering.shaderEffects && !Qt.colorEqual(frame.stroke, frame.strokeEnd)
        source: "CardOutline.qml"
        onLoaded: item.card = frame
    }

    ColumnLayout {
        id: body
        anchors.fill: parent
        anchors.leftMargin: frame.padding
        anchors.rightMargin: frame.padding
        anchors.topMargin: frame.verticalPadding
        anchors.bottomMargin: frame.verticalPadding
        spacing: 14
    }
}
