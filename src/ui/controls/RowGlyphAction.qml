import QtQuick
import QtQuick.Controls
import Dustoria

// A symbol that acts when clicked, for the rows of long lists (a category's items): the row is
// the list's one Tab stop, so this takes no focus, and it is not a Qt control, which costs each
// row more to make than everything else in it. A screen reader still finds a button with the
// tooltip's text as its name, and can press it; the row's action menu offers the same action
// to the keyboard.
Item {
    id: action

    property alias name: glyph.name
    property alias size: glyph.size
    property alias color: glyph.color
    property alias glyphOpacity: glyph.opacity
    property string tip
    property int tipDelay: 0
    readonly property alias hovered: hover.hovered
    signal clicked()

    implicitWidth: glyph.implicitWidth + 8
    implicitHeight: glyph.implicitHeight + 8

    // (A Text does not pass presses to its pointer handlers: the glyph only draws.)
    SymbolIcon {
        id: glyph
        anchors.centerIn: parent
    }
    HoverHandler {
        id: hover
    }
    // Takes the press, as a button does, so that the row under it does not take the click too.
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: action.clicked()
    }
    ToolTip.visible: hover.hovered && tip !== ""
    ToolTip.text: tip
    ToolTip.delay: tipDelay

    Accessible.role: Accessible.Button
    Accessible.name: tip
    Accessible.onPressAction: action.clicked()
}
