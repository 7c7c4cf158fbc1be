import QtQuick
import QtQuick.Layouts
import Dustoria

// The categories a scheduled run cleans, grouped as in the sidebar.
CardFrame {
    id: card

    required property ScheduleStore schedule
    // For the categories' hints.
    required property CategoriesModel categories
    // A stored category that this system does not show stays stored, uncounted.
    readonly property int includedCount: {
        const list = card.schedule.config.includedCategories;
        return list ? Array.prototype.filter.call(list, t => Catalogue.shownTitles.indexOf(t) >= 0).length
                    : 0;
    }

    objectName: "categoriesCard"
    stroke: Qt.rgba(1, 1, 1, 0.06)
    spacing: 6

    RowLayout {
        Layout.fillWidth: true
        Layout.bottomMargin: 6
        spacing: 6
        SymbolIcon {
            name: "checklist"
            size: 13
            color: Theme.systemPurple
        }
        Text {
            text: "Included categories"
            font.pixelSize: Theme.textCallout
            font.weight: Font.DemiBold
            color: Theme.systemPurple
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item {
            Layout.fillWidth: true
        }
        NumericText {
            objectName: "includedCount"
            value: card.includedCount
            suffix: " selected"
            font.pixelSize: Theme.textFootnote
            color: Theme.textSecondary
        }
    }

    Repeater {
        model: Catalogue.groups
        delegate: ColumnLayout {
            id: group
            required property var modelData
            Layout.fillWidth: true
            spacing: 2

            Text {
                Layout.topMargin: 6
                Layout.bottomMargin: 2
                text: group.modelData.title
                font.pixelSize: Theme.textCaption
                font.bold: true
                font.letterSpacing: 0.8
                color: Theme.textSecondary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Repeater {
                model: group.modelData.categories
                delegate: CategoryToggleRow {
                    required property var modelData
                    Layout.fillWidth: true
                    category: modelData
                    hint: card.categories.entry(modelData).hint
                    schedule: card.schedule
                }
            }
        }
    }
}
