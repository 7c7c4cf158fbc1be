/*
 * Checks the functions that supply the tray panel's gauge, subtitle, schedule strip and item
 * counts. Qt Test calls each slot ending in _data first, then runs the slot of the same name once
 * per row, with QFETCH reading the columns by name. Rows that depend on time hold offsets in
 * seconds, which the test adds to a fixed noon, so the wording does not change with the day the
 * suite runs.
 */
#include "TestSuite.h"
#include "TrayPanelSummary.h"

#include <QtTest>

using namespace TrayPanelSummary;

class TestTrayPanelSummary : public QObject {
    Q_OBJECT

private slots:
    // A found sum of zero or less must give 0 whatever is selected, which also keeps the ratio
    // away from a zero divisor. Otherwise the result is selected over found, held between 0 and 1:
    // 100 of 400 gives 0.25, while 900 of 400 would be 2.25 and is capped at 1.
    void gaugeProgressRule_data()
    {
        QTest::addColumn<qint64>("found");
        QTest::addColumn<qint64>("selected");
        QTest::addColumn<double>("progress");
        QTest::newRow("nothing found") << qint64(0) << qint64(0) << 0.0;
        QTest::newRow("nothing found, stale selection") << qint64(0) << qint64(10) << 0.0;
        QTest::newRow("negative found sum") << qint64(-5) << qint64(3) << 0.0;
        QTest::newRow("nothing selected") << qint64(400) << qint64(0) << 0.0;
        QTest::newRow("a quarter") << qint64(400) << qint64(100) << 0.25;
        QTest::newRow("everything") << qint64(400) << qint64(400) << 1.0;
        QTest::newRow("capped at one") << qint64(400) << qint64(900) << 1.0;
        QTest::newRow("never below zero") << qint64(400) << qint64(-100) << 0.0;
        // Both sums are far beyond 32 bits, so narrowing either one on the way would spoil the
        // quarter.
        QTest::newRow("large sums")
            << qint64(8'000'000'000'000) << qint64(2'000'000'000'000) << 0.25;
    }
    void gaugeProgressRule()
    {
        QFETCH(qint64, found);
        QFETCH(qint64, selected);
        QFETCH(double, progress);
        QCOMPARE(gaugeProgress(found, selected), progress);
    }

    // The rows fix an order of precedence: a running scan with a known category, then a recorded
    // run, then existing entries, then the prompt to scan. Several rows set two conditions at once
    // to show which one wins.
    void subtitleRules_data()
    {
        QTest::addColumn<bool>("scanning");
        QTest::addColumn<int>("category");         // -1: none
        QTest::addColumn<qint64>("lastRunOffset"); // seconds from now; 0: no run recorded
        QTest::addColumn<bool>("hasEntries");
        QTest::addColumn<QString>("text");

        const QString scanningLogs = QStringLiteral("Scanning User Logs") + QChar(0x2026);
        // The 4 is cast to CleanupCategory, so reordering that enum would change the expected name
        // here.
        QTest::newRow("scanning names the category")
            << true << 4 << qint64(0) << false << scanningLogs;
        QTest::newRow("scanning wins over a recorded run")
            << true << 4 << qint64(-7200) << true << scanningLogs;
        QTest::newRow("scan without a category yet falls through to the run")
            << true << -1 << qint64(-7200) << false << "Last run 2 hours ago";
        QTest::newRow("scan without a category yet, nothing scanned")
            << true << -1 << qint64(0) << false << "Click Scan to begin";
        QTest::newRow("stale category without a scan is ignored")
            << false << 4 << qint64(0) << true << "Ready to clean";
        // 36 hours before noon on 10 March is midnight at the start of 9 March, the earliest
        // moment that still counts as yesterday.
        QTest::newRow("recorded run before any scan")
            << false << -1 << qint64(-36 * 3600) << false << "Last run yesterday";
        QTest::newRow("recorded run wins over ready")
            << false << -1 << qint64(-3 * 86400) << true << "Last run 3 days ago";
        QTest::newRow("nothing scanned")
            << false << -1 << qint64(0) << false << "Click Scan to begin";
        QTest::newRow("scanned") << false << -1 << qint64(0) << true << "Ready to clean";
    }
    void subtitleRules()
    {
        QFETCH(bool, scanning);
        QFETCH(int, category);
        QFETCH(qint64, lastRunOffset);
        QFETCH(bool, hasEntries);
        QFETCH(QString, text);
        const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
        // The sentinel is turned into nullopt before the cast, so -1 never becomes a category.
        const auto scanningCategory =
            category < 0 ? std::nullopt : std::optional(CleanupCategory(category));
        const auto lastRun =
            lastRunOffset == 0 ? std::nullopt : std::optional(now.addSecs(lastRunOffset));
        QCOMPARE(subtitle(scanning, scanningCategory, lastRun, hasEntries, now), text);
    }

    // Visibility depends on the schedule being on or a run being recorded, while the text depends
    // on the schedule and its next run. The hidden row therefore still has a line to compare.
    void scheduleStrip_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<qint64>("nextRunOffset"); // 0: no next run
        QTest::addColumn<bool>("hasLastRun");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("line");
        QTest::newRow("off, never ran: hidden")
            << false << qint64(0) << false << false << "Schedule paused";
        QTest::newRow("off with a recorded run")
            << false << qint64(0) << true << true << "Schedule paused";
        QTest::newRow("off ignores a stale next run")
            << false << qint64(3 * 3600) << true << true << "Schedule paused";
        QTest::newRow("on without a computable next run")
            << true << qint64(0) << false << true << "Schedule paused";
        // The 5 spare seconds show that a partial hour is dropped.
        QTest::newRow("on with a next run")
            << true << qint64(3 * 3600 + 5) << false << true << "Next in 3 hours";
        QTest::newRow("on, next run tomorrow")
            << true << qint64(30 * 3600) << true << true << "Next tomorrow";
    }
    void scheduleStrip()
    {
        QFETCH(bool, enabled);
        QFETCH(qint64, nextRunOffset);
        QFETCH(bool, hasLastRun);
        QFETCH(bool, shown);
        QFETCH(QString, line);
        const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
        const auto nextRun =
            nextRunOffset == 0 ? std::nullopt : std::optional(now.addSecs(nextRunOffset));
        QCOMPARE(showScheduleStrip(enabled, hasLastRun), shown);
        QCOMPARE(scheduleLine(enabled, nextRun, now), line);
    }

    void itemCounts()
    {
        QCOMPARE(itemsText(0, 0), QStringLiteral("0 of 0"));
        // No digit grouping even where the locale would add it.
        QCOMPARE(itemsText(12345, 1234567), QStringLiteral("12345 of 1234567"));
    }
};

DUSTORIA_GUILESS_TEST(TestTrayPanelSummary)
#include "tst_traypanelsummary.moc"
