/*
 * Runs WallClockTimer in real time and watches its timeout signal through a QSignalSpy made before
 * start(). The tests cover a moment beyond the one-second floor, moments that fall under it, and a
 * timer cancelled before it fires.
 */
#include "TestSuite.h"
#include "WallClockTimer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

// The one-shot wall-clock timer: the one-second floor, re-arming and cancelling.
class TestWallClockTimer : public QObject {
    Q_OBJECT

private slots:
    void firesForAWallClockMoment()
    {
        host::WallClockTimer timer;
        QSignalSpy fired(&timer, &host::WallClockTimer::timeout);
        // 1300 ms lies beyond the floor, so the requested moment decides when the timer fires.
        const QDateTime at = QDateTime::currentDateTimeUtc().addMSecs(1300);
        timer.start(at);
        QVERIFY(timer.isActive());
        QCOMPARE(timer.deadline(), at);
        // wait() returns at the first signal; the 5 seconds are just an upper limit for slow
        // machines.
        QVERIFY(fired.wait(5000));
        QVERIFY(QDateTime::currentDateTimeUtc() >= at);
        QVERIFY(!timer.isActive());
        QVERIFY(!timer.deadline().isValid());
    }

    void dueOrPastMomentsWaitOneSecondFromTheLastArming_data()
    {
        QTest::addColumn<qint64>("offsetMs");
        QTest::newRow("already past") << qint64(-3'600'000);
        QTest::newRow("due in half a second") << qint64(500);
    }
    void dueOrPastMomentsWaitOneSecondFromTheLastArming()
    {
        QFETCH(qint64, offsetMs);
        host::WallClockTimer timer;
        QSignalSpy fired(&timer, &host::WallClockTimer::timeout);
        timer.start(QDateTime::currentDateTimeUtc().addMSecs(offsetMs));
        QTest::qWait(300);
        // Re-arming replaces the first arming, whose second would end 300 ms earlier.
        QElapsedTimer sinceRearm;
        // Started before the timer is armed, so the measured time cannot come out shorter than the
        // real delay.
        sinceRearm.start();
        timer.start(QDateTime::currentDateTimeUtc().addMSecs(offsetMs));
        QVERIFY(fired.wait(5000));
        QVERIFY2(sinceRearm.elapsed() >= host::WallClockTimer::minimumDelayMs,
                 qPrintable(QString::number(sinceRearm.elapsed())));
        // Leaves time for a surplus second signal to show up in the count.
        QTest::qWait(200);
        QCOMPARE(fired.size(), 1);
    }

    void cancelledTimerStaysQuiet()
    {
        host::WallClockTimer timer;
        QSignalSpy fired(&timer, &host::WallClockTimer::timeout);
        timer.start(QDateTime::currentDateTimeUtc());
        timer.cancel();
        QVERIFY(!timer.isActive());
        // Longer than the floor, so an arming that survived cancel() would have fired by now.
        QTest::qWait(1300);
        QCOMPARE(fired.size(), 0);
    }
};

DUSTORIA_GUILESS_TEST(TestWallClockTimer)
#include "tst_wallclocktimer.moc"
