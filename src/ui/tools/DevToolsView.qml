import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dustoria

// The developer tools screen. It owns its store: made when the screen is shown, gone when it
// is left, so every visit starts from fresh states and probes again.
Item {
    id: view

    required property ScanStore scanStore
    readonly property alias store: tools

    objectName: "devToolsView"
    Accessible.role: Accessible.Pane
    Accessible.name: "Developer Tools"

    DevToolsStore {
        id: tools
    }
    Component.onCompleted: tools.refreshInstallStatus()

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 56
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 36
            y: 28
            width: flick.width - 72
            spacing: 20

            RowLayout {
                Layout.fillWidth: true
                spacing: 14
                GradientFill {
                    implicitWidth: 56
                    implicitHeight: 56
                    radius: 14
                    diagonal: true
                    stops: Theme.toolsGradient
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: "wrench.and.screwdriver.fill"
                        size: 24
                        bold: true
                        color: "white"
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3
                    Text {
                        text: "Developer Tools"
                        font.pixelSize: 22
                        font.bold: true
                        color: Theme.textPrimary
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "Reclaim gigabytes from compilers, package managers, and container runtimes."
                        font.pixelSize: 12
                        color: Theme.textSecondary
                        wrapMode: Text.WordWrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
                AbstractButton {
                    id: refresh
                    objectName: "refreshButton"
                    focusPolicy: Qt.StrongFocus
                    hoverEnabled: true
                    padding: 8
                    Accessible.role: Accessible.Button
                    Accessible.name: "Re-detect installed tools"
                    ToolTip.visible: refresh.hovered
                    ToolTip.text: "Re-detect installed tools"
                    onClicked: tools.refreshInstallStatus()
                    // Qt 6.4 leaves a control's accessible press action unconnected.
                    Accessible.onPressAction: clicked()
                    contentItem: SymbolIcon {
                        name: "arrow.clockwise"
                        size: 12
                        bold: true
                        color: Theme.textPrimary
                    }
                    background: Rectangle {
                        radius: width / 2
                        color: Theme.withAlpha(Theme.textPrimary, refresh.down ? 0.14 : 0.08)
                        border.width: refresh.visualFocus ? 2 : 0
                        border.color: Theme.systemBlue
                    }
                }
            }

            Repeater {
                model: tools.tools
                delegate: Loader {
                    id: slot
                    required property var modelData
                    Layout.fillWidth: true
                    sourceComponent: slot.modelData.isAutomated ? automated : recommended
                    Component {
                        id: automated
                        AutomatedToolCard {
                            tool: slot.modelData
                            store: tools
                        }
                    }
                    Component {
                        id: recommended
                        RecommendationToolCard {
                            tool: slot.modelData
                        }
                    }
                }
            }
        }
    }
}
