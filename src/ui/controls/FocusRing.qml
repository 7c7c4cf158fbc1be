import QtQuick
import QtQuick.Templates as T
import Dustoria

// The keyboard focus mark of every control: a ring along the control's edge, shown only while
// the focus came from the keyboard (Tab, Backtab, a shortcut), never after a click. It is two
// lines, Theme.focusRing outside and a light one inside, so it reads on dark surfaces and on
// gradient fills alike.
Rectangle {
    id: ring

    required property T.Control control
    // How far inside the control's edge the ring lies.
    property real inset: 0
    // A list that is one Tab stop shows the ring on its current row instead.
    property bool shown: control.visualFocus

    x: inset
    y: inset
    width: parent ? parent.width - 2 * inset : 0
    height: parent ? parent.height - 2 * inset : 0
    z: 100
    visible: shown
    color: "transparent"
    border.width: 2
    border.color: Theme.focusRing
    antialiasing: true

    Rectangle {
        anchors.fill: parent
        anchors.margins: 2
        radius: Math.max(0, ring.radius - 2)
        color: "transparent"
        border.width: 1
        border.color: Theme.focusRingInner
        antialiasing: true
    }
}
