/*
 * Drives the `schedule` commands and checks three things after each: the exit status, the two
 * output streams and the files left in a temporary home. Nearly all calls go through run(), which
 * builds the host and shell afresh, so what one command leaves for the next within a test lies on
 * disk, where the tests read it back through ScheduleConfig and ScheduleRun. init() and cleanup()
 * surround each test function and each data row, so no row sees the settings of another. The time
 * zone is process-wide state that they set and put back. One test starts the installed program as
 * a separate process, because it needs a rival for the run lock.
 */
#include "Cli.h"
#include "CliInProcess.h"
#include "LinuxHost.h"
#include "LinuxProcessGroups.h"
#include "LinuxUserSession.h"
#include "ScheduleConfig.h"
#include "ScheduleRun.h"
#include "ShellRunner.h"
#include "TempHome.h"
#include "TestSuite.h"
#include "Unreadable.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTextStream>
#include <QtTest>

#include <ctime>

// `dustoria schedule`: validation, saving through the store, the next run and the unattended
// run, against a throw-away home.
class TestCliSchedule : public QObject {
    Q_OBJECT

    using Result = CliRun;
    // Puts "schedule" in front of args, so an empty list stands for the bare command, which the
    // "no command" row relies on.
    static Result run(const QStringList& args)
    {
        // Made here, after the test's home is in place: the settings find their file from the
        // environment when they are made.
        LinuxHost machine;
        const host::LinuxUserSession session;
        const ShellRunner shell(session, std::make_shared<host::LinuxProcessGroups>());
        // The program path holds a space on purpose: startAtLoginRoundTrip() expects this same
        // path, in quotes, in the Exec line of the autostart entry.
        return runCliInProcess(QStringList{QStringLiteral("schedule")} + args, machine.access,
                               shell,
                               {{}, false, QStringLiteral("/opt/Dustoria Apps/bin/dustoria")});
    }

    // TZ as it was before the test. A null value means it was not set at all, which differs from
    // set but empty.
    QByteArray m_savedTz;
    std::unique_ptr<TempHome> m_home;

    QString configFile() const
    {
        return QFile::decodeName(m_home->path(".config/Dustoria/Dustoria.conf"));
    }

private slots:
    // Fixes the zone to one with summer time, since next_data() and showJson() expect Berlin
    // wall-clock times. tzset() makes the C library take up the new TZ, which it may otherwise go
    // on caching.
    void init()
    {
        m_savedTz = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
        m_home = std::make_unique<TempHome>();
    }
    // Qt Test calls this even when the test function failed, so a failed check does not leave a
    // changed TZ behind. It also undoes the zones that nextUnderEveryFormOfTz() sets over the one
    // from init().
    void cleanup()
    {
        m_home.reset();
        if (m_savedTz.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_savedTz);
        tzset();
    }

