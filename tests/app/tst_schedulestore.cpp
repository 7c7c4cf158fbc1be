/*
 * Drives a ScheduleStore through its life over a throwaway home: settings are saved first, because
 * the store reads them when it is made, then `attach` hands it a ScanStore and sets catch-up and
 * scheduling going. Runs begin from a catch-up, from `runNow` or from a fake alarm, and their
 * outcome is read back from the store, the recorded notifications, the files on disk and a second
 * settings object opened on the same file. Scans and cleanups are real work on the event loop, so
 * the tests wait for signals. Alarms go off only when a test tells them to, which keeps the
 * schedule apart from the time the tests take.
 */
#include "HeldTrash.h"
#include "LinuxHost.h"
#include "Notifications.h"
#include "ProbeFileSystem.h"
#include "QtSettings.h"
#include "RunLock.h"
#include "ScanStore.h"
#include "ScheduleFakes.h"
#include "ScheduleStore.h"
#include "TempHome.h"
#include "TestSuite.h"

#include <QSignalSpy>
#include <QtTest>

#include <ctime>
#include <functional>

namespace {

// Keeps the posts in order. A finished run posts once and a refused one posts nothing, so the
// length of the list also serves as a count of runs.
class RecordingNotifications final : public host::Notifications {
public:
    struct Post {
        QString title, body, subtitle;
    };
    QList<Post> posts;
    void post(const QString& title, const QString& body, const QString& subtitle) override
    {
        posts.append({title, body, subtitle});
    }
};

// A schedule due far from now, so that no scheduled moment falls inside a test.
ScheduleConfig farFromNow(ScheduleFrequency frequency)
{
    // At 15:40 the hour becomes (15 + 12) % 24 = 3, so the next 03:00 is over eleven hours off.
    // With minute 0 the distance stays between about eleven and twelve hours for a daily schedule,
    // and is no shorter for a weekly one, even if today is the chosen weekday.
    ScheduleConfig config;
    config.enabled = true;
    config.frequency = frequency;
    config.hour = (QTime::currentTime().hour() + 12) % 24;
    config.minute = 0;
    config.weekday = 4;
    return config;
}

// Settings that say what is being written before it is.
class WatchedSettings final : public host::Settings {
public:
    // Holds a reference to the wrapped settings, so they must outlive this object. Reads go
    // straight through, and a write is reported first and then passed on.
    explicit WatchedSettings(host::Settings& base) : m_base(base) {}
    // Starts as a function that does nothing, so `setValue` can call it without checking whether a
    // test has set one.
    std::function<void(const QString& key)> beforeWrite = [](const QString&) {};

    std::optional<QByteArray> value(const QString& key) const override { return m_base.value(key); }
    bool setValue(const QString& key, const QByteArray& bytes) override
    {
        // Called ahead of the real write, so the callback sees the state around the store at that
        // moment, such as who holds the run lock.
        beforeWrite(key);
        return m_base.setValue(key, bytes);
    }
    std::optional<QString> text(const QString& key) const override { return m_base.text(key); }
    QString fileName() const override { return m_base.fileName(); }

private:
    host::Settings& m_base;
};

// A record of 1000 bytes and 2 items, dated by the real clock. A negative age gives a date in the
// future: -432000 is five days ahead.
ScheduleRun runAged(qint64 ageSeconds)
{
    ScheduleRun run = ScheduleRun::make(1000, 2, 0);
    // Replaces the date `make` left in the record. It is worked out in UTC, so a change of
    // daylight saving time cannot shift the age.
    run.date = ScheduleRun::referenceSeconds(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds));
    return run;
}

} // namespace

// The schedule store: loading, rescheduling, catching up and the unattended run's bookkeeping.
class TestScheduleStore : public QObject {
    Q_OBJECT

    std::unique_ptr<TempHome> m_home;
    // Made anew for each test on a file inside `m_home`, so it must be made after the home and
    // dropped before it.
    std::unique_ptr<host::QtSettings> m_settings;
    // One object serves the whole test class, which is why `init` has to empty it.
    RecordingNotifications m_notifications;
    LinuxHost m_machine;
    // The real clock's time, with alarms that go off only when told; the real run lock.
    FakeWallClock m_clock;
    // Uses the same lock that `noRunWhileAnotherHoldsTheLock` takes by its path. Tests that count
    // attempts or choose the lock's state pass a FakeRunLocks instead.
    host::LinuxRunLocks m_locks;
    // Finds the alarm a store armed by the store's address. The pointers own nothing and mean
    // something only while that store lives.
    QHash<const ScheduleStore*, FakeWallClock::FakeAlarm*> m_alarms;

