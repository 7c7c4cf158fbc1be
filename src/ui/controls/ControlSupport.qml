import QtQuick
import QtQuick.Templates as T
import Dustoria

// What every clickable control carries, whichever Qt control it is made from (ButtonBase,
// TabBase, RadioBase): the keyboard focus ring, the tie between `checked` and the store, and
// the accessible press action. It sits inside the control it serves.
//
// A checkable control shows `isOn`, the state its store holds, and asks for the other state
// with `switchRequested(on)`. Clicks, Space and a screen reader's actions change `checked`,
// which is then set back to `isOn`, so the store stays the truth. An `exclusive` control (a
// radio button, a tab) only asks to be turned on.
//
// Qt 6.4 leaves a control's accessible press action unconnected, so a screen reader's "press"
// would do nothing; it is wired here. (Qt 6.4 also reads a control's accessible role from its
// C++ type alone, ignoring Accessible.role: that is why tabs and radio buttons have bases of
// their own.)
Item {
    id: support

    required property T.AbstractButton control
    property bool isOn: false
    property bool exclusive: false
    property real focusRadius: 0
    property real focusInset: 0
    // Return and Enter press a focused control as Space does (a control that means something
    // else by them, such as a dialog's destructive button, turns this off).
    property bool pressesOnReturn: true
    signal switchRequested(bool on)

    // What a screen reader's press, Return and Enter do: the same as a click.
    function press() {
        const control = support.control
        if (!control.enabled)
            return
        if (!control.checkable)
            control.clicked()
        else if (support.exclusive)
            control.checked = true
        else
            control.toggle()
    }

    anchors.fill: parent
    z: 100

    FocusRing {
        control: support.control
        radius: support.focusRadius
        inset: support.focusInset
    }

    Binding {
        target: support.control
        property: "checked"
        value: support.isOn
        when: support.control.checkable
        restoreMode: Binding.RestoreNone
    }
    Connections {
        target: support.control
        enabled: support.control.checkable
        function onCheckedChanged() {
            const control = support.control
            if (control.checked === support.isOn)
                return
            if (control.checked || !support.exclusive)
                support.switchRequested(control.checked)
            control.checked = support.isOn
        }
    }
    Connections {
        target: support.control.Accessible
        function onPressAction() {
            support.press()
        }
    }
    Connections {
        target: support.control.Keys
        enabled: support.pressesOnReturn
        function onReturnPressed(event) {
            support.press()
            event.accepted = true
        }
        function onEnterPressed(event) {
            support.press()
            event.accepted = true
        }
    }
}
