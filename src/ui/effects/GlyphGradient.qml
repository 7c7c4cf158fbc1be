import QtQuick
import Qt5Compat.GraphicalEffects
import Dustoria

// A glyph (`glyph`, hidden by its owner) filled with the brand gradient.
Item {
    id: filled
    property Item glyph
    LinearGradient {
        id: brandFill
        anchors.fill: parent
        visible: false
        start: Qt.point(0, 0)
        end: Qt.point(width, height)
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.brandGradient[0] }
            GradientStop { position: 1; color: Theme.brandGradient[1] }
        }
    }
    OpacityMask {
        anchors.fill: parent
        source: brandFill
        maskSource: filled.glyph
    }
}
