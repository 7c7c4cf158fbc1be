import QtQuick
import QtQuick.Controls
import Dustoria

ApplicationWindow {
    id: window
    width: 1100
    height: 720
    minimumWidth: 880
    minimumHeight: 600
    visible: true
    title: "Dustoria"
    color: Theme.background

    Text {
        anchors.centerIn: parent
        color: Theme.textPrimary
        text: "Dustoria"
    }
}
