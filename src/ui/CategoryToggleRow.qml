import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dustoria

// One category of the schedule with its included mark; a click anywhere toggles it.
AbstractButton {
    id: row

    required property var category // {title, hint, icon, accent}
    required property var schedule

    readonly property var included: row.schedule.config.includedCategories
    readonly property bool isIncluded: row.included !== undefined
                                       && Array.prototype.indexOf.call(row.included,
                                                                       row.category.title) >= 0

    function toggleIncluded() {
        const set = Array.prototype.slice.call(row.included || []);
        const at = set.indexOf(row.category.title);
        if (at >= 0)
            set.splice(at, 1);
        else
            set.push(row.category.title);
        row.schedule.applyConfig(Object.assign({}, row.schedule.config,
                                               { includedCategories: set }));
    }

    objectName: "categoryRow_" + row.category.title
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    leftPadding: 8
    rightPadding: 8
    topPadding: 7
    bottomPadding: 7
    text: row.category.title
    Accessible.role: Accessible.CheckBox
    Accessible.name: row.category.title
    Accessible.description: row.category.hint
    Accessible.checkable: true
    Accessible.checked: row.isIncluded
    onClicked: row.toggleIncluded()

    background: Rectangle {
        radius: 8
        color: row.hovered ? Theme.withAlpha(Theme.textPrimary, 0.05) : "transparent"
        border.width: row.visualFocus ? 2 : 0
        border.color: Theme.focusRing
    }

    contentItem: RowLayout {
        spacing: 10

        SymbolIcon {
            objectName: "includedMark"
            name: row.isIncluded ? "checkmark.circle.fill" : "circle"
            size: 14
            color: row.isIncluded ? row.category.accent : Theme.withAlpha(Theme.textSecondary, 0.5)
        }
        Rectangle {
            implicitWidth: 26
            implicitHeight: 26
            radius: 7
            color: Theme.withAlpha(row.category.accent, row.isIncluded ? 0.85 : 0.18)
            SymbolIcon {
                anchors.centerIn: parent
                name: row.category.icon
                size: 11
                font.weight: Font.DemiBold
                color: row.isIncluded ? "white" : row.category.accent
            }
        }
        ColumnLayout {
            spacing: 1
            Layout.fillWidth: true
            Text {
                text: row.category.title
                font.pixelSize: 13
                font.weight: row.isIncluded ? Font.DemiBold : Font.Normal
                color: Theme.textPrimary
            }
            Text {
                Layout.fillWidth: true
                text: row.category.hint
                font.pixelSize: 11
                color: Theme.textSecondary
                elide: Text.ElideRight
            }
        }
    }
}