    // Tests also open this path with a fresh QtSettings, to check what reached the file and not
    // what the store holds in memory.
    QString settingsPath() const { return QFile::decodeName(m_home->path("Dustoria.conf")); }
    std::unique_ptr<ScheduleStore> makeStore() { return makeStore(m_clock, m_locks); }
    // Without `settings` the store gets the test's own `m_settings`. The clock, the locks and any
    // settings passed in are the caller's and must outlive the store.
    std::unique_ptr<ScheduleStore> makeStore(FakeWallClock& clock, host::RunLocks& locks,
                                             host::Settings* settings = nullptr)
    {
        auto store = std::make_unique<ScheduleStore>(settings ? *settings : *m_settings,
                                                     m_notifications, clock, locks);
        // `lastAlarm` must be read right after the store is made: another store made on the same
        // clock would change the answer.
        m_alarms.insert(store.get(), clock.lastAlarm());
        return store;
    }
    // The store's alarm.
    FakeWallClock::FakeAlarm* timerOf(const ScheduleStore& store) const
    {
        // Gives null for a store that did not come from `makeStore`.
        return m_alarms.value(&store);
    }
    // Lets queued runs start and finish.
    static void settle(ScheduleStore& store)
    {
        // A queued run has not started yet, so `isRunning` is still false. Without this wait the
        // check below could pass before the run begins.
        QTest::qWait(50);
        QTRY_VERIFY_WITH_TIMEOUT(!store.isRunning(), 20000);
    }
    void expectScheduled(ScheduleStore& store)
    {
        // Works out the moment afresh from the real clock, so this suits stores on `m_clock` and
        // not those whose clock stands still. It gives the same answer as the store did earlier
        // because the schedules used here are hours away.
        const auto expected = store.computeNextRun(QDateTime::currentDateTime());
        // Guards the dereference below, since a disabled or out-of-range schedule has no next
        // moment.
        QVERIFY(expected);
        QCOMPARE(store.nextRun(), expected);
        QVERIFY(timerOf(store)->isActive());
        // The moment shown to the user and the one the alarm waits for must be the same, so both
        // are compared with one value.
        QCOMPARE(timerOf(store)->deadline, *expected);
    }

private slots:
    void init()
    {
        // The home comes first because `settingsPath` asks it for the path.
        m_home = std::make_unique<TempHome>();
        m_settings = std::make_unique<host::QtSettings>(settingsPath());
        m_notifications.posts.clear();
    }
    void cleanup()
    {
        // The stores are locals of the tests and are gone by now, so these pointers are stale. The
        // rest is undone in the reverse order of `init`.
        m_alarms.clear();
        m_settings.reset();
        m_home.reset();
    }

    void creationLoadsButSchedulesNothing()
    {
        const ScheduleConfig config = farFromNow(ScheduleFrequency::daily);
        // Three days is overdue for a daily schedule, so the missing notification below shows that
        // making a store does not catch up by itself.
        const ScheduleRun old = runAged(3 * 86400);
        QVERIFY(config.save(*m_settings));
        QVERIFY(old.save(*m_settings));

        ScanStore scanStore(m_machine.access);
        auto store = makeStore();
        QCOMPARE(store->config(), config);
        QCOMPARE(store->lastRun(), old);
        QVERIFY(!store->nextRun());
        QVERIFY(!timerOf(*store)->isActive());
        // Gives anything queued by the constructor a chance to run before the posts are checked.
        QTest::qWait(50);
        QVERIFY(m_notifications.posts.isEmpty()); // no catch-up before attach

        // What the interface reads.
        const QVariantMap last = store->property("lastRun").toMap();
        QCOMPARE(last.value("id").toString(), old.idText());
        // Numbers in the interface's JavaScript are doubles. Checking the type as well as the
        // value catches a 64-bit integer passed through as it is.
        QCOMPARE(last.value("freedBytes").typeId(), QMetaType::Double);
        QCOMPARE(last.value("freedBytes").toDouble(), 1000.0);
        QCOMPARE(last.value("date").toDateTime().toUTC(), old.dateTime());
        // With no next run the property is a null value, not an invalid date.
        QVERIFY(store->property("nextRun").isNull());
        const QVariantMap shown = store->property("config").toMap();
        QCOMPARE(shown.value("frequency").toString(), "daily");
        QCOMPARE(shown.value("hour").toInt(), int(config.hour));
        // The configuration saved above names no categories, so these are the defaults of
        // ScheduleConfig, saved and loaded again.
        QCOMPARE(shown.value("includedCategories").toStringList(),
                 (QStringList{"User Caches", "User Logs", "Xcode DerivedData"}));
        // A record from before moved and erased were kept apart: words that claim neither.
        QCOMPARE(last.value("summary").toString(),
                 QStringLiteral("Cleaned up 1 kB \u2022 2 items"));
        QStringList figures;
        // Flattens each figure to "kind=value", so that one comparison covers the order, the kinds
        // and the formatted values.
        for (const QVariant& f : last.value("figures").toList())
            figures << f.toMap().value("kind").toString() + '=' +
                           f.toMap().value("value").toString();
        QCOMPARE(figures, (QStringList{"cleaned=1 kB", "items=2"}));
    }

    void catchUp_data()
    {
        QTest::addColumn<int>("frequency");
        // The value -1 is taken as "never ran", so the row for a future date uses another negative
        // number.
        QTest::addColumn<qint64>("lastRunAge"); // seconds; -1: never ran
        QTest::addColumn<bool>("runs");
        const int daily = int(ScheduleFrequency::daily);
        const int weekly = int(ScheduleFrequency::weekly);
        QTest::newRow("daily, 25 hours ago") << daily << qint64(25 * 3600) << true;
        // One second past the period is enough. A row just inside the limit would depend on the
        // test's speed, so the rows that must not run keep an hour in hand.
        QTest::newRow("daily, a day and a second ago") << daily << qint64(86400 + 1) << true;
        QTest::newRow("daily, 23 hours ago") << daily << qint64(23 * 3600) << false;
        QTest::newRow("weekly, 6 days 23 hours ago")
            << weekly << qint64(6 * 86400 + 23 * 3600) << false;
        QTest::newRow("weekly, a week and a second ago") << weekly << qint64(7 * 86400 + 1) << true;
        QTest::newRow("never ran") << daily << qint64(-1) << false;
        // A date ahead of now, as after the clock was set back, does not count as overdue.
        QTest::newRow("last run in the future") << daily << qint64(-5 * 86400) << false;
    }
    void catchUp()
    {
        QFETCH(int, frequency);
        QFETCH(qint64, lastRunAge);
        QFETCH(bool, runs);
        QVERIFY(farFromNow(ScheduleFrequency(frequency)).save(*m_settings));
        std::optional<ScheduleRun> previous;
        // Stays empty for the row that never ran, so the same comparison at the end also checks
        // that no record appeared.
        if (lastRunAge != -1) {
            previous = runAged(lastRunAge);
            QVERIFY(previous->save(*m_settings));
        }

        ScanStore scanStore(m_machine.access);
        auto store = makeStore();
        // The catch-up is decided here, not in the constructor, and `settle` then lets it run to
        // its end.
        store->attach(&scanStore);
        settle(*store);
        QCOMPARE(m_notifications.posts.size(), runs ? 1 : 0);
        if (runs) {
            QVERIFY(store->lastRun() != previous);
            // The run dates its record with the present time and not with the moment it missed.
            // Ten seconds allow for a slow machine.
            QVERIFY(qAbs(store->lastRun()->dateTime().secsTo(QDateTime::currentDateTimeUtc())) <
                    10);
            // Recorded for the next start.
            QCOMPARE(ScheduleRun::load(host::QtSettings(settingsPath())), store->lastRun());
        } else {
            QCOMPARE(store->lastRun(), previous);
        }
        // Either way the next moment is worked out and the timer armed for it.
        expectScheduled(*store);
    }

