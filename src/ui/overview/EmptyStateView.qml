import QtQuick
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
        // The sparkles, filled with the brand gradient and pulsing.
        Item {
            id: sparkles
            objectName: "sparkles"
            anchors.centerIn: parent
            width: glyph.implicitWidth
            height: glyph.implicitHeight
            // The software renderer draws no effect: there the glyph is drawn in the
            // gradient's first colour.
            SymbolIcon {
                id: glyph
                anchors.fill: parent
                name: "sparkles"
                size: 32
                bold: true
                color: Theme.brandGradient[0]
                visible: !Rendering.shaderEffects
            }
            Loader {
                anchors.fill: parent
                active: Rendering.shaderEffects
                source: "GlyphGradient.qml"
                onLoaded: item.glyph = glyph
            }
            // While shown and the window is in use; a pulse that is stopped ends at full
            // opacity.
            SequentialAnimation on opacity {
                running: sparkles.visible && Motion.ambient
                alwaysRunToEnd: true
                loops: Animation.Infinite
                NumberAnimation { to: 0.35; duration: 650; easing.type: Easing.InOutSine }
                NumberAnimation { to: 1.0; duration: 650; easing.type: Easing.InOutSine }
            }
        }
    }
    Text {
        Layout.alignment: Qt.AlignHCenter
        text: "Ready to clean up"
        font.pixelSize: Theme.textTitle2
        font.weight: Font.DemiBold
        color: Theme.textPrimary
    }
    Text {
        Layout.alignment: Qt.AlignHCenter
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: "Scan to discover caches, build artifacts, logs, and other reclaimable space.\nNothing is touched until you confirm."
        font.pixelSize: Theme.textBody
        color: Theme.textSecondary
    }
    PrimaryButton {
        id: scanButton
        objectName: "emptyScanButton"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 6
        text: "Scan disk"
        enabled: !empty.scanStore.isScanning
        leftPadding: 22
        rightPadding: 22
        topPadding: 11
        bottomPadding: 11
        radius: Theme.radiusL
        hoverScale: 1.03
        shadowColor: Theme.withAlpha(Theme.accentBlue, scanButton.hovered ? 0.35 : 0.16)
        shadowOffset: 4
        stops: Theme.brandGradient
        symbol: "magnifyingglass"
        symbolBold: true
        onClicked: empty.scanStore.startScan()
    }
    Item { Layout.preferredHeight: 28 }
}
