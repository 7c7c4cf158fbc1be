import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dustoria

// Shown by the dashboard before the first scan: an invitation to scan.
ColumnLayout {
    id: empty
    required property ScanStore scanStore
    spacing: 16

    Item { Layout.preferredHeight: 12 }

    PulseRing {
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 110
        Layout.preferredHeight: 110
        color: Theme.accentBlue
        active: true
        SymbolIcon {
            anchors.centerIn: parent
            name: "sparkles"
            size: 32
            bold: true
            color: Qt.tint(Theme.accentBlue, Theme.withAlpha(Theme.accentViolet, 0.5))
            pulsing: true
        }
    }
    Text {
        Layout.alignment: Qt.AlignHCenter
        text: "Ready to clean up"
        font.pixelSize: 18
        font.weight: Font.DemiBold
        color: Theme.textPrimary
    }
    Text {
        Layout.alignment: Qt.AlignHCenter
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: "Scan to discover caches, build artifacts, logs, and other reclaimable space.\nNothing is touched until you confirm."
        font.pixelSize: 12
        color: Theme.textSecondary
    }
    AbstractButton {
        id: scanButton
        objectName: "emptyScanButton"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 6
        hoverEnabled: true
        text: "Scan disk"
        enabled: !empty.scanStore.isScanning
        Accessible.role: Accessible.Button
        Accessible.name: text
        implicitWidth: label.implicitWidth + 44
        implicitHeight: label.implicitHeight + 22
        scale: hovered ? 1.03 : 1
        Behavior on scale { Spring { spring: Theme.spring(0.3, 0.7) } }
        background: Item {
            Rectangle {
                // Soft shadow of the accent.
                anchors.fill: parent
                anchors.topMargin: 4
                anchors.bottomMargin: -4
                radius: 11
                color: Theme.withAlpha(Theme.accentBlue, scanButton.hovered ? 0.35 : 0.16)
            }
            GradientFill {
                anchors.fill: parent
                radius: 11
                stops: Theme.brandGradient
            }
        }
        contentItem: Item {
            Row {
                id: label
                anchors.centerIn: parent
                spacing: 8
                SymbolIcon { name: "magnifyingglass"; size: 13; bold: true; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                Text { text: scanButton.text; font.pixelSize: 13; font.weight: Font.DemiBold; color: "white"; anchors.verticalCenter: parent.verticalCenter }
            }
        }
        onClicked: empty.scanStore.startScan()
    }
    Item { Layout.preferredHeight: 28 }
}