    void disabledHasNoNextRunUntilEnabled()
    {
        // No configuration is saved here, so the store works with the defaults, which are
        // disabled.
        QVERIFY(
            runAged(30 * 86400).save(*m_settings)); // old, but a disabled schedule never catches up
        ScanStore scanStore(m_machine.access);
        auto store = makeStore();
        store->attach(&scanStore);
        settle(*store);
        QVERIFY(!store->nextRun());
        QVERIFY(!timerOf(*store)->isActive());
        QVERIFY(m_notifications.posts.isEmpty());

        // An hour-old record is not overdue even for a daily schedule, so enabling it below shows
        // scheduling alone, with no catch-up mixed in.
        QVERIFY(runAged(3600).save(*m_settings));
        auto fresh = makeStore();
        fresh->attach(&scanStore);
        // The spies are set up after `attach`, so they count just what `applyConfig` sends: one
        // signal for the configuration and one for the next run.
        QSignalSpy nextChanged(fresh.get(), &ScheduleStore::nextRunChanged);
        QSignalSpy configChanged(fresh.get(), &ScheduleStore::configChanged);
        const ScheduleConfig enabled = farFromNow(ScheduleFrequency::weekly);
        fresh->applyConfig(enabled);
        QCOMPARE(configChanged.size(), 1);
        QCOMPARE(nextChanged.size(), 1);
        expectScheduled(*fresh);
        // `applyConfig` saves as well as reschedules, so the edit survives a restart.
        QCOMPARE(ScheduleConfig::load(host::QtSettings(settingsPath())), enabled);

        // Off again: no next run, no timer.
        ScheduleConfig off = enabled;
        off.enabled = false;
        fresh->applyConfig(off);
        QVERIFY(!fresh->nextRun());
        QVERIFY(!timerOf(*fresh)->isActive());
    }

    void outOfRangeSettingsGiveNoNextRun()
    {
        ScheduleConfig config = farFromNow(ScheduleFrequency::weekly);
        // Weekly, because the weekday decides the moment there. The rest of the configuration is
        // valid and enabled, which leaves the weekday as the sole reason for having no next run.
        config.weekday = 9;
        QVERIFY(config.save(*m_settings));
        ScanStore scanStore(m_machine.access);
        auto store = makeStore();
        store->attach(&scanStore);
        // The number is kept as loaded, neither clamped nor replaced by a default. Having no
        // moment to wait for is what leaves the alarm unarmed.
        QCOMPARE(store->config().weekday, 9);
        QVERIFY(!store->nextRun());
        QVERIFY(!timerOf(*store)->isActive());
    }

    void runNowTwiceRunsOnce()
    {
        ScanStore scanStore(m_machine.access);
        auto store = makeStore();
        store->attach(&scanStore);
        QSignalSpy running(store.get(), &ScheduleStore::isRunningChanged);
        QSignalSpy finished(store.get(), &ScheduleStore::runFinished);
        store->runNow();
        // Pressed again before the event loop turns, this joins the run already queued, so the
        // first wait below sees one run end.
        store->runNow();
        QVERIFY(!store->isRunning()); // both only start on the next turn of the event loop
        QVERIFY(finished.wait(20000));
        store->runNow(); // after the end, a new press is a new run
        QVERIFY(finished.wait(20000));
        // A stray third run would start in this time and make `running` larger than 4.
        QTest::qWait(50);
        QCOMPARE(finished.size(), 2);
        QCOMPARE(m_notifications.posts.size(), 2);
        QCOMPARE(running.size(), 4); // true, false, true, false
    }

    // `runNow` does not ask whether the schedule is enabled. The run is recorded and notified like
    // any other, but its end must not arm the alarm of a schedule that is off.
    void runNowOnADisabledScheduleRecordsTheRun()
    {
        ScanStore scanStore(m_machine.access);
        auto store = makeStore();
        store->attach(&scanStore);
        QSignalSpy finished(store.get(), &ScheduleStore::runFinished);
        store->runNow();
        QVERIFY(finished.wait(20000));
        QVERIFY(store->lastRun());
        QCOMPARE(ScheduleRun::load(host::QtSettings(settingsPath())), store->lastRun());
        QVERIFY(!store->nextRun());
        QVERIFY(!timerOf(*store)->isActive());
        QCOMPARE(m_notifications.posts.size(), 1);
        QCOMPARE(m_notifications.posts[0].title, "Dustoria");
    }

