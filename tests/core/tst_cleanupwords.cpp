/*
 * Checks the sentences and figures shown for a cleanup, before it runs and after it, by exact
 * string comparison, so a change of wording or rounding has to be made here as well. QtTest fills
 * the table from a slot ending in _data and then calls the slot of the same name without the
 * ending once per row, where QFETCH reads the columns by name. Rows carry either a CleanupTotals,
 * built by one of the two helpers, or a CleanupWords::Plan for work still to be done. The last
 * slot has no table and walks the cleanup categories instead.
 */
#include "CleanupWords.h"
#include "ScheduleRun.h"
#include "TestSuite.h"

#include <QtTest>

#include <limits>

namespace {

// Each pair is bytes first, then count, the reverse of the order in the Plan initialisers further
// down. The combined fields are sums: 13.1 GB moved and 1 GB erased make freedBytes 14.1 GB, and
// 31 + 241 items make deletedCount 272.
CleanupTotals totals(qint64 movedBytes, qint64 movedCount, qint64 erasedBytes, qint64 erasedCount)
{
    CleanupTotals t;
    t.movedBytes = movedBytes;
    t.movedCount = movedCount;
    t.erasedBytes = erasedBytes;
    t.erasedCount = erasedCount;
    t.freedBytes = movedBytes + erasedBytes;
    t.deletedCount = movedCount + erasedCount;
    return t;
}

// A stored run from before moved and erased were told apart.
CleanupTotals unsplit(qint64 bytes, qint64 count)
{
    // The run receives just one size and one count, so of() has no split to report and a nonzero
    // amount is worded as "Cleaned up".
    ScheduleRun run = ScheduleRun::make(bytes, count, 0);
    return CleanupTotals::of(run);
}

} // namespace

// Table columns store their values through Qt's meta-type system, so both types are registered;
// the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(CleanupTotals)
Q_DECLARE_METATYPE(CleanupWords::Plan)

