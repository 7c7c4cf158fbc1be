import QtQuick
import QtQuick.Layouts
import Dustoria

// A small labelled value: icon and caps label over a coloured figure.
ColumnLayout {
    id: tile

    property string label
    property string value
    property string icon
    property color accent: Theme.textSecondary

    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: tile.label + ": " + tile.value

    RowLayout {
        spacing: 4
        SymbolIcon {
            name: tile.icon
            size: 9
            color: Theme.textSecondary
        }
        Text {
            text: tile.label
            font.pixelSize: Theme.textTiny
            font.bold: true
            font.letterSpacing: 0.7
            color: Theme.textSecondary
        }
    }
    Text {
        objectName: "infoTileValue"
        text: tile.value
        font.pixelSize: Theme.textCallout
        font.weight: Font.DemiBold
        font.family: Theme.fontFamily
        color: tile.accent
    }
}