    void withoutAScanStoreNothingRuns()
    {
        auto store = makeStore();
        store->runNow(); // never attached
        settle(*store);
        {
            ScanStore scanStore(m_machine.access);
            // Attached within a scope of its own, so the next `runNow` meets a ScanStore that has
            // been destroyed and must notice that without touching it.
            store->attach(&scanStore);
        } // the scan state is gone; the store did not keep it alive
        store->runNow();
        settle(*store);
        QVERIFY(!store->lastRun());
        QVERIFY(m_notifications.posts.isEmpty());
        // The settings file was not even created, so making the store, attaching it and asking for
        // a run that cannot start write nothing.
        QVERIFY(!QFile::exists(settingsPath()));
    }

    void timerStartsTheRunAndTheRunRearmsIt()
    {
        // No earlier run is recorded, so `attach` catches nothing up and the single notification
        // below must come from the alarm.
        QVERIFY(farFromNow(ScheduleFrequency::daily).save(*m_settings));
        ScanStore scanStore(m_machine.access);
        auto store = makeStore();
        store->attach(&scanStore);
        expectScheduled(*store);
        QSignalSpy finished(store.get(), &ScheduleStore::runFinished);
        // Goes off while the real clock is still hours short of the moment. The next run worked
        // out afterwards is therefore the same one, and the point is that the alarm is armed
        // again.
        timerOf(*store)->fire();
        QVERIFY(finished.wait(20000));
        QCOMPARE(m_notifications.posts.size(), 1);
        expectScheduled(*store);
    }

    void clockOrZoneChangeRecomputesTheNextRun()
    {
        // A null result means the variable was unset, which differs from set but empty. The guard
        // below puts back whichever it was.
        const QByteArray savedTz = qgetenv("TZ");
        // A failed check returns from the test early, and the guard restores the zone on that path
        // too. Otherwise later tests would run in the wrong zone.
        const auto restore = qScopeGuard([&] {
            if (savedTz.isNull())
                qunsetenv("TZ");
            else
                qputenv("TZ", savedTz);
            tzset();
        });
        qputenv("TZ", "Asia/Tokyo");
        // Makes the C library read the zone again after the variable has changed.
        tzset();
        QVERIFY(farFromNow(ScheduleFrequency::daily).save(*m_settings));
        ScanStore scanStore(m_machine.access);
        auto store = makeStore();
        store->attach(&scanStore);
        const QDateTime inTokyo = *store->nextRun();

        qputenv("TZ", "America/New_York");
        tzset();
        // Changing the variable tells the store nothing, so the fake alarm reports the change the
        // way a system clock or zone change would.
        timerOf(*store)->clockChanged();
        // The same hour on the wall is another moment: 03:00 in Tokyo is 18:00 UTC, while in New
        // York it is 07:00 or 08:00 UTC depending on the season.
        QVERIFY(store->nextRun() != inTokyo);
        expectScheduled(*store);
        // The offset is asked for at the moment of the next run and not for today, so the check
        // holds in summer and winter.
        QCOMPARE(store->nextRun()->offsetFromUtc(),
                 QTimeZone("America/New_York").offsetFromUtc(*store->nextRun()));
    }

    void interfaceEditsKeepWhatTheyDoNotName()
    {
        ScanStore scanStore(m_machine.access);
        auto store = makeStore();
        store->attach(&scanStore);
        // Loosely typed values as an interface may send them. The whole number 22.0 is taken as an
        // hour, while the minute given as text and the unknown frequency are passed over without
        // spoiling the rest of the edit.
        store->applyConfig(QVariantMap{{"enabled", true},
                                       {"hour", 22.0},
                                       {"minute", "7"},
                                       {"frequency", "hourly"},
                                       {"weekday", 6}});
        // Starts from the defaults, as nothing was saved, and names just the fields that should
        // change. Minute and frequency are left out because those two values are refused.
        ScheduleConfig expected;
        expected.enabled = true;
        expected.hour = 22;
        expected.weekday = 6;
        QCOMPARE(store->config(), expected);
        // The repeated "Trash" is dropped and the order of first appearance kept. Enabled, hour
        // and weekday are not named here and must still hold the values of the first edit.
        store->applyConfig(
            QVariantMap{{"includedCategories", QVariantList{"Trash", "pip Cache", "Trash"}},
                        {"frequency", "daily"}});
        expected.includedCategories = {"Trash", "pip Cache"};
        expected.frequency = ScheduleFrequency::daily;
        QCOMPARE(store->config(), expected);
        QCOMPARE(ScheduleConfig::load(host::QtSettings(settingsPath())), expected);
        QCOMPARE(store->frequencies().size(), 2);
        const QLocale machineLocale;
        // The list begins with the first day of the week in the default locale, so the locale is
        // fixed for both checks and then put back.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(store->weekdays().first().toMap().value("shortName").toString(), "Sun");
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(store->weekdays().first().toMap().value("shortName").toString(), "Mon");
        // Monday keeps the number 2 although it is now first, so a stored weekday does not change
        // its meaning with the locale.
        QCOMPARE(store->weekdays().first().toMap().value("rawValue").toInt(), 2);
        QLocale::setDefault(machineLocale);
    }

