pragma Singleton
import QtQuick

QtObject {
    readonly property color background: "#0f1117"
    readonly property color textPrimary: "#ffffff"
}
