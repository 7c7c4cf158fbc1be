import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dustoria

// The developer tools screen. It owns its store: made when the screen is shown, gone when it
// is left, so every visit starts from fresh states and probes again.
Item {
    id: view

    required property ScanStore scanStore
    required property ToolShell toolShell
    readonly property alias store: tools

    objectName: "devToolsView"
    Accessible.role: Accessible.Pane
    Accessible.name: "Developer Tools"

    DevToolsStore {
        id: tools
        shell: view.toolShell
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
            x: (flick.width - width) / 2
            y: 28
            width: Theme.contentWidth(flick.width)
            spacing: 20

            RowLayout {
                Layout.fillWidth: true
                spacing: 14
                GradientFill {
                    implicitWidth: 56
                    implicitHeight: 56
                    radius: Theme.radiusXL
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
                        font.pixelSize: Theme.textLargeTitle
                        font.bold: true
                        color: Theme.textPrimary
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "Reclaim gigabytes from compilers, package managers, and container runtimes."
                        font.pixelSize: Theme.textBody
                        color: Theme.textSecondary
                        wrapMode: Text.WordWrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
                IconButton {
                    id: refresh
                    objectName: "refreshButton"
                    padding: 8
                    round: true
                    fill: Theme.withAlpha(Theme.textPrimary, 0.08)
                    downFill: Theme.withAlpha(Theme.textPrimary, 0.14)
                    symbol: "arrow.clockwise"
                    symbolBold: true
                    tip: "Re-detect installed tools"
                    onClicked: tools.refreshInstallStatus()
                }
            }

            Repeater {
                model: tools.tools
                delegate: Loader {
                    id: slot
                    required property var modelData
                    readonly property string status: tools.toolStates[slot.modelData.rawValue].status
                    // A system tool's card shows once its program was found, and stays through
                    // a later re-detection until that finds it gone.
                    property bool found: false
                    onStatusChanged: {
                        if (slot.status === "notInstalled")
                            slot.found = false;
                        else if (slot.status !== "unknown" && slot.status !== "checking")
                            slot.found = true;
                    }
                    objectName: "toolSlot_" + slot.modelData.rawValue
                    visible: !slot.modelData.onlyWhereInstalled || slot.found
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