    // Each message is a fragment to look for in the error text; most rows quote the rejected
    // value, so the text has to name what was wrong and not just that something was.
    void badInputIsRefusedAndNothingIsSaved_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("enabled yes") << QStringList{"set", "--enabled", "yes"} << "--enabled 'yes'";
        QTest::newRow("monthly") << QStringList{"set", "--frequency", "monthly"} << "'monthly'";
        QTest::newRow("hour 24") << QStringList{"set", "--time", "24:00"} << "--time '24:00'";
        QTest::newRow("minute 60") << QStringList{"set", "--time=12:60"} << "--time '12:60'";
        QTest::newRow("no minutes") << QStringList{"set", "--time", "7"} << "--time '7'";
        QTest::newRow("weekday 0") << QStringList{"set", "--weekday", "0"} << "--weekday '0'";
        QTest::newRow("weekday 8") << QStringList{"set", "--weekday", "8"} << "--weekday '8'";
        QTest::newRow("weekday name") << QStringList{"set", "--weekday", "funday"} << "'funday'";
        // The valid --enabled true comes first here: since no settings file may appear, the whole
        // line has to be checked before anything is saved.
        QTest::newRow("unknown category")
            << QStringList{"set", "--enabled", "true", "--categories", "Trash,Bogus"}
            << "unknown category 'Bogus'";
        // Category names are matched with case: "Trash" is known, "trash" is not.
        QTest::newRow("category in other case")
            << QStringList{"set", "--categories", "trash"} << "unknown category 'trash'";
        QTest::newRow("unknown option") << QStringList{"set", "--colour", "red"} << "--colour";
        QTest::newRow("missing value") << QStringList{"set", "--time"} << "needs a value";
        QTest::newRow("nothing to set") << QStringList{"set"} << "nothing to set";
        QTest::newRow("unknown command") << QStringList{"sett"} << "unknown command";
        QTest::newRow("no command") << QStringList{} << "a command is needed";
        QTest::newRow("bad after") << QStringList{"next", "--after", "tomorrow"} << "'tomorrow'";
        // --json is a plain switch, so giving it a value makes it an unknown option.
        QTest::newRow("show with value") << QStringList{"show", "--json=yes"} << "unknown option";
    }
    void badInputIsRefusedAndNothingIsSaved()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Result r = run(args);
        // Status 2 stands for input that was refused; a valid request that could not be carried
        // out gives 1, as in startAtLoginInAnUnwritableFolder().
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        QVERIFY(!QFile::exists(configFile()));
    }

    // Covers the lenient side of the input: a one-digit hour is taken and shown as 07:05, spaces
    // around category names are trimmed, and the second "Trash" is dropped while the order stays.
    void setSavesWhatTheScreenWould()
    {
        const Result r = run({"set", "--enabled", "true", "--frequency", "weekly", "--time", "7:05",
                              "--weekday", "Mon", "--categories", " Trash , pip Cache,Trash"});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        ScheduleConfig expected;
        expected.enabled = true;
        expected.frequency = ScheduleFrequency::weekly;
        expected.hour = 7;
        expected.minute = 5;
        // Weekdays count from Sunday as 1, so Mon is 2 and the 7 set further down is Saturday.
        expected.weekday = 2;
        expected.includedCategories = {"Trash", "pip Cache"};
        // The settings are opened anew from the file for each comparison, so this checks what was
        // saved and not a copy held in memory.
        QCOMPARE(ScheduleConfig::load(host::QtSettings(configFile())), expected);
        QVERIFY2(r.out.contains("Time:        07:05"), qPrintable(r.out));
        QVERIFY2(r.out.contains("Categories:  Trash, pip Cache"), qPrintable(r.out));

        // A later set changes only what it names.
        QCOMPARE(run({"set", "--weekday", "7"}).status, 0);
        expected.weekday = 7;
        QCOMPARE(ScheduleConfig::load(host::QtSettings(configFile())), expected);
        QCOMPARE(run({"set", "--categories", ""}).status, 0);
        expected.includedCategories.clear();
        QCOMPARE(ScheduleConfig::load(host::QtSettings(configFile())), expected);
    }

    // Stands among the test slots but is not run as a test: Qt Test takes only slots that return
    // void and have no parameters.
    QString autostartEntry() const
    {
        return QFile::decodeName(
            m_home->path(".config/autostart/io.github.dustoria.Dustoria.desktop"));
    }

    // On and off again from the command line, as shown and in JSON.
    void startAtLoginRoundTrip()
    {
        Result r = run({"set", "--start-at-login", "true"});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QVERIFY2(r.out.contains("Start at login: yes\n"), qPrintable(r.out));
        QFile entry(autostartEntry());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        // The line breaks at both ends make this match a whole line, so nothing may stand before
        // Exec or after --background.
        QVERIFY(
            entry.readAll().contains("\nExec=\"/opt/Dustoria Apps/bin/dustoria\" --background\n"));
        entry.close();
        r = run({"show", "--json"});
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object().value("startAtLogin"),
                 QJsonValue(true));
        // The schedule's settings are not touched by it.
        QCOMPARE(ScheduleConfig::load(host::QtSettings(configFile())), ScheduleConfig());

        r = run({"set", "--start-at-login", "false"});
        QCOMPARE(r.status, 0);
        QVERIFY(!QFile::exists(autostartEntry()));
        r = run({"show"});
        QVERIFY2(r.out.contains("Start at login: no\n"), qPrintable(r.out));
        r = run({"show", "--json"});
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object().value("startAtLogin"),
                 QJsonValue(false));

        // "yes" is how `show` prints the state, but as input only true and false are taken here;
        // the refused value must not create the entry either.
        r = run({"set", "--start-at-login", "yes"});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains("--start-at-login 'yes'"), qPrintable(r.err));
        QVERIFY(!QFile::exists(autostartEntry()));
    }

    // The hint and the command that would turn start at login on appear together or not at all.
    // They depend on the state after the command, so setting both options at once prints neither.
    void scheduleOnWithoutStartAtLoginSaysSo_data()
    {
        QTest::addColumn<QStringList>("set");
        QTest::addColumn<bool>("says");
        QTest::newRow("schedule on, no start at login") << QStringList{"--enabled", "true"} << true;
        QTest::newRow("schedule on with start at login")
            << QStringList{"--enabled", "true", "--start-at-login", "true"} << false;
        QTest::newRow("schedule off") << QStringList{"--enabled", "false"} << false;
    }
    void scheduleOnWithoutStartAtLoginSaysSo()
    {
        QFETCH(QStringList, set);
        QFETCH(bool, says);
        const Result r = run(QStringList{"set"} + set);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.contains("The schedule runs only while Dustoria runs."), says);
        QCOMPARE(r.out.contains("dustoria schedule set --start-at-login true"), says);
    }

    // An autostart folder the user cannot write: a message, a failed status, the state as it is.
    void startAtLoginInAnUnwritableFolder()
    {
        // The folder has to exist before access to it can be taken away.
        m_home->folder(".config/autostart");
        Unreadable locked(m_home->root, m_home->path(".config/autostart"));
        Result r = run({"set", "--start-at-login", "true"});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.startsWith("dustoria schedule set: Cannot write the autostart entry " +
                                  autostartEntry()),
                 qPrintable(r.err));
        // Access is given back before `show`, so the "no" it prints comes from a folder that can
        // be read and holds no entry.
        locked.giveBack();
        r = run({"show"});
        QVERIFY2(r.out.contains("Start at login: no\n"), qPrintable(r.out));
    }

    // Each row sets a schedule, asks for the first run after a given moment and compares the whole
    // output, offset included.
    void next_data()
    {
        QTest::addColumn<QStringList>("set");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("printed");
        const QStringList daily0230{"--enabled", "true", "--frequency", "daily", "--time", "02:30"};
        // Clocks in Berlin jump from 02:00 to 03:00 on 2026-03-29, so 02:30 does not exist; the
        // run falls on the first moment after the gap, 03:00, and not on 03:30.
        QTest::newRow("gap") << daily0230 << "2026-03-28T12:00:00+01:00"
                             << "2026-03-29T03:00:00+02:00";
        // On 2026-10-25 the time 02:30 comes twice, first at +02:00 and then at +01:00; the first
        // one is chosen. Input without an offset is read as local time.
        QTest::newRow("repeated time, local input") << daily0230 << "2026-10-24T12:00:00"
                                                    << "2026-10-25T02:30:00+02:00";
        // 00:30Z is 02:30+02:00, the very moment of that day's run. The next run must lie strictly
        // after it, and the second 02:30 an hour later does not count as another run, so the
        // answer is the following day.
        QTest::newRow("input in UTC") << daily0230 << "2026-10-25T00:30:00Z"
                                      << "2026-10-26T02:30:00+01:00";
        QTest::newRow("disabled") << QStringList{"--enabled", "false"}
                                  << "2026-03-28T12:00:00+01:00"
                                  << "none";
        // With only --enabled given, the defaults apply: weekly, on Sunday at 03:00. 2026-07-01 is
        // a Wednesday, so the answer is the 5th.
        QTest::newRow("weekly default day")
            << QStringList{"--enabled", "true"} << "2026-07-01T00:00:00+02:00"
            << "2026-07-05T03:00:00+02:00";
    }
    void next()
    {
        QFETCH(QStringList, set);
        QFETCH(QString, after);
        QFETCH(QString, printed);
        QCOMPARE(run(QStringList{"set"} + set).status, 0);
        const Result r = run({"next", "--after", after});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, printed + "\n");
    }

    void showJson()
    {
        Result r = run({"show", "--json"});
        QCOMPARE(r.status, 0);
        QJsonObject shown = QJsonDocument::fromJson(r.out.toUtf8()).object();
        // The fallback is true, so a missing "enabled" key fails the check instead of passing as
        // false.
        QCOMPARE(shown.value("config").toObject().value("enabled").toBool(true), false);
        // isNull() is true for an explicit JSON null but not for an absent key, so both keys must
        // be present even with nothing to report.
        QVERIFY(shown.value("nextRun").isNull());
        QVERIFY(shown.value("lastRun").isNull());
        QVERIFY(!QFile::exists(configFile())); // showing writes nothing

        QCOMPARE(run({"set", "--enabled", "true", "--frequency", "daily"}).status, 0);
        // The values are the freed bytes, the item count and the error count, which come back
        // below as 1.5 MB, 3 items and 1 skipped.
        ScheduleRun last = ScheduleRun::make(1'500'000, 3, 1);
        {
            host::QtSettings settings(configFile());
            QVERIFY(last.save(settings));
        }
        r = run({"show", "--json"});
        shown = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(shown.value("config").toObject().value("frequency").toString(), "daily");
        const QDateTime next =
            QDateTime::fromString(shown.value("nextRun").toString(), Qt::ISODate);
        // No starting moment is given to `show`, so the next run is counted from the present and
        // only its time of day can be compared exactly. 03:00 exists exactly once on every Berlin
        // day, clock changes included, so this holds on whichever date the test runs.
        QVERIFY(next > QDateTime::currentDateTime());
        QCOMPARE(next.time(), QTime(3, 0));
        const QJsonObject run = shown.value("lastRun").toObject();
        QCOMPARE(run.value("id").toString(), last.idText());
        QCOMPARE(run.value("freedBytes").toInteger(), 1'500'000);
        QCOMPARE(run.value("errorCount").toInteger(), 1);

        // The local JSON object named run hides the method, hence this->.
        r = this->run({"show"});
        QVERIFY2(
            // A record made before moved and erased were kept apart says only what it knows.
            r.out.contains(QStringLiteral("Cleaned up 1.5 MB \u2022 3 items, 1 skipped")),
            qPrintable(r.out));
    }

    void runRecordsAndPrintsTheNotification()
    {
        // The default categories include User Caches but not pip's cache.
        m_home->file(".cache/thumbnails/a.png", 1500);
        m_home->file(".cache/pip/http/b", 100);
        // No schedule was set up, and it is off by default, yet `run` cleans at once: being
        // enabled matters for `next`, not for this command.
        const Result r = run({"run"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QStringLiteral("Moved 1.5 kB to the Trash \u2022 1 item\n"));
        // The folder itself is gone, not just the file in it. Sizes use decimal units, so 1500
        // bytes read as 1.5 kB.
        QVERIFY(!QFile::exists(QFile::decodeName(m_home->path(".cache/thumbnails"))));
        QVERIFY(QFile::exists(QFile::decodeName(m_home->path(".cache/pip/http/b"))));
        const auto last = ScheduleRun::load(host::QtSettings(configFile()));
        QVERIFY(last);
        QCOMPARE(last->deletedCount, 1);
        QCOMPARE(last->freedBytes, 1500);
        QCOMPARE(last->movedCount, 1);
        QCOMPARE(last->movedBytes, 1500);
        QCOMPARE(last->erasedCount, 0);
    }

    // A run that includes the Trash tells what it moved from what it deleted for good.
    void runTellsMovedFromDeleted()
    {
        m_home->file(".cache/thumbnails/a.png", 1500);
        m_home->file(".local/share/Trash/files/old.txt", 700);
        // The info file belongs to old.txt: the pair counts as one item, and its own byte is not
        // added to the 700.
        m_home->file(".local/share/Trash/info/old.txt.trashinfo", 1);
        QCOMPARE(run({"set", "--categories", "User Caches,Trash"}).status, 0);
        const Result r = run({"run"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QStringLiteral("Moved 1.5 kB to the Trash \u2022 1 item\n"
                                       "Deleted 700 bytes for good \u2022 1 item\n"));
        const auto last = ScheduleRun::load(host::QtSettings(configFile()));
        QVERIFY(last && last->hasSplit());
        // What this run moved to the Trash is not deleted by the same run; otherwise the count
        // would be 2 and the size 2200. freedBytes is the sum of both parts, 1500 + 700.
        QCOMPARE(last->erasedCount, 1);
        QCOMPARE(last->erasedBytes, 700);
        QCOMPARE(last->freedBytes, 2200);
        // `show` joins with a comma the two parts that `run` prints on separate lines.
        QVERIFY2(run({"show"}).out.contains(
                     QStringLiteral("Moved 1.5 kB to the Trash \u2022 1 item, Deleted 700 bytes "
                                    "for good \u2022 1 item")),
                 qPrintable(run({"show"}).out));
    }

    // While another process holds the run lock, `schedule run` (a process of its own) says so
    // on stderr, exits 1, touches nothing and records nothing; once the lock is free it runs.
    void runWaitsForNoOtherRun()
    {
        const QByteArray cached = m_home->file(".cache/thumbnails/a.png", 1500);
        // As another process would: the same file, its own open file.
        auto held = std::make_unique<host::RunLock>(host::RunLock::scheduledRunPath());
        // Without the lock in hand here, the checks on the refused run would prove nothing.
        QCOMPARE(held->state(), host::RunLock::State::acquired);

        QProcess cli;
        // The child inherits this process's environment, and with it the temporary home. The
        // program is looked for in a bin folder beside the one that holds the test.
        cli.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/dustoria"),
                  {QStringLiteral("schedule"), QStringLiteral("run")});
        QVERIFY(cli.waitForFinished(60'000));
        QCOMPARE(cli.exitCode(), 1);
        QCOMPARE(cli.readAllStandardError(),
                 QByteArray("A scheduled cleanup is already running\n"));
        QCOMPARE(cli.readAllStandardOutput(), QByteArray());
        QVERIFY(QFile::exists(QFile::decodeName(cached)));
        // load() gives an empty result when no run is recorded, so the refused attempt must leave
        // no trace in the settings.
        QVERIFY(!ScheduleRun::load(host::QtSettings(configFile())));

        held.reset();
        const Result r = run({"run"});
        QCOMPARE(r.status, 0);
        QVERIFY(!QFile::exists(QFile::decodeName(cached)));
        QVERIFY(ScheduleRun::load(host::QtSettings(configFile())));
    }

    // `schedule next` under every form of TZ that the C library reads prints the offset that
    // `date` prints for that moment under the same TZ.
    void nextUnderEveryFormOfTz_data()
    {
        QTest::addColumn<QByteArray>("tz");
        // The forms are a zone name, a path to a zone file, each of these with a leading colon,
        // and a POSIX rule that spells out the New York changes: second Sunday in March, first
        // Sunday in November.
        for (const char* tz :
             {"America/New_York", ":America/New_York", "/usr/share/zoneinfo/America/New_York",
              ":/usr/share/zoneinfo/America/New_York", "EST5EDT,M3.2.0,M11.1.0"})
            QTest::newRow(tz) << QByteArray(tz);
    }
    void nextUnderEveryFormOfTz()
    {
        QFETCH(QByteArray, tz);
        qputenv("TZ", tz);
        tzset();
        QCOMPARE(
            run({"set", "--enabled", "true", "--frequency", "daily", "--time", "02:30"}).status, 0);
        // Clocks go forward at 02:00 on 2026-03-08: 02:30 does not exist that day.
        Result r = run({"next", "--after", "2026-03-07T12:00:00-05:00"});
        QCOMPARE(r.out, QStringLiteral("2026-03-08T03:00:00-04:00\n"));
        r = run({"next", "--after", "2026-07-04T12:00:00"}); // local wall-clock input
        // Noon on the 4th is past that day's 02:30, so the run is on the 5th, at the summer offset
        // of -04:00 in all forms.
        QCOMPARE(r.out, QStringLiteral("2026-07-05T02:30:00-04:00\n"));
    }
};

DUSTORIA_GUILESS_TEST(TestCliSchedule)
#include "tst_clischedule.moc"
