/*
 * Tests computeNextRun with fixed instants and fixed zones, so the results do not depend on the
 * day or place of the run. The table in nextRun_data goes through two routes, an explicit
 * QTimeZone and the process's TZ variable, and both must agree on the instant and its UTC offset.
 * A second table varies the spelling of TZ and compares the answer with the date program. TZ is
 * shared by the whole process, so initTestCase saves it and cleanup restores it after each row.
 */
#include "ScheduleConfig.h"
#include "TestSuite.h"

#include <QProcess>
#include <QTimeZone>
#include <QtTest>

#include <ctime>

// When the next scheduled run is due, in the user's zone, across daylight-saving changes.
class TestNextRun : public QObject {
    Q_OBJECT

    QByteArray m_savedTz;

    // "2026-03-08T03:00:00-04:00": the wall clock and offset the moment carries.
    static QString localText(const QDateTime& moment)
    {
        const int offset = moment.offsetFromUtc();
        // The sign is printed separately, so the division works on the absolute value. An offset
        // of -14400 seconds gives 240 minutes and "-04:00", and 37800 gives 630 minutes and
        // "+10:30".
        const int minutes = qAbs(offset) / 60;
        return moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (offset < 0 ? '-' : '+') +
               QStringLiteral("%1:%2")
                   .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                   .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }

    // A null array removes the variable while an empty one would set it to nothing. The C library
    // treats these differently: unset means the system's default zone, empty means UTC.
    static void setTz(const QByteArray& zone)
    {
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        // Makes the C library take up the new value now; localtime_r is not required to look at TZ
        // again by itself.
        tzset();
    }

private slots:
    void initTestCase() { m_savedTz = qgetenv("TZ"); }
    // QtTest calls this after a failed row as well, so one failure does not leave its zone to the
    // next test.
    void cleanup() { setTz(m_savedTz.isEmpty() ? QByteArray() : m_savedTz); }

    void nextRun_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("frequency");
        // Counted from 1 for Sunday to 7 for Saturday, as the weekly rows show: 1 leads to
        // 2026-07-05, a Sunday, and 4 to 2026-07-08, a Wednesday. Qt's own dayOfWeek counts from
        // Monday, so the two must not be mixed.
        QTest::addColumn<int>("weekday");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("expected"); // ISO 8601 with offset, or "none"

        const QByteArray berlin = "Europe/Berlin";
        // 2026-07-05 is a Sunday.
        QTest::newRow("daily, later today")
            << berlin << "daily" << 1 << 3 << 0 << "2026-07-04T02:59:59+02:00"
            << "2026-07-04T03:00:00+02:00";
        // One millisecond is enough for the run to count as still ahead. Rounding the start up to
        // a full second would make it 03:00:00 and push the run to the next day.
        QTest::newRow("daily, a millisecond before")
            << berlin << "daily" << 1 << 3 << 0 << "2026-07-04T02:59:59.999+02:00"
            << "2026-07-04T03:00:00+02:00";
        // The next run is strictly later than the given moment. Without that, asking again at the
        // moment a run is due would return the same run.
        QTest::newRow("daily, exactly at the time is tomorrow")
            << berlin << "daily" << 1 << 3 << 0 << "2026-07-04T03:00:00+02:00"
            << "2026-07-05T03:00:00+02:00";
        // The start carries another offset: 09:30 at +09:00 is 02:30 in Berlin, so 03:00 of the
        // same day is still to come. Reading its own wall clock, 09:30, would give the 5th.
        QTest::newRow("daily, after midnight of the user's zone")
            << berlin << "daily" << 1 << 3 << 0 << "2026-07-04T09:30:00+09:00"
            << "2026-07-04T03:00:00+02:00";
        QTest::newRow("daily ignores the weekday, even out of range")
            << berlin << "daily" << 9 << 23 << 59 << "2026-07-04T12:00:00+02:00"
            << "2026-07-04T23:59:00+02:00";
        // The strict rule for weekly runs: a start equal to the run moves on by seven days, not
        // one.
        QTest::newRow("weekly, on the day at the time exactly is next week")
            << berlin << "weekly" << 1 << 3 << 0 << "2026-07-05T03:00:00+02:00"
            << "2026-07-12T03:00:00+02:00";
        QTest::newRow("weekly, same day later")
            << berlin << "weekly" << 1 << 3 << 0 << "2026-07-05T02:00:00+02:00"
            << "2026-07-05T03:00:00+02:00";
        // Thursday is one day past Wednesday, so the search has to wrap into the next week, six
        // days on.
        QTest::newRow("weekly, Wednesday from a Thursday")
            << berlin << "weekly" << 4 << 18 << 45 << "2026-07-02T19:00:00+02:00"
            << "2026-07-08T18:45:00+02:00";
        QTest::newRow("weekly, Saturday late at night")
            << berlin << "weekly" << 7 << 0 << 5 << "2026-07-04T00:04:00+02:00"
            << "2026-07-04T00:05:00+02:00";

