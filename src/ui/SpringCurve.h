#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A damped spring given as (response, damping fraction) — the response is the period of the
// undamped oscillation in seconds, the damping fraction its ratio to critical damping — turned
// into something Qt Quick animates: a duration (the time the spring takes to settle) and a
// cubic Bézier spline easing curve that follows the spring's motion from 0 to 1.
class SpringCurve : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Position of a spring released at 0 with no velocity, target 1, after t seconds.
    static double position(double response, double dampingFraction, double t);
    // Velocity (units per second) at t.
    static double velocity(double response, double dampingFraction, double t);

    // Seconds until the spring stays within 0.1% of its target for good.
    Q_INVOKABLE static double settleTime(double response, double dampingFraction);
    // The easing curve as QML's easing.bezierCurve wants it: (c1x, c1y, c2x, c2y, x, y) per
    // segment over normalized time, ending at (1, 1).
    Q_INVOKABLE static QVariantList bezier(double response, double dampingFraction);
};
