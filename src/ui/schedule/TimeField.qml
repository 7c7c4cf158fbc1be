import QtQuick
import Dustoria

// Hours and minutes as separately focusable segments, edited with the keyboard (arrows, digits)
// and the mouse wheel. Shows 12- or 24-hour time as the locale does. Every change is reported
// at once through `edited`; the field keeps no value of its own.
Rectangle {
    id: field

    property int hour: 0
    property int minute: 0
    property var locale: Qt.locale()
    signal edited(int hour, int minute)

    // A locale writes 12-hour time when its short time format has an AM/PM marker outside
    // quoted literal text.
    readonly property bool twelveHour: /a/i.test(field.locale.timeFormat(Locale.ShortFormat)
                                                 .replace(/'[^']*'/g, ""))
    readonly property bool hourInRange: field.hour >= 0 && field.hour <= 23
    readonly property bool isPm: field.hour >= 12
    readonly property int displayHour: !field.twelveHour || !field.hourInRange
                                       ? field.hour : (field.hour % 12 === 0 ? 12 : field.hour % 12)

    function wrap(value, count) {
        return ((value % count) + count) % count;
    }
    function pad(value) {
        return value >= 0 && value < 10 ? "0" + value : String(value);
    }
    function setHour(value) {
        field.edited(value, field.minute);
    }
    function setMinute(value) {
        field.edited(field.hour, value);
    }

    // Digits typed into the hour segment: the first digit is taken at once, a second one
    // completes a two-digit hour; the minute segment gets focus when no further digit can
    // follow.
    function typeHour(segment, digit) {
        const buffer = segment.typed + digit;
        const value = parseInt(buffer, 10);
        if (buffer.length === 1) {
            if (field.twelveHour) {
                if (value === 0) {
                    segment.typed = buffer;
                    return;
                }
                setHour(wrap(value, 12) + (field.isPm && field.hourInRange ? 12 : 0));
                segment.typed = value === 1 ? buffer : "";
            } else {
                setHour(value);
                segment.typed = value <= 2 ? buffer : "";
            }
        } else {
            segment.typed = "";
            if (field.twelveHour && value >= 1 && value <= 12)
                setHour(wrap(value, 12) + (field.isPm && field.hourInRange ? 12 : 0));
            else if (value <= 23)
                setHour(value);
            else
                return typeHour(segment, digit);
        }
        if (segment.typed === "")
            minuteSegment.forceActiveFocus(Qt.TabFocusReason);
    }
    function typeMinute(segment, digit) {
        const buffer = segment.typed + digit;
        const value = parseInt(buffer, 10);
        setMinute(value);
        segment.typed = buffer.length === 1 && value <= 5 ? buffer : "";
        if (segment.typed === "" && field.twelveHour)
            halfSegment.forceActiveFocus(Qt.TabFocusReason);
    }

    implicitWidth: 100
    implicitHeight: 26
    radius: Theme.radiusS
    color: Qt.rgba(1, 1, 1, 0.07)
    border.width: 1
    border.color: hourSegment.activeFocus || minuteSegment.activeFocus || halfSegment.activeFocus
                  ? Theme.systemBlue : Qt.rgba(1, 1, 1, 0.12)
    Accessible.role: Accessible.Grouping
    Accessible.name: "Time"

    component Segment: Rectangle {
        id: segment

        property string display
        property string accessibleName
        property int value: 0
        property int minimumValue: 0
        property int maximumValue: 59
        property int stepSize: 1
        property string typed: ""
        property real wheelRest: 0
        signal step(int delta)
        signal digit(string digit)
        signal letter(string letter)

        activeFocusOnTab: true
        implicitWidth: label.implicitWidth + 4
        implicitHeight: label.implicitHeight + 2
        radius: Theme.radiusXS
        color: segment.visualFocus ? Theme.withAlpha(Theme.systemBlue, 0.75) : "transparent"
        // The keyboard focus shows as the segment's fill, as in a native time field.
        readonly property bool visualFocus: activeFocus
        onActiveFocusChanged: segment.typed = ""

        Accessible.role: Accessible.SpinBox
        Accessible.name: segment.accessibleName
        Accessible.description: segment.display
        Accessible.focusable: true
        Accessible.focused: segment.activeFocus
        Accessible.onIncreaseAction: segment.step(1)
        Accessible.onDecreaseAction: segment.step(-1)

        Keys.onUpPressed: segment.step(1)
        Keys.onDownPressed: segment.step(-1)
        Keys.onPressed: event => {
            if (event.text.length === 1 && event.text >= "0" && event.text <= "9") {
                segment.digit(event.text);
                event.accepted = true;
            } else if (/^[a-z]$/i.test(event.text)) {
                segment.letter(event.text.toLowerCase());
                event.accepted = true;
            }
        }

        Text {
            id: label
            anchors.centerIn: parent
            text: segment.display
            font.pixelSize: Theme.textCallout
            font.family: Theme.fontFamily
            color: Theme.textPrimary
        }
        MouseArea {
            anchors.fill: parent
            onPressed: segment.forceActiveFocus(Qt.MouseFocusReason)
            // One step per notch; trackpads send smaller deltas, which add up.
            onWheel: wheel => {
                segment.wheelRest += wheel.angleDelta.y;
                while (segment.wheelRest >= 120) {
                    segment.wheelRest -= 120;
                    segment.step(1);
                }
                while (segment.wheelRest <= -120) {
                    segment.wheelRest += 120;
                    segment.step(-1);
                }
                wheel.accepted = true;
            }
        }
    }

    Row {
        anchors.centerIn: parent
        spacing: 0

        Segment {
            id: hourSegment
            objectName: "hourSegment"
            accessibleName: "Hour"
            display: field.twelveHour ? String(field.displayHour) : field.pad(field.hour)
            value: field.displayHour
            minimumValue: field.twelveHour ? 1 : 0
            maximumValue: field.twelveHour ? 12 : 23
            onStep: delta => field.setHour(field.wrap(field.hour + delta, 24))
            onDigit: digit => field.typeHour(hourSegment, digit)
            KeyNavigation.right: minuteSegment
        }
        Text {
            text: ":"
            font.pixelSize: Theme.textCallout
            color: Theme.textPrimary
            anchors.verticalCenter: parent.verticalCenter
        }
        Segment {
            id: minuteSegment
            objectName: "minuteSegment"
            accessibleName: "Minute"
            display: field.pad(field.minute)
            value: field.minute
            onStep: delta => field.setMinute(field.wrap(field.minute + delta, 60))
            onDigit: digit => field.typeMinute(minuteSegment, digit)
            KeyNavigation.left: hourSegment
            KeyNavigation.right: field.twelveHour ? halfSegment : null
        }
        Item {
            visible: field.twelveHour
            width: 4
            height: 1
        }
        Segment {
            id: halfSegment
            objectName: "halfSegment"
            visible: field.twelveHour
            accessibleName: "AM/PM"
            display: !field.hourInRange ? "" : field.isPm ? field.locale.pmText
                                                          : field.locale.amText
            value: field.isPm ? 1 : 0
            maximumValue: 1
            onStep: field.setHour(field.wrap(field.hour + 12, 24))
            onLetter: letter => {
                const pm = letter === field.locale.pmText.charAt(0).toLowerCase();
                const am = letter === field.locale.amText.charAt(0).toLowerCase();
                if ((pm && !field.isPm) || (am && field.isPm))
                    field.setHour(field.wrap(field.hour + 12, 24));
            }
            KeyNavigation.left: minuteSegment
        }
    }
}
