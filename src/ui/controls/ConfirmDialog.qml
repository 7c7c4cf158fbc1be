import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dustoria

// A question before something that cannot be undone. Cancel is the default answer: it has focus
// when the dialog opens, and Return, Enter and Escape all cancel, whichever button has focus.
Dialog {
    id: dialog

    property string confirmText
    // objectNames of the pieces, for tests and the accessibility check.
    property string titleObjectName: ""
    property string cancelObjectName: "confirmCancel"
    property string confirmObjectName: "confirmRun"
    // What the dialog says under its title.
    default property alias body: bodyColumn.data

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, parent ? parent.width - 40 : 420)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    onOpened: cancelButton.forceActiveFocus(Qt.ActiveWindowFocusReason)

    background: Rectangle {
        radius: Theme.radiusXL
        color: Qt.rgba(0.15, 0.15, 0.17, 0.98)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.1)
    }
    header: Text {
        objectName: dialog.titleObjectName
        padding: 20
        bottomPadding: 4
        text: dialog.title
        font.pixelSize: Theme.textSubtitle
        font.weight: Font.DemiBold
        color: Theme.textPrimary
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    contentItem: ColumnLayout {
        id: bodyColumn
        spacing: 10
    }
    footer: Item {
        implicitHeight: buttons.implicitHeight + 20
        RowLayout {
            id: buttons
            anchors.fill: parent
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            anchors.bottomMargin: 20
            spacing: 10
            Item {
                Layout.fillWidth: true
            }
            DialogButton {
                id: cancelButton
                objectName: dialog.cancelObjectName
                text: "Cancel"
                isDefault: true
                onClicked: dialog.reject()
                pressesOnReturn: false
                Keys.onReturnPressed: dialog.reject()
                Keys.onEnterPressed: dialog.reject()
            }
            DialogButton {
                objectName: dialog.confirmObjectName
                text: dialog.confirmText
                destructive: true
                onClicked: dialog.accept()
                // Return never confirms a destructive action by accident.
                pressesOnReturn: false
                Keys.onReturnPressed: dialog.reject()
                Keys.onEnterPressed: dialog.reject()
            }
        }
    }
}