        // Clocks go forward at 02:00 on 2026-03-29 (a Sunday): 02:30 does not exist.
        QTest::newRow("gap, daily takes the end of the gap")
            << berlin << "daily" << 1 << 2 << 30 << "2026-03-28T12:00:00+01:00"
            << "2026-03-29T03:00:00+02:00";
        // The missing time moves within the chosen Sunday. Skipping to a day where 02:30 exists
        // would delay the weekly run by seven days.
        QTest::newRow("gap, weekly on that Sunday")
            << berlin << "weekly" << 1 << 2 << 30 << "2026-03-28T12:00:00+01:00"
            << "2026-03-29T03:00:00+02:00";
        // The start is the moved run itself, 03:00 at the end of the gap. The next one is back at
        // the configured 02:30, so the shift does not carry over to later days.
        QTest::newRow("gap, already past")
            << berlin << "daily" << 1 << 2 << 30 << "2026-03-29T03:00:00+02:00"
            << "2026-03-30T02:30:00+02:00";
        QTest::newRow("gap, time just after it is unaffected")
            << berlin << "daily" << 1 << 3 << 0 << "2026-03-28T12:00:00+01:00"
            << "2026-03-29T03:00:00+02:00";
        // Clocks go back at 03:00 on 2026-10-25: 02:30 happens twice.
        QTest::newRow("repeated time, first occurrence")
            << berlin << "daily" << 1 << 2 << 30 << "2026-10-24T12:00:00+02:00"
            << "2026-10-25T02:30:00+02:00";
        // The start is the first 02:30, at +02:00. An hour later the clock shows 02:30 again at
        // +01:00, but that would be a second run on one day, so the answer is the 26th.
        QTest::newRow("repeated time, the second occurrence does not match")
            << berlin << "daily" << 1 << 2 << 30 << "2026-10-25T02:30:00+02:00"
            << "2026-10-26T02:30:00+01:00";
        // At 02:40 with +01:00 both passes of 02:30 are over, and the next Sunday is 2026-11-01.
        QTest::newRow("repeated time, weekly")
            << berlin << "weekly" << 1 << 2 << 30 << "2026-10-25T02:40:00+01:00"
            << "2026-11-01T02:30:00+01:00";
        QTest::newRow("new york gap") << QByteArray("America/New_York") << "daily" << 1 << 2 << 30
                                      << "2026-03-07T12:00:00-05:00"
                                      << "2026-03-08T03:00:00-04:00";
        // A half-hour change: 02:00 becomes 02:30.
        QTest::newRow("lord howe half-hour gap") << QByteArray("Australia/Lord_Howe") << "daily"
                                                 << 1 << 2 << 15 << "2026-10-03T12:00:00+10:30"
                                                 << "2026-10-04T02:30:00+11:00";
        // Weekday 2 is Monday, and midnight belongs to the day it begins: one second after
        // Sunday's 23:59:59 the run is due.
        QTest::newRow("utc") << QByteArray("UTC") << "weekly" << 2 << 0 << 0
                             << "2026-07-05T23:59:59Z"
                             << "2026-07-06T00:00:00Z";

