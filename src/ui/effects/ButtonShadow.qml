import QtQuick
import Qt5Compat.GraphicalEffects
import Dustoria

// A PrimaryButton's soft shadow, cast by its fill (`source`).
DropShadow {
    property PrimaryButton button
    verticalOffset: button ? button.shadowOffset : 0
    radius: button ? button.shadowBlur : 0
    samples: 21
    color: button ? button.shadowColor : "transparent"
}