// What every edge says about a cleanup: moved is not freed, erased is "for good".
class TestCleanupWords : public QObject {
    Q_OBJECT

private slots:
    void afterTheFact_data()
    {
        QTest::addColumn<CleanupTotals>("totals");
        QTest::addColumn<QStringList>("summary");
        QTest::addColumn<QString>("lastRun");
        QTest::addColumn<QStringList>("figures"); // "LABEL=value"

        QTest::newRow("moved only") << totals(13'100'000'000, 31, 0, 0)
                                    << QStringList{"Moved 13.1 GB to the Trash \u2022 31 items"}
                                    << "Last run moved 13.1 GB to the Trash"
                                    << QStringList{"MOVED TO TRASH=13.1 GB", "ITEMS=31"};
        QTest::newRow("erased only") << totals(0, 0, 1'000'000'000, 241)
                                     << QStringList{"Deleted 1 GB for good \u2022 241 items"}
                                     << "Last run deleted 1 GB for good"
                                     << QStringList{"DELETED FOR GOOD=1 GB", "ITEMS=241"};
        // The summary gives each kind a line of its own, while the last-run text must fit both in
        // one and drops "to the Trash". The item figure is the sum, 31 + 241 = 272.
        QTest::newRow("both") << totals(13'100'000'000, 31, 1'000'000'000, 241)
                              << QStringList{"Moved 13.1 GB to the Trash \u2022 31 items",
                                             "Deleted 1 GB for good \u2022 241 items"}
                              << "Last run moved 13.1 GB, deleted 1 GB for good"
                              << QStringList{"MOVED TO TRASH=13.1 GB", "DELETED FOR GOOD=1 GB",
                                             "ITEMS=272"};
        // Units are decimal: 4096 bytes is 4.096 kB, which is 4.10 in three significant digits and
        // 4.1 once the trailing zero is dropped. A count of one takes the singular.
        QTest::newRow("one item") << totals(4096, 1, 0, 0)
                                  << QStringList{"Moved 4.1 kB to the Trash \u2022 1 item"}
                                  << "Last run moved 4.1 kB to the Trash"
                                  << QStringList{"MOVED TO TRASH=4.1 kB", "ITEMS=1"};
        // With both amounts at zero the moved wording is used, so the summary and the figures are
        // never empty.
        QTest::newRow("nothing") << totals(0, 0, 0, 0)
                                 << QStringList{"Moved 0 bytes to the Trash \u2022 0 items"}
                                 << "Last run moved nothing"
                                 << QStringList{"MOVED TO TRASH=0 bytes", "ITEMS=0"};
        QTest::newRow("old record")
            << unsplit(3'000'000'000, 12) << QStringList{"Cleaned up 3 GB \u2022 12 items"}
            << "Last run cleaned up 3 GB" << QStringList{"CLEANED UP=3 GB", "ITEMS=12"};
        // The sentences match the split zero case above, but the figure keeps its CLEANED UP label
        // because the record is still unsplit.
        QTest::newRow("old record of nothing")
            << unsplit(0, 0) << QStringList{"Moved 0 bytes to the Trash \u2022 0 items"}
            << "Last run moved nothing" << QStringList{"CLEANED UP=0 bytes", "ITEMS=0"};
        // A damaged record: the most negative count has no positive twin.
        constexpr qint64 lowest = std::numeric_limits<qint64>::min();
        // The value is -2^63, about -9.22e18, hence -9.22 EB. Negating it to format the size would
        // overflow, so the sign has to be handled another way.
        QTest::newRow("most negative bytes")
            << unsplit(lowest, 1) << QStringList{"Cleaned up -9.22 EB \u2022 1 item"}
            << "Last run cleaned up -9.22 EB" << QStringList{"CLEANED UP=-9.22 EB", "ITEMS=1"};
    }
    void afterTheFact()
    {
        QFETCH(CleanupTotals, totals);
        QFETCH(QStringList, summary);
        QFETCH(QString, lastRun);
        QFETCH(QStringList, figures);
        QCOMPARE(CleanupWords::summaryLines(totals), summary);
        QCOMPARE(CleanupWords::lastRunLine(totals), lastRun);
        // Label and value are joined so that one comparison covers the text, the number and the
        // order of the figures.
        QStringList shown;
        for (const CleanupWords::Figure& f : CleanupWords::figures(totals))
            shown << f.label + '=' + f.value;
        // From here on the expected strings equal the actual ones, so the loop below can search
        // them in place of the results.
        QCOMPARE(shown, figures);
        // Nothing that went to the Trash is called freed.
        for (const QString& text : summary + QStringList{lastRun})
            QVERIFY2(!text.contains("free", Qt::CaseInsensitive), qPrintable(text));
    }

    // The home's free space around a cleanup: the two figures as measured, and no claim that
    // moving to the Trash gave any of it back.
    void freeSpaceLines_data()
    {
        QTest::addColumn<CleanupTotals>("totals");
        // The type streamed into a row must be exactly the column's, so the literals below are
        // wrapped in qint64; a bare -1 would be an int.
        QTest::addColumn<qint64>("before"); // -1: unknown
        QTest::addColumn<qint64>("after");
        QTest::addColumn<QStringList>("lines");
        const QString trashNote =
            "What moved to the Trash still takes its space until the Trash is emptied.";
        // 12.099 GB rounds to 12.1 GB, so both figures read the same and are still printed. The
        // note follows because something was moved.
        QTest::newRow("moved") << totals(4096, 1, 0, 0) << qint64(12'100'000'000)
                               << qint64(12'099'000'000)
                               << QStringList{"Free space on the home: 12.1 GB → 12.1 GB",
                                              trashNote};
        QTest::newRow("erased only")
            << totals(0, 0, 1'000'000'000, 2) << qint64(3'000'000'000) << qint64(4'000'000'000)
            << QStringList{"Free space on the home: 3 GB → 4 GB"};
        // One unknown figure is enough to drop every line, even the Trash note that the 4096 moved
        // bytes would otherwise bring.
        QTest::newRow("not known before")
            << totals(4096, 1, 0, 0) << qint64(-1) << qint64(5) << QStringList{};
        QTest::newRow("not known after")
            << totals(4096, 1, 0, 0) << qint64(5) << qint64(-1) << QStringList{};
    }
    void freeSpaceLines()
    {
        QFETCH(CleanupTotals, totals);
        QFETCH(qint64, before);
        QFETCH(qint64, after);
        // The table cannot leave a cell out, so a negative number stands for "not measured" and
        // becomes an empty optional here. Zero stays a real measurement.
        const auto known = [](qint64 n) {
            return n < 0 ? std::nullopt : std::optional<std::int64_t>(n);
        };
        QTEST(CleanupWords::freeSpaceLines(known(before), known(after), totals), "lines");
    }

    void beforehand_data()
    {
        QTest::addColumn<CleanupWords::Plan>("plan");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("dryRun");
        const QString dryRunEnd = "(dry run: nothing was moved or deleted)";

        // The fields are items to move, their bytes, items to erase, their bytes. With nothing to
        // erase the warning is an empty string, while a dry run still ends with its closing line.
        QTest::newRow("moving only")
            << CleanupWords::Plan{3, 1'200'000, 0, 0} << "Move to Trash"
            << ""
            << "Move 3 items (1.2 MB) to the Trash?"
            << QStringList{"Would move 1.2 MB to the Trash \u2022 3 items", dryRunEnd};
        QTest::newRow("erasing only")
            << CleanupWords::Plan{0, 0, 241, 1'000'000'000} << "Delete for good"
            << "241 items in the Trash (1 GB) will be deleted for good"
            << "241 items in the Trash (1 GB) will be deleted for good. Go ahead?"
            << QStringList{"Would delete 1 GB for good \u2022 241 items", dryRunEnd};
        // Below 1000 the size is written in whole bytes. Each half of the question takes its own
        // singular, and the warning speaks of the erased item alone.
        QTest::newRow("both")
            << CleanupWords::Plan{1, 500, 1, 700} << "Move and delete"
            << "1 item in the Trash (700 bytes) will be deleted for good"
            << "1 item (500 bytes) will be moved to the Trash and 1 item in the Trash (700 bytes) "
               "will be deleted for good. Go ahead?"
            << QStringList{"Would move 500 bytes to the Trash \u2022 1 item",
                           "Would delete 700 bytes for good \u2022 1 item", dryRunEnd};
    }
    void beforehand()
    {
        QFETCH(CleanupWords::Plan, plan);
        QFETCH(QString, title);
        QFETCH(QString, warning);
        QFETCH(QString, question);
        QFETCH(QStringList, dryRun);
        QCOMPARE(CleanupWords::actionTitle(plan), title);
        QCOMPARE(CleanupWords::eraseWarning(plan), warning);
        QCOMPARE(CleanupWords::question(plan), question);
        QCOMPARE(CleanupWords::dryRunLines(plan), dryRun);
    }

    // Only the Trash's own items are deleted for good, and only they carry the notes.
    void notesNameTheTrashOnly()
    {
        // Walking allCases() brings a newly added category under this check at once: unless it is
        // the Trash, both of its notes must be empty.
        for (CleanupCategory c : Catalogue::allCases()) {
            const bool trash = c == CleanupCategory::trash;
            QCOMPARE(CleanupWords::erasesForGood(c), trash);
            QCOMPARE(CleanupWords::itemNote(c),
                     trash ? QStringLiteral("Will be deleted for good") : QString());
            QCOMPARE(CleanupWords::scheduleNote(c),
                     trash ? QStringLiteral("Deletes for good") : QString());
        }
        QVERIFY(CleanupWords::sidebarNote().contains("deleted for good"));
        QVERIFY(CleanupWords::permissionsNote().contains("deleted for good"));
    }
};

// The .moc include below has to follow the class, because the generated code for a Q_OBJECT class
// in a .cpp needs its full definition.
DUSTORIA_GUILESS_TEST(TestCleanupWords)
#include "tst_cleanupwords.moc"
