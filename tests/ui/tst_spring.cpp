// Springs are given as (response, damping fraction); the helper turns them into a duration and
// an easing curve. Sample the curve Qt Quick will actually play.

#include "SpringCurve.h"
#include "TestSuite.h"

#include <QEasingCurve>
#include <QtTest>

namespace {

// The curve exactly as QML's easing.bezierCurve builds it.
QEasingCurve easingFor(double response, double damping)
{
    const QVariantList points = SpringCurve::bezier(response, damping);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    for (qsizetype i = 0; i + 5 < points.size(); i += 6)
        curve.addCubicBezierSegment(QPointF(points[i].toDouble(), points[i + 1].toDouble()),
                                    QPointF(points[i + 2].toDouble(), points[i + 3].toDouble()),
                                    QPointF(points[i + 4].toDouble(), points[i + 5].toDouble()));
    return curve;
}

} // namespace

class TestSpring : public QObject {
    Q_OBJECT

private slots:
    void motion_data()
    {
        QTest::addColumn<double>("response");
        QTest::addColumn<double>("damping");
        QTest::addColumn<bool>("overshoots");
        // The presets, and the springs the screens give inline.
        QTest::newRow("pop") << 0.45 << 0.78 << true;
        QTest::newRow("smooth") << 0.35 << 1.0 << false;
        QTest::newRow("snap") << 0.25 << 0.85 << true;
        QTest::newRow("gauge arc") << 0.7 << 1.0 << false;
        QTest::newRow("hover") << 0.3 << 0.7 << true;
        QTest::newRow("overdamped") << 0.5 << 1.4 << false;
    }

    void motion()
    {
        QFETCH(double, response);
        QFETCH(double, damping);
        QFETCH(bool, overshoots);

        const QEasingCurve curve = easingFor(response, damping);
        QCOMPARE(curve.valueForProgress(0.0), 0.0);
        QCOMPARE(curve.valueForProgress(1.0), 1.0);

        const double duration = SpringCurve::settleTime(response, damping);
        double peak = 0;
        double worstError = 0;
        for (int i = 0; i <= 2000; ++i) {
            const double u = i / 2000.0;
            const double eased = curve.valueForProgress(u);
            peak = std::max(peak, eased);
            worstError =
                std::max(worstError,
                         std::abs(eased - SpringCurve::position(response, damping, u * duration)));
        }
        // The played curve follows the physical spring.
        QVERIFY2(worstError < 0.01, qPrintable(QString::number(worstError)));
        if (overshoots) {
            QVERIFY2(peak > 1.005, qPrintable(QString::number(peak)));
            QVERIFY(peak < 1.5);
        } else {
            QVERIFY2(peak <= 1.0, qPrintable(QString::number(peak, 'g', 17)));
        }
    }

    void settleTimeScalesWithResponse_data()
    {
        QTest::addColumn<double>("damping");
        QTest::newRow("underdamped") << 0.78;
        QTest::newRow("critical") << 1.0;
    }

    void settleTimeScalesWithResponse()
    {
        QFETCH(double, damping);
        const double shortTime = SpringCurve::settleTime(0.25, damping);
        const double longTime = SpringCurve::settleTime(0.5, damping);
        QVERIFY(shortTime > 0.1 && shortTime < 2.0);
        QVERIFY2(std::abs(longTime / shortTime - 2.0) < 0.05,
                 qPrintable(QString::number(longTime / shortTime)));
        // Settled means within 0.1% of the target from then on.
        for (double t = longTime; t < longTime * 3; t += 0.001)
            QVERIFY(std::abs(1 - SpringCurve::position(0.5, damping, t)) < 0.001);
        QVERIFY(std::abs(1 - SpringCurve::position(0.5, damping, longTime * 0.9)) >= 0.0005);
    }

    // Qt 6.4 writes past its buffers when an animation copies a spline of more than 10
    // segments; the curve must stay within that.
    void curveFitsQtsSplineLimit()
    {
        QVERIFY(SpringCurve::bezier(0.45, 0.78).size() <= 10 * 6);
        QCOMPARE(SpringCurve::bezier(0.45, 0.78).size() % 6, 0);
    }

    void criticalDampingIsMonotonic()
    {
        const QEasingCurve curve = easingFor(0.35, 1.0);
        double previous = 0;
        for (int i = 0; i <= 1000; ++i) {
            const double value = curve.valueForProgress(i / 1000.0);
            QVERIFY2(value >= previous - 1e-9, qPrintable(QString::number(i)));
            previous = value;
        }
    }
};

DUSTORIA_GUILESS_TEST(TestSpring)
#include "tst_spring.moc"
