import QtQuick
import Qt5Compat.GraphicalEffects
import Dustoria

// A MiniGauge's arc (`source`, drawn in white and hidden by its owner) coloured by an angular
// gradient through the accent.
ConicalGradient {
    id: arc
    property MiniGauge gauge
    readonly property color accent: gauge ? gauge.accent : "transparent"
    angle: 0
    gradient: Gradient {
        GradientStop { position: 0.0; color: Theme.withAlpha(arc.accent, 0.85) }
        GradientStop { position: 0.5; color: Theme.withAlpha(arc.accent, 0.6) }
        GradientStop { position: 1.0; color: Theme.withAlpha(arc.accent, 0.85) }
    }
}