        // Out-of-range values give no run at all. They are not carried over, so hour 24 does not
        // become midnight of the next day.
        QTest::newRow("hour 24") << berlin << "daily" << 1 << 24 << 0 << "2026-07-04T12:00:00+02:00"
                                 << "none";
        QTest::newRow("hour 25 weekly")
            << berlin << "weekly" << 1 << 25 << 0 << "2026-07-04T12:00:00+02:00"
            << "none";
        QTest::newRow("negative hour")
            << berlin << "daily" << 1 << -1 << 0 << "2026-07-04T12:00:00+02:00"
            << "none";
        // Likewise, 3:60 is not taken as 04:00.
        QTest::newRow("minute 60")
            << berlin << "daily" << 1 << 3 << 60 << "2026-07-04T12:00:00+02:00"
            << "none";
        // The weekday is checked for weekly schedules, where both neighbours of the range 1 to 7
        // are refused; the daily row with weekday 9 above still gets its run.
        QTest::newRow("weekday 0")
            << berlin << "weekly" << 0 << 3 << 0 << "2026-07-04T12:00:00+02:00"
            << "none";
        QTest::newRow("weekday 8")
            << berlin << "weekly" << 8 << 3 << 0 << "2026-07-04T12:00:00+02:00"
            << "none";
    }
    void nextRun()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, frequency);
        QFETCH(int, weekday);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(QString, after);
        QFETCH(QString, expected);

        ScheduleConfig config;
        config.enabled = true;
        // Dereferencing without a check relies on the rows using just "daily" and "weekly".
        config.frequency = *Schedule::frequencyFromRawValue(frequency);
        config.weekday = weekday;
        config.hour = hour;
        config.minute = minute;
        const QDateTime from = QDateTime::fromString(after, Qt::ISODate);
        QVERIFY(from.isValid());

        // Through an explicit zone, and through the system zone as TZ sets it.
        setTz(zone);
        // The zone is passed here and left out in the next call, which has to find it from TZ.
        // That is why setTz comes first.
        const auto viaZone = computeNextRun(config, from, QTimeZone(zone));
        const auto viaSystem = computeNextRun(config, from);
        for (const auto& next : {viaZone, viaSystem}) {
            if (expected == QLatin1String("none")) {
                // If a run is returned where none is expected, the message shows its time.
                QVERIFY2(!next, qPrintable(next ? next->toString(Qt::ISODate) : QString()));
                continue;
            }
            QVERIFY(next);
            const QDateTime want = QDateTime::fromString(expected, Qt::ISODate);
            // Comparing in UTC checks the instant alone. The offset needs its own comparison
            // below, since 03:00+02:00 and 01:00Z are the same instant but would be shown
            // differently.
            QCOMPARE(next->toUTC(), want.toUTC());
            // Shown in the user's zone, with the offset in force then.
            QCOMPARE(next->offsetFromUtc(), want.offsetFromUtc());
        }

        // A disabled schedule never has a next run.
        config.enabled = false;
        QVERIFY(!computeNextRun(config, from, QTimeZone(zone)));
    }

    // Every form of TZ the C library reads, and TZ unset: the next run and its offset are what
    // `date` says for that moment under the same TZ, across the gap and the repeated hour.
    void everyFormOfTzMatchesDate_data()
    {
        QTest::addColumn<QByteArray>("tz"); // null: unset
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("expected"); // local text; empty where it depends on the host

        // One zone in five spellings: a name, a file path, both with a leading colon, and a POSIX
        // rule. The rule itself states the changes, the second Sunday in March and the first in
        // November, so it needs no zone file.
        const char* const newYork[] = {
            "America/New_York", ":America/New_York", "/usr/share/zoneinfo/America/New_York",
            ":/usr/share/zoneinfo/America/New_York", "EST5EDT,M3.2.0,M11.1.0"};
        for (const char* tz : newYork) {
            // Clocks go forward at 02:00 on 2026-03-08 and back at 02:00 on 2026-11-01.
            QTest::addRow("%s, gap", tz)
                << QByteArray(tz) << "daily" << 2 << 30 << "2026-03-07T12:00:00Z"
                << "2026-03-08T03:00:00-04:00";
            // The start is noon on 31 October in New York. Of the two 01:30s on the following
            // night the earlier is expected, still at -04:00.
            QTest::addRow("%s, repeated hour", tz)
                << QByteArray(tz) << "daily" << 1 << 30 << "2026-10-31T16:00:00Z"
                << "2026-11-01T01:30:00-04:00";
            // 05:30Z is the first 01:30 exactly, so the second one, at 06:30Z, must be passed over
            // in favour of the next day.
            QTest::addRow("%s, after the first of a repeated hour", tz)
                << QByteArray(tz) << "daily" << 1 << 30 << "2026-11-01T05:30:00Z"
                << "2026-11-02T01:30:00-05:00";
            // This table has no weekday column, so the expected Sunday also depends on the weekday
            // a new ScheduleConfig starts with.
            QTest::addRow("%s, weekly", tz)
                << QByteArray(tz) << "weekly" << 3 << 0 << "2026-07-01T00:00:00Z"
                << "2026-07-05T03:00:00-04:00";
        }
        // The host's zone is not known in advance, so no text can be written down here; the
        // comparison with date still checks the result.
        QTest::newRow("unset") << QByteArray() << "daily" << 2 << 30 << "2026-03-07T12:00:00Z"
                               << "";
        QTest::newRow("unset, weekly")
            << QByteArray() << "weekly" << 3 << 0 << "2026-07-01T00:00:00Z"
            << "";
    }
    void everyFormOfTzMatchesDate()
    {
        QFETCH(QByteArray, tz);
        QFETCH(QString, frequency);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(QString, after);
        QFETCH(QString, expected);
        setTz(tz);
        ScheduleConfig config;
        config.enabled = true;
        config.frequency = *Schedule::frequencyFromRawValue(frequency);
        config.hour = hour;
        config.minute = minute;
        const auto next = computeNextRun(config, QDateTime::fromString(after, Qt::ISODate));
        QVERIFY(next);
        const QString shown = localText(*next);
        if (!expected.isEmpty())
            QCOMPARE(shown, expected);

        // date(1) under the same TZ, as a child process.
        QProcess date;
        // For the unset rows the variable has to be removed from the child's environment, because
        // passing an empty TZ would make date answer in UTC.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (tz.isNull())
            env.remove(QStringLiteral("TZ"));
        else
            env.insert(QStringLiteral("TZ"), QString::fromLatin1(tz));
        date.setProcessEnvironment(env);
        // The instant goes over as seconds since the epoch, so date has no wall-clock text to
        // interpret. The format matches localText, including the colon that %:z puts in the
        // offset.
        date.start(QStringLiteral("date"),
                   {QStringLiteral("-d"), QStringLiteral("@%1").arg(next->toSecsSinceEpoch()),
                    QStringLiteral("+%Y-%m-%dT%H:%M:%S%:z")});
        // This also fails when the program could not be started, so a missing date is not mistaken
        // for a match.
        QVERIFY(date.waitForFinished(10'000));
        QCOMPARE(shown, QString::fromLatin1(date.readAllStandardOutput().trimmed()));
    }

    void sameSettingsFollowTheZoneOfTheMoment()
    {
        // The user travels: the same instant gives 03:00 of each zone in turn.
        ScheduleConfig config;
        // Hour and minute are left at the values a new ScheduleConfig starts with, which the
        // results below take to be 03:00.
        config.enabled = true;
        config.frequency = ScheduleFrequency::daily;
        const QDateTime after(QDate(2026, 7, 4), QTime(12, 0), Qt::UTC);
        // Noon UTC is 21:00 in Tokyo, so the next 03:00 falls on the 5th there, which is 18:00 UTC
        // on the 4th.
        setTz("Asia/Tokyo");
        QCOMPARE(computeNextRun(config, after)->toUTC(),
                 QDateTime(QDate(2026, 7, 4), QTime(18, 0), Qt::UTC));
        // In Los Angeles it is 05:00 and that day's 03:00 is over, so the run is on the 5th at
        // 10:00 UTC. The zone changes within one process, so a zone remembered from the first call
        // would fail here.
        setTz("America/Los_Angeles");
        QCOMPARE(computeNextRun(config, after)->toUTC(),
                 QDateTime(QDate(2026, 7, 5), QTime(10, 0), Qt::UTC));
    }
};

DUSTORIA_GUILESS_TEST(TestNextRun)
#include "tst_nextrun.moc"
