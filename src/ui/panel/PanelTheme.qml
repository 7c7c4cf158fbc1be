pragma Singleton
import QtQuick
import Dustoria

// The tray panel's colours. Unlike the main window, which keeps its dark look, the panel
// follows the desktop's light or dark appearance; everything else comes from Theme.
QtObject {
    // Follows the desktop (tests set it to see both).
    property bool dark: Desktop.darkScheme

    readonly property color background: dark ? Theme.windowBackground : "#f6f6f8"
    readonly property color textPrimary: dark ? Theme.textPrimary : "#1d1d1f"
    readonly property color textSecondary: dark ? Theme.textSecondary : Qt.rgba(0.11, 0.11, 0.12, 0.64)
    readonly property color warning: dark ? Theme.systemOrange : "#b55400"

    // An accent as text or a thin line on the panel's background: the bright accents are
    // made deep enough to read on a light background.
    function ink(accent) {
        return dark ? accent : Qt.darker(accent, 1.9)
    }
}
