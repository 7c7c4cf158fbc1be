import QtQuick
import QtQuick.Templates as T
import Dustoria

// The base of a tab (a segment of a picker): ButtonBase's behaviour, read as a tab by
// assistive technology. Only turns on.
T.TabButton {
    id: root

    // See ControlSupport: the store's state, only turning on, and the request for the other
    // state.
    property alias isOn: support.isOn
    property alias exclusive: support.exclusive
    signal switchRequested(bool on)
    // The focus ring follows the shape of the control's background.
    property alias focusRadius: support.focusRadius
    property alias focusInset: support.focusInset
    property alias pressesOnReturn: support.pressesOnReturn

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    checkable: true
    autoExclusive: false
    exclusive: true
    Accessible.name: text

    ControlSupport {
        id: support
        control: root
        onSwitchRequested: on => root.switchRequested(on)
    }
}