    // The whole unattended run over a small home: every item of the included categories goes,
    // selected or not; the rest of the scan stays; an item that vanished before its turn is
    // already gone, not skipped.
    void unattendedRunCleansTheIncludedCategories()
    {
        // The sizes tell the items apart in the totals: app-a and app-b make 2000 + 1000 = 3000
        // bytes, and any count of doomed would add 500.
        m_home->file(".cache/app-a/blob", 2000);
        m_home->file(".cache/app-b/blob", 1000);
        m_home->file(".cache/doomed/blob", 500);
        const QByteArray pip = m_home->file(".cache/pip/wheels/w.whl", 700);
        ScheduleConfig config = farFromNow(ScheduleFrequency::daily);
        // A name that matches no category is passed over and does not stop the run. pip Cache is
        // left out on purpose, so its file must survive.
        config.includedCategories = {"User Caches", "No Such Category"};
        QVERIFY(config.save(*m_settings));

        ScanStore scanStore(m_machine.access);
        auto store = makeStore();
        store->attach(&scanStore);
        // The user looked at an earlier scan and deselected app-b.
        const QFuture<void> firstScan = scanStore.scanAll();
        QTRY_VERIFY_WITH_TIMEOUT(firstScan.isFinished(), 20000);
        // Deselecting concerns cleaning by hand. The unattended run below must take app-b all the
        // same.
        for (const ScanItem& item : scanStore.items(CleanupCategory::userCaches)) {
            if (item.name() == "app-b")
                scanStore.toggle(item);
        }
        // One item vanishes between the run's scan and its cleaning.
        QMetaObject::Connection vanish;
        // Connected once the first scan is over. The signal comes at the start and at the end of a
        // scan, so the handler waits for the end of one that belongs to a run. The connection is
        // declared beforehand because the handler captures it in order to disconnect itself.
        vanish = connect(&scanStore, &ScanStore::isScanningChanged, this, [&] {
            if (scanStore.isScanning() || !store->isRunning())
                return;
            QDir(QFile::decodeName(m_home->path(".cache/doomed"))).removeRecursively();
            disconnect(vanish);
        });

        QSignalSpy finished(store.get(), &ScheduleStore::runFinished);
        store->runNow();
        QVERIFY(finished.wait(20000));

        // Three items were found and one vanished. It is counted neither as deleted nor, further
        // down, as an error.
        QCOMPARE(store->lastRun()->deletedCount, 3 - 1);
        QCOMPARE(store->lastRun()->freedBytes, 3000);
        QCOMPARE(store->lastRun()->errorCount, 0);
        QCOMPARE(m_notifications.posts.size(), 1);
        QCOMPARE(m_notifications.posts[0].body,
                 QStringLiteral("Moved 3 kB to the Trash \u2022 2 items"));
        // The figures kept apart must add up to the totals: 2 moved + 0 erased = 2 deleted, and
        // the 3000 bytes freed are the 3000 moved.
        QCOMPARE(store->lastRun()->movedCount, 2);
        QCOMPARE(store->lastRun()->movedBytes, 3000);
        QCOMPARE(store->lastRun()->erasedCount, 0);
        QVERIFY(m_notifications.posts[0].subtitle.isEmpty());
        // Missing from the cache is not enough, as erasing would do that too. Each item must also
        // be found in the Trash.
        for (const char* name : {"app-a", "app-b"}) {
            QVERIFY(!QFile::exists(QFile::decodeName(m_home->path(".cache/") + name)));
            QVERIFY(
                QFile::exists(QFile::decodeName(m_home->path(".local/share/Trash/files/") + name)));
        }
        // Included lists are emptied, the failed item with them; other categories keep theirs.
        QVERIFY(scanStore.items(CleanupCategory::userCaches).isEmpty());
        // The run's scan covers categories it does not clean, and their results stay in the list.
        QCOMPARE(scanStore.items(CleanupCategory::pipCache).size(), 1);
        QVERIFY(QFile::exists(QFile::decodeName(pip)));
        QCOMPARE(ScheduleRun::load(host::QtSettings(settingsPath())), store->lastRun());
    }

    // Stopping a run ends it with nothing more cleaned and a record that says so: stopped in
    // its scan it cleans nothing, not even the categories that kept an earlier scan's items;
    // stopped in its cleanup, nothing after the item at hand.
    void stoppedRunRecordsIt_data()
    {
        // Says where the run is held when it is stopped. The item already on its way to the Trash
        // is finished, hence one moved in the second row and none in the first.
        QTest::addColumn<bool>("duringScan");
        QTest::addColumn<int>("moved");
        QTest::newRow("during its scan") << true << 0;
        QTest::newRow("during its cleanup") << false << 1;
    }
    void stoppedRunRecordsIt()
    {
        QFETCH(bool, duringScan);
        QFETCH(int, moved);
        // The cleanup row counts on app-a being the first item at hand: it is the one expected to
        // go, while app-b and pip stay.
        const QByteArray appA = m_home->file(".cache/app-a/blob", 2000);
        const QByteArray appB = m_home->file(".cache/app-b/blob", 1000);
        const QByteArray pip = m_home->file(".cache/pip/wheels/w.whl", 700);
        ScheduleConfig config = farFromNow(ScheduleFrequency::daily);
        config.includedCategories = {"User Caches", "pip Cache"};
        QVERIFY(config.save(*m_settings));
        // Both are declared before the ScanStore so that they outlive it. One can hold a scan at a
        // chosen path, the other holds the first move to the Trash, so the stop arrives at a known
        // point.
        ProbeFileSystem files;
        HeldTrash trash;
        ScanStore scanStore(HostAccess{files, trash, CatalogueProfile::linuxDesktop});
        auto store = makeStore();
        store->attach(&scanStore);
        // Every category holds an earlier scan's items.
        const QFuture<void> firstScan = scanStore.scanAll();
        QTRY_VERIFY_WITH_TIMEOUT(firstScan.isFinished(), 20000);
        // Makes sure there are old items a run stopped in its scan could clean by mistake. Without
        // them that row would prove nothing.
        QCOMPARE(scanStore.items(CleanupCategory::pipCache).size(), 1);

        // Set after the first scan has finished, which would otherwise be held here itself.
        if (duringScan)
            files.hold(m_home->path(".cache/pip"));
        QSignalSpy finished(store.get(), &ScheduleStore::runFinished);
        store->runNow();
        // Waits until the run is at the held step. A stop sent earlier could arrive before the
        // scan or the cleanup had begun.
        if (duringScan)
            QTRY_COMPARE(scanStore.scanningCategoryIndex(), int(CleanupCategory::pipCache));
        else
            QTRY_VERIFY_WITH_TIMEOUT(trash.entered.load(), 20000);
        // The stop comes before the releases, so it is already in place when the held step goes
        // on. The other order would let the run move on to further items.
        store->stopRun();
        files.release();
        trash.released = true;
        QVERIFY(finished.wait(20000));

        // The field is optional, so the comparison asks for a present value that is true, not just
        // for one that is set.
        QCOMPARE(store->lastRun()->stopped, std::optional<bool>(true));
        QCOMPARE(store->lastRun()->deletedCount, moved);
        // Stopped in the scan, moved is 0 and app-a must still be there. Stopped in the cleanup,
        // moved is 1 and it must be gone.
        QCOMPARE(QFile::exists(QFile::decodeName(appA)), moved == 0);
        QVERIFY(QFile::exists(QFile::decodeName(appB)));
        QVERIFY(QFile::exists(QFile::decodeName(pip)));
        QCOMPARE(ScheduleRun::load(host::QtSettings(settingsPath())), store->lastRun());
        QCOMPARE(m_notifications.posts.size(), 1);
        QCOMPARE(m_notifications.posts[0].subtitle, QStringLiteral("Stopped"));
        QVERIFY(!store->isRunning());
    }

