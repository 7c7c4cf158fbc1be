import QtQuick
import QtQuick.Layouts
import Dustoria

// One of the largest categories: its tile, title and size over a bar scaled to `max`.
RowBase {
    id: row

    property int category: 0
    property real size: 0
    property real max: 1

    readonly property int shownCategory: Math.max(0, Math.min(Catalogue.count - 1, row.category))
    readonly property var info: ({ title: Catalogue.title(shownCategory), icon: Catalogue.icon(shownCategory),
                                   accent: Catalogue.accent(shownCategory) })
    // Full at `max`; empty when `max` is below one byte.
    readonly property real fraction: row.max >= 1 ? Math.max(0, Math.min(1, row.size / row.max)) : 0

    leftPadding: 6
    rightPadding: 6
    topPadding: 5
    bottomPadding: 5
    radius: Theme.radiusM
    Accessible.name: row.info.title + ", " + Format.byteCount(row.size)

    contentItem: RowLayout {
        spacing: 8

        Rectangle {
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            radius: Theme.radiusS
            color: Theme.withAlpha(row.info.accent, 0.18)
            SymbolIcon {
                anchors.centerIn: parent
                name: row.info.icon
                size: 9
                color: PanelTheme.ink(row.info.accent)
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3

            RowLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    objectName: "rowTitle"
                    Layout.fillWidth: true
                    text: row.info.title
                    font.pixelSize: Theme.textFootnote
                    font.weight: Font.Medium
                    color: PanelTheme.textPrimary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                RollingText {
                    objectName: "rowSize"
                    text: Format.byteCount(row.size)
                    pixelSize: Theme.textCaption
                    weight: Font.DemiBold
                    color: PanelTheme.ink(row.info.accent)
                }
            }

            Item {
                id: track
                Layout.fillWidth: true
                Layout.preferredHeight: 3
                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: Theme.withAlpha(PanelTheme.textPrimary, 0.06)
                }
                Rectangle {
                    objectName: "rowBar"
                    height: parent.height
                    radius: height / 2
                    width: track.width * row.fraction
                    Behavior on width {
                        Spring { spring: Theme.spring(0.6, 1.0) }
                    }
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Theme.withAlpha(row.info.accent, 0.85) }
                        GradientStop { position: 1; color: Theme.withAlpha(row.info.accent, 0.45) }
                    }
                }
            }
        }
    }
}
