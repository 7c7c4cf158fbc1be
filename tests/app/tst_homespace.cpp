/*
 * Feeds HomeSpace scripted disk measurements and checks the figures it derives and the
 * notifications it posts. ProbeFileSystem hands out the list given to setSpaces, a measurement at
 * a time, so the number of objects made and refreshes called decides which figure is current.
 * RecordingNotifications keeps what would have been shown. Settings go to a file in the temporary
 * home, which lets one object store a threshold and the next one read it.
 */
#include "HomeSpace.h"
#include "Notifications.h"
#include "ProbeFileSystem.h"
#include "QtSettings.h"
#include "TempHome.h"
#include "TestSuite.h"

#include <QtTest>

namespace {

// Stands in for the desktop's notifications and keeps the body texts alone; their number is the
// number of warnings.
class RecordingNotifications final : public host::Notifications {
public:
    QStringList posted;
    void post(const QString&, const QString& body, const QString&) override { posted << body; }
};

// The three figures are total, free and available. Free is 500 MB more than available, like a disk
// with blocks reserved for root, so mixing up the two would show.
host::DiskSpace withRoom(std::int64_t available)
{
    return {10'000'000'000, available + 500'000'000, available};
}

} // namespace

// The home's disk figures and the low-space warning.
class TestHomeSpace : public QObject {
    Q_OBJECT

private slots:
    void figures()
    {
        TempHome home;
        ProbeFileSystem files;
        files.setSpaces({{10'000, 4'000, 3'500}});
        host::QtSettings settings(QFile::decodeName(home.path("space.conf")));
        RecordingNotifications notifications;
        HomeSpace space(files, settings, notifications);
        QVERIFY(space.known());
        QCOMPARE(space.total(), 10'000.0);
        // Used is total minus free, 10'000 - 4'000, and not total minus available, which would
        // give 6'500. The 500 between belong to neither figure.
        QCOMPARE(space.used(), 6'000.0);
        QCOMPARE(space.available(), 3'500.0);

        // The host's own disk.
        host::LinuxFileSystem real;
        HomeSpace actual(real, settings, notifications);
        QVERIFY(actual.known());
        QVERIFY(actual.used() + actual.available() <= actual.total());
    }

    // One notification per time the room falls below the threshold; none while it is off.
    void warnsOncePerFall_data()
    {
        QTest::addColumn<qint64>("threshold");    // 0: off
        QTest::addColumn<QList<qint64>>("rooms"); // one measurement each
        QTest::addColumn<int>("warnings");
        const qint64 gb = 1'000'000'000;
        // The zero is cast because the column's type is qint64 and a plain 0 would be streamed as
        // an int, which QTest rejects.
        QTest::newRow("off") << qint64(0) << QList<qint64>{gb, 1, 0} << 0;
        // Ends exactly on the threshold: room equal to it is not below it, so nothing is posted.
        QTest::newRow("always above") << 2 * gb << QList<qint64>{5 * gb, 3 * gb, 2 * gb} << 0;
        QTest::newRow("falls and stays") << 2 * gb << QList<qint64>{3 * gb, gb, gb / 2, gb} << 1;
        QTest::newRow("below from the start") << 2 * gb << QList<qint64>{gb, gb} << 1;
        // Warns at the first, third and last measurement. Being below at the start counts as a
        // fall, and 2 GB, equal to the threshold, is enough to arm the warning again.
        QTest::newRow("falls twice")
            << 2 * gb << QList<qint64>{gb, 3 * gb, gb, gb, 2 * gb, gb} << 3;
    }
    void warnsOncePerFall()
    {
        QFETCH(qint64, threshold);
        QFETCH(QList<qint64>, rooms);
        QFETCH(int, warnings);
        TempHome home;
        ProbeFileSystem files;
        QList<host::DiskSpace> answers{withRoom(20'000'000'000)}; // when made: plenty
        for (qint64 room : rooms)
            answers.append(withRoom(room));
        files.setSpaces(answers);
        host::QtSettings settings(QFile::decodeName(home.path("space.conf")));
        RecordingNotifications notifications;
        {
            // Uses up the plentiful first answer, so setting the threshold posts nothing and
            // rooms[0] is left for the second object.
            HomeSpace first(files, settings, notifications);
            first.setWarnBelow(double(threshold));
        }
        // The threshold is stored.
        HomeSpace space(files, settings, notifications);
        QCOMPARE(space.warnBelow(), double(threshold));
        // Made with the first measurement; then one refresh for each of the others.
        for (qsizetype i = 1; i < rooms.size(); ++i)
            space.refresh();
        QCOMPARE(notifications.posted.size(), warnings);
        if (warnings > 0)
            QVERIFY2(notifications.posted[0].contains("GB"), qPrintable(notifications.posted[0]));
    }

    // The disk fills while nothing is scanned or cleaned: the measurement on the object's own
    // timer finds it and warns.
    void warnsWithoutAScan()
    {
        TempHome home;
        ProbeFileSystem files;
        const qint64 gb = 1'000'000'000;
        files.setSpaces({withRoom(5 * gb), withRoom(4 * gb), withRoom(gb / 2)});
        host::QtSettings settings(QFile::decodeName(home.path("space.conf")));
        RecordingNotifications notifications;
        HomeSpace space(files, settings, notifications);
        space.setWarnBelow(double(gb));
        QSignalSpy changed(&space, &HomeSpace::changed);
        // Set after the spy, so the two later measurements, 4 GB and 0.5 GB, are both seen as
        // changes. Only the last is below 1 GB, hence one warning.
        space.setRecheckInterval(std::chrono::milliseconds(10));
        QTRY_COMPARE(space.available(), double(gb / 2));
        QCOMPARE(notifications.posted.size(), 1);
        QCOMPARE(changed.size(), 2);
    }
};

DUSTORIA_GUILESS_TEST(TestHomeSpace)
#include "tst_homespace.moc"