    void runWithNoCategoriesStillScansAndRecords()
    {
        m_home->file(".cache/app-a/blob", 2000);
        ScheduleConfig config;
        // The list has to be emptied by hand because the defaults name categories. The empty list
        // must also come back from the settings as empty and not as the defaults.
        config.includedCategories.clear();
        QVERIFY(config.save(*m_settings));
        ScanStore scanStore(m_machine.access);
        auto store = makeStore();
        store->attach(&scanStore);
        QSignalSpy finished(store.get(), &ScheduleStore::runFinished);
        store->runNow();
        QVERIFY(finished.wait(20000));
        // One item in the list shows that the scan took place although nothing was to be cleaned.
        QCOMPARE(scanStore.items(CleanupCategory::userCaches).size(), 1);
        QVERIFY(QFile::exists(QFile::decodeName(m_home->path(".cache/app-a/blob"))));
        QCOMPARE(store->lastRun()->freedBytes, 0);
        QCOMPARE(store->lastRun()->deletedCount, 0);
        QCOMPARE(store->lastRun()->errorCount, 0);
        QCOMPARE(m_notifications.posts.size(), 1);
        // QString compares null and empty as equal, so either one passes.
        QCOMPARE(m_notifications.posts[0].subtitle, QString());
    }

    void notificationTexts_data()
    {
        QTest::addColumn<qint64>("movedBytes");
        QTest::addColumn<qint64>("moved");
        QTest::addColumn<qint64>("erasedBytes");
        QTest::addColumn<qint64>("erased");
        QTest::addColumn<qint64>("skipped");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("subtitle");
        // Sizes are in decimal units: 1'500'000 bytes read 1.5 MB. Skipped items go in the
        // subtitle and leave the body alone.
        QTest::newRow("three moved, one skipped")
            << qint64(1'500'000) << qint64(3) << qint64(0) << qint64(0) << qint64(1)
            << QStringLiteral("Moved 1.5 MB to the Trash \u2022 3 items") << "1 skipped";
        // One byte and one item take the singular.
        QTest::newRow("one item") << qint64(1) << qint64(1) << qint64(0) << qint64(0) << qint64(0)
                                  << QStringLiteral("Moved 1 byte to the Trash \u2022 1 item")
                                  << "";
        // Moved and deleted have a line each, with their own size and count: 31 and 241 items
        // here, not the total of 272.
        QTest::newRow("moved and deleted")
            << qint64(13'100'000'000) << qint64(31) << qint64(1'000'000'000) << qint64(241)
            << qint64(0)
            << QStringLiteral("Moved 13.1 GB to the Trash \u2022 31 items\n"
                              "Deleted 1 GB for good \u2022 241 items")
            << "";
        // With something deleted and nothing moved, the line about the Trash is left out.
        QTest::newRow("only deleted")
            << qint64(0) << qint64(0) << qint64(700) << qint64(2) << qint64(0)
            << QStringLiteral("Deleted 700 bytes for good \u2022 2 items") << "";
        // With neither, the line about the Trash returns with zeros, so the body is not empty.
        QTest::newRow("nothing at all")
            << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(0)
            << QStringLiteral("Moved 0 bytes to the Trash \u2022 0 items") << "";
        QTest::newRow("only skipped")
            << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(12)
            << QStringLiteral("Moved 0 bytes to the Trash \u2022 0 items") << "12 skipped";
    }
    void notificationTexts()
    {
        QFETCH(qint64, movedBytes);
        QFETCH(qint64, moved);
        QFETCH(qint64, erasedBytes);
        QFETCH(qint64, erased);
        QFETCH(qint64, skipped);
        QFETCH(QString, body);
        QFETCH(QString, subtitle);
        CleanupResult totals;
        totals.movedBytes = movedBytes;
        totals.movedCount = moved;
        totals.erasedBytes = erasedBytes;
        totals.erasedCount = erased;
        // The totals must be the sums of the two parts, as in a real result. For "moved and
        // deleted" that is 14.1 GB and 272 items.
        totals.freedBytes = movedBytes + erasedBytes;
        totals.deletedCount = moved + erased;
        const auto text = ScheduleStore::notificationText(ScheduleRun::make(totals, skipped));
        QCOMPARE(text.body, body);
        QCOMPARE(text.subtitle, subtitle);
    }

