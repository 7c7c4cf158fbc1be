import QtQuick
import QtQuick.Layouts
import Dustoria

// The card frame of the schedule screen: rounded material with a thin stroke around a column.
Rectangle {
    id: panel

    property color stroke: Qt.rgba(1, 1, 1, 0.06)
    property alias spacing: body.spacing
    default property alias content: body.data

    radius: 18
    color: Theme.regularMaterial
    border.width: 1
    border.color: panel.stroke
    implicitHeight: body.implicitHeight + 40
    implicitWidth: body.implicitWidth + 40

    ColumnLayout {
        id: body
        anchors.fill: parent
        anchors.margins: 20
        spacing: 14
    }
}
