import QtQuick
import QtQuick.Layouts
import Dustoria

// One category of the schedule with its included mark; a click anywhere toggles it. A check
// box to assistive technology, which reads the included state.
RowBase {
    id: row

    required property int category // index in catalogue order
    required property var schedule

    readonly property string title: Catalogue.title(row.category)
    readonly property color accent: Catalogue.accent(row.category)
    readonly property var included: row.schedule.config.includedCategories
    readonly property bool isIncluded: row.included !== undefined
                                       && Array.prototype.indexOf.call(row.included,
                                                                       row.title) >= 0

    function toggleIncluded() {
        const set = Array.prototype.slice.call(row.included || []);
        const at = set.indexOf(row.title);
        if (at >= 0)
            set.splice(at, 1);
        else
            set.push(row.title);
        row.schedule.applyConfig(Object.assign({}, row.schedule.config,
                                               { includedCategories: set }));
    }

    objectName: "categoryRow_" + row.title
    leftPadding: 8
    rightPadding: 8
    topPadding: 7
    bottomPadding: 7
    text: row.title
    checkable: true
    isOn: row.isIncluded
    onSwitchRequested: row.toggleIncluded()
    radius: Theme.radiusM
    hoverFill: Theme.withAlpha(Theme.textPrimary, 0.05)
    Accessible.description: Catalogue.hint(row.category)

    contentItem: RowLayout {
        spacing: 10

        SymbolIcon {
            objectName: "includedMark"
            name: row.isIncluded ? "checkmark.circle.fill" : "circle"
            size: 14
            color: row.isIncluded ? row.accent : Theme.withAlpha(Theme.textSecondary, 0.5)
        }
        Rectangle {
            implicitWidth: 26
            implicitHeight: 26
            radius: Theme.radiusM
            color: Theme.withAlpha(row.accent, row.isIncluded ? 0.85 : 0.18)
            SymbolIcon {
                anchors.centerIn: parent
                name: Catalogue.icon(row.category)
                size: 11
                bold: true
                color: row.isIncluded ? "white" : row.accent
            }
        }
        ColumnLayout {
            spacing: 1
            Layout.fillWidth: true
            Text {
                text: row.title
                font.pixelSize: Theme.textCallout
                font.weight: row.isIncluded ? Font.DemiBold : Font.Normal
                color: Theme.textPrimary
            }
            Text {
                Layout.fillWidth: true
                text: Catalogue.hint(row.category)
                font.pixelSize: Theme.textFootnote
                color: Theme.textSecondary
                elide: Text.ElideRight
            }
        }
    }
}