    // While another process holds the run lock, neither "Run now" nor a catch-up runs: nothing
    // is cleaned, recorded or notified, the store says why, and the timer waits for the next
    // run instead of trying again at once. With the lock free, runs go ahead.
    void noRunWhileAnotherHoldsTheLock()
    {
        const QByteArray blob = m_home->file(".cache/app-a/blob", 2000);
        // Two days is overdue for a daily schedule, so `attach` tries a catch-up and meets the
        // held lock.
        const ScheduleRun old = runAged(2 * 86400);
        QVERIFY(farFromNow(ScheduleFrequency::daily).save(*m_settings));
        QVERIFY(old.save(*m_settings));
        // Kept behind a pointer so that the test can let go of the lock halfway through.
        auto held = std::make_unique<host::RunLock>(host::RunLock::scheduledRunPath());
        // The rest means something only if this lock was really taken, so the test ends here if
        // something else on the machine has it.
        QCOMPARE(held->state(), host::RunLock::State::acquired);

        ScanStore scanStore(m_machine.access);
        auto store = makeStore();
        // Connected before `attach`, so the refusal of the catch-up cannot be missed.
        QSignalSpy refused(store.get(), &ScheduleStore::runRefused);
        QSignalSpy finished(store.get(), &ScheduleStore::runFinished);
        store->attach(&scanStore); // the last run is two days old: a catch-up
        QVERIFY(refused.wait(5000));
        QCOMPARE(refused.first().first().toString(),
                 QStringLiteral("A scheduled cleanup is already running"));
        QCOMPARE(store->notice(), QStringLiteral("A scheduled cleanup is already running"));
        // The last run is still overdue, yet the alarm is set for the next regular moment, which
        // keeps the store from asking for the lock over and over.
        expectScheduled(*store);
        store->runNow();
        // Time for the queued press to be refused and for any further attempt to show. Two
        // refusals are right: the catch-up and this press.
        QTest::qWait(200);
        QCOMPARE(refused.size(), 2);
        QCOMPARE(finished.size(), 0);
        QVERIFY(!store->isRunning());
        QCOMPARE(store->lastRun(), old);
        QCOMPARE(ScheduleRun::load(host::QtSettings(settingsPath())), old);
        QVERIFY(m_notifications.posts.isEmpty());
        QVERIFY(QFile::exists(QFile::decodeName(blob)));
        expectScheduled(*store);

        held.reset();
        store->runNow();
        QVERIFY(finished.wait(20000));
        // A run that goes ahead clears the notice left by the earlier refusals.
        QVERIFY(store->notice().isEmpty());
        QVERIFY(store->lastRun() != old);
        QVERIFY(!QFile::exists(QFile::decodeName(blob)));
        // The run let go of the lock once its record was written.
        QCOMPARE(host::RunLock(host::RunLock::scheduledRunPath()).state(),
                 host::RunLock::State::acquired);
    }

    // Scheduled runs on a clock that stands still: the alarm is armed for the next moment
    // after the clock's now; reaching it runs the schedule (scan and clean), the record is
    // dated on that clock, and the alarm is armed again for the moment a period later.
    void reachingTheMomentRunsAndArmsTheNext_data()
    {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("periodDays");
        QTest::newRow("daily") << int(ScheduleFrequency::daily) << 1;
        QTest::newRow("weekly") << int(ScheduleFrequency::weekly) << 7;
    }
    void reachingTheMomentRunsAndArmsTheNext()
    {
        QFETCH(int, frequency);
        QFETCH(int, periodDays);
        const QByteArray blob = m_home->file(".cache/app-a/blob", 2000);
        ScheduleConfig config;
        config.enabled = true;
        config.frequency = ScheduleFrequency(frequency);
        config.hour = 3;
        config.minute = 30;
        config.weekday = 5;
        QVERIFY(config.save(*m_settings));
        // Mid-June: no change of daylight saving time within a week in any zone.
        FakeWallClock clock;
        // Noon is later than 03:30, so the daily schedule falls on the next day, 11 June. The
        // clock is set before the store is made, because the store reads it.
        const QDateTime start(QDate(2031, 6, 10), QTime(12, 0));
        clock.setNow(start);
        // Counts attempts and holders, and keeps this test away from the real lock.
        FakeRunLocks locks;

        ScanStore scanStore(m_machine.access);
        auto store = makeStore(clock, locks);
        store->attach(&scanStore);
        FakeWallClock::FakeAlarm* alarm = timerOf(*store);
        QVERIFY(alarm->isActive());
        const QDateTime first = alarm->deadline;
        QCOMPARE(*store->nextRun(), first);
        QCOMPARE(first, *store->computeNextRun(start));
        QVERIFY(first > start);
        // The first moment lies at most one period ahead. Daily, 03:30 on 11 June is 8.5 hours
        // before noon that day, so the difference is 30600 seconds.
        QVERIFY(first.secsTo(start.addDays(periodDays)) >= 0);
        QCOMPARE(first.toLocalTime().time(), QTime(3, 30));
        QVERIFY(m_notifications.posts.isEmpty()); // nothing runs before the moment

        QSignalSpy finished(store.get(), &ScheduleStore::runFinished);
        // Moves the clock to the deadline and sets the alarm off. Unlike `runNow`, this has the
        // store running by the time the call returns.
        clock.reach(*alarm);
        QVERIFY(store->isRunning());
        QVERIFY(finished.wait(20000));

        QVERIFY(store->lastRun());
        // The clock stands still during the run, so the date matches the deadline exactly and
        // needs no tolerance.
        QCOMPARE(store->lastRun()->dateTime(), first);
        QCOMPARE(store->lastRun()->deletedCount, 1);
        QVERIFY(!QFile::exists(QFile::decodeName(blob)));
        QCOMPARE(m_notifications.posts.size(), 1);
        QVERIFY(alarm->isActive());
        // Days are added in local time, which keeps 03:30 on the wall: daily, 11 June is followed
        // by 12 June.
        QCOMPARE(alarm->deadline, first.toLocalTime().addDays(periodDays));
        QCOMPARE(*store->nextRun(), alarm->deadline);
        // Only the one run: the fresh record leaves nothing to catch up.
        QTest::qWait(50);
        QCOMPARE(finished.size(), 1);
        // One attempt at the lock for the one run, and nothing left holding it afterwards.
        QCOMPARE(locks.attempts, 1);
        QCOMPARE(locks.holders, 0);
    }

