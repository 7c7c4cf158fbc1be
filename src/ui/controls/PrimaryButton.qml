import QtQuick
import Dustoria

// The call to action: white symbol and text on a two-stop Theme gradient, leading to trailing
// ("Scan disk", "Move to Trash", "Run now"). Optionally grows while hovered and casts a shadow:
// a solid offset one, or a soft one when `shadowBlur` is above 0.
ButtonBase {
    id: button

    property var stops: Theme.brandGradient
    property string symbol
    property real symbolSize: 13
    property bool symbolBold: false
    property bool pulsing: false
    property int textSize: Theme.textCallout
    property real radius: Theme.radiusL
    property real hoverScale: 1
    property color shadowColor: "transparent"
    property real shadowOffset: 0
    property real shadowBlur: 0
    // How much of the fill and of the content is left while disabled.
    property real disabledFillOpacity: 0.45
    property real disabledContentOpacity: 0.55
    // The symbol, for its bounce().
    readonly property alias symbolItem: icon

    leftPadding: 18
    rightPadding: 18
    topPadding: 10
    bottomPadding: 10
    spacing: 8
    focusRadius: radius
    scale: hovered ? hoverScale : 1
    Behavior on scale {
        Spring {
            spring: Theme.spring(0.3, 0.7)
        }
    }

    background: Item {
        opacity: !button.enabled ? button.disabledFillOpacity : button.down ? 0.85 : 1
        Rectangle {
            visible: button.shadowBlur <= 0 && button.shadowColor.a > 0
            anchors.fill: parent
            anchors.topMargin: button.shadowOffset
            anchors.bottomMargin: -button.shadowOffset
            radius: button.radius
            color: button.shadowColor
        }
        // Made only when asked for: a graphical effect builds its shaders (and writes them to
        // the cache folder) as soon as it exists. The software renderer draws no effect: a
        // plain stand-in there.
        Loader {
            anchors.fill: parent
            active: button.shadowBlur > 0 && Rendering.shaderEffects
            source: "ButtonShadow.qml"
            onLoaded: {
                item.source = fill;
                item.button = button;
            }
        }
        Loader {
            anchors.fill: parent
            anchors.topMargin: button.shadowOffset
            anchors.bottomMargin: -button.shadowOffset
            active: button.shadowBlur > 0 && !Rendering.shaderEffects
            sourceComponent: SoftShadow {
                blur: button.shadowBlur / 2
                radius: button.radius
                color: button.shadowColor
            }
        }
        GradientFill {
            id: fill
            anchors.fill: parent
            radius: button.radius
            stops: button.stops
        }
    }

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        opacity: button.enabled ? 1 : button.disabledContentOpacity
        Row {
            id: label
            anchors.centerIn: parent
            spacing: button.spacing
            SymbolIcon {
                id: icon
                anchors.verticalCenter: parent.verticalCenter
                visible: button.symbol !== ""
                name: button.symbol
                size: button.symbolSize
                bold: button.symbolBold
                pulsing: button.pulsing
                color: "white"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font.pixelSize: button.textSize
                font.weight: Font.DemiBold
                color: "white"
            }
        }
    }
}
