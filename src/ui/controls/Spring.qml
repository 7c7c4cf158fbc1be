import QtQuick
import Dustoria

// A damped-spring animation from a preset {response, dampingFraction} (Theme.pop, ...).
// The motion follows the spring's own curve, overshoot included, and lasts until it settles.
NumberAnimation {
    property var spring: Theme.smooth
    duration: Math.round(SpringCurve.settleTime(spring.response, spring.dampingFraction) * 1000)
    easing.type: Easing.BezierSpline
    easing.bezierCurve: SpringCurve.bezier(spring.response, spring.dampingFraction)
}