    // The run lock at the scheduled moment. Free: the run holds it while its record is
    // written. Held by another run: nothing is scanned, cleaned, recorded or notified, the store
    // says why, and the alarm waits for the next moment rather than trying again at once. A
    // lock that cannot be made at all coordinates nothing: the run goes ahead.
    void theRunLockAtTheMoment_data()
    {
        QTest::addColumn<bool>("heldElsewhere");
        QTest::addColumn<int>("whenFree");
        QTest::addColumn<bool>("runs");
        // The number is 1 when the run has the lock and 0 when no lock could be made. The row held
        // elsewhere writes no record, so its 0 is not compared.
        QTest::addColumn<int>("holdersAtRecord");
        const int acquired = int(host::ExclusiveLock::State::acquired);
        const int unavailable = int(host::ExclusiveLock::State::unavailable);
        QTest::newRow("free") << false << acquired << true << 1;
        QTest::newRow("held by another run") << true << acquired << false << 0;
        QTest::newRow("cannot be made") << false << unavailable << true << 0;
    }
    void theRunLockAtTheMoment()
    {
        QFETCH(bool, heldElsewhere);
        QFETCH(int, whenFree);
        QFETCH(bool, runs);
        QFETCH(int, holdersAtRecord);
        const QByteArray blob = m_home->file(".cache/app-a/blob", 2000);
        ScheduleConfig config;
        config.enabled = true;
        config.frequency = ScheduleFrequency::daily;
        config.hour = 3;
        config.minute = 30;
        QVERIFY(config.save(*m_settings));
        FakeWallClock clock;
        clock.setNow(QDateTime(QDate(2031, 6, 10), QTime(12, 0)));
        FakeRunLocks locks;
        locks.heldElsewhere = heldElsewhere;
        locks.whenFree = host::ExclusiveLock::State(whenFree);

        ScanStore scanStore(m_machine.access);
        // Holders of the lock when the run's record is written.
        WatchedSettings settings(*m_settings);
        // Stays -1 if no record is written, which tells that case apart from a record written with
        // no holder.
        int holders = -1;
        // Other keys may be written too, so just the write of the run's record is looked at. The
        // callback refers to locals declared before the store, which outlive it.
        settings.beforeWrite = [&](const QString& key) {
            if (key == Schedule::lastRunKey)
                holders = locks.holders;
        };
        auto store = makeStore(clock, locks, &settings);
        store->attach(&scanStore);
        FakeWallClock::FakeAlarm* alarm = timerOf(*store);
        const QDateTime first = alarm->deadline;
        QSignalSpy refused(store.get(), &ScheduleStore::runRefused);
        QSignalSpy finished(store.get(), &ScheduleStore::runFinished);
        clock.reach(*alarm);
        if (runs) {
            QVERIFY(finished.wait(20000));
            QCOMPARE(holders, holdersAtRecord);
            QVERIFY(store->notice().isEmpty());
            QVERIFY(store->lastRun());
            QVERIFY(!QFile::exists(QFile::decodeName(blob)));
            QCOMPARE(m_notifications.posts.size(), 1);
        } else {
            // Checked without waiting, because the refusal is sent while the alarm is being
            // handled.
            QCOMPARE(refused.size(), 1);
            QCOMPARE(refused.first().first().toString(), ScheduleStore::alreadyRunningText());
            QCOMPARE(store->notice(), ScheduleStore::alreadyRunningText());
            QVERIFY(!store->isRunning());
            QTest::qWait(200);
            QCOMPARE(finished.size(), 0);
            QCOMPARE(locks.attempts, 1); // not tried again at once
            QVERIFY(!store->lastRun());
            // The file holds no record either, so the refused moment leaves no trace for the next
            // start.
            QVERIFY(!ScheduleRun::load(host::QtSettings(settingsPath())));
            QVERIFY(m_notifications.posts.isEmpty());
            QVERIFY(QFile::exists(QFile::decodeName(blob)));
        }
        // Holds for all three rows: a finished run has let go of the lock, and the other rows did
        // not get one.
        QCOMPARE(locks.holders, 0);
        QVERIFY(alarm->isActive());
        // Whether the run took place or was refused, the alarm moves on by one day, from 11 June
        // to 12 June at 03:30.
        QCOMPARE(alarm->deadline, first.toLocalTime().addDays(1));
    }
};

// The include after this brings in moc's output, which is needed because the class with Q_OBJECT
// is defined in this source file and not in a header.
DUSTORIA_GUILESS_TEST(TestScheduleStore)
#include "tst_schedulestore.moc"
