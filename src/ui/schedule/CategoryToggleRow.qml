import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dustoria

// One category of the schedule with its included mark; a click anywhere toggles it. A check
// box to assistive technology, which reads the included state.
RowBase {
    id: row

    required property int category // index in catalogue order
    required property ScheduleStore schedule
    required property string hint

    readonly property string title: Catalogue.title(row.category)
    readonly property color accent: Catalogue.accent(row.category)
    // The Trash's choice deletes for good rather than moving to the Trash: it says so.
    readonly property string note: Catalogue.scheduleNote(row.category)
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
    Accessible.description: row.note === "" ? row.hint : row.hint + ". " + row.note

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
            RowLayout {
                spacing: 6
                Text {
                    text: row.title
                    font.pixelSize: Theme.textCallout
                    font.weight: row.isIncluded ? Font.DemiBold : Font.Normal
                    color: Theme.textPrimary
                }
                Label {
                    objectName: "scheduleNote"
                    visible: row.note !== ""
                    text: row.note
                    font.pixelSize: Theme.textCaption
                    font.weight: Font.DemiBold
                    color: Theme.systemOrange
                    leftPadding: 6
                    rightPadding: 6
                    topPadding: 1
                    bottomPadding: 1
                    background: Rectangle {
                        radius: Theme.radiusS
                        color: Theme.withAlpha(Theme.systemOrange, 0.15)
                    }
                }
            }
            Text {
                Layout.fillWidth: true
                text: row.hint
                font.pixelSize: Theme.textFootnote
                color: Theme.textSecondary
                elide: Text.ElideRight
            }
        }
    }
}
