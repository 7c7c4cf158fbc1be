/*
 * Saves journals to disk and checks how they come back as history rows, chart points and a summary
 * sentence. The journals are built by the helpers here and written through JournalArchive, or left
 * behind by a real cleanup of ScanStore. A JournalStore over the same files reads them, and a
 * HistoryModel over that store answers the role queries. Reading is asynchronous, so a test has to
 * wait, through reload() or a QTRY macro, before it looks at rows. Later objects refer to earlier
 * ones, so the order of the declarations in each test matters.
 */
#include "HistoryModel.h"
#include "JournalArchive.h"
#include "JournalStore.h"
#include "LinuxHost.h"
#include "LinuxJournalFiles.h"
#include "ScanStore.h"
#include "TempHome.h"
#include "TestSuite.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

using Kind = CleanupJournal::Entry::Kind;
using Origin = CleanupJournal::Origin;
using State = CleanupJournal::State;

CleanupJournal::Entry entry(Kind kind, std::int64_t bytes, const QString& reason = {})
{
    CleanupJournal::Entry e;
    // The size is part of the path, so entries of different sizes get different paths: 3000 bytes
    // gives x3000. Nothing is created there; the entry is only a record.
    e.path = "/home/someone/.cache/x" + QByteArray::number(bytes);
    e.kind = kind;
    e.bytes = bytes;
    e.reason = reason;
    return e;
}

// Builds a journal in memory; it reaches the disk only when a test passes it to
// JournalArchive::save. Without freeAfter the journal carries no disk measurement, which the model
// must show as unknown and not as zero.
CleanupJournal journal(const QDateTime& started, Origin origin, State state,
                       const QList<CleanupJournal::Entry>& entries,
                       std::optional<std::int64_t> freeAfter = std::nullopt)
{
    CleanupJournal j;
    // The id is derived from the start time, so tests that save several journals give each one its
    // own day.
    j.id = CleanupJournal::newId(started);
    j.started = started;
    // A journal still marked running has no end time, as when a process dies in the middle of a
    // cleanup. originAndState relies on this for its "unfinished" row.
    if (state != State::running)
        j.ended = started.addSecs(5);
    j.origin = origin;
    j.state = state;
    j.categories = {QStringLiteral("User Caches"), QStringLiteral("Logs")};
    j.entries = entries;
    j.diskFreeAfter = freeAfter;
    return j;
}

QVariant roleOf(const HistoryModel& model, int row, HistoryModel::Role role)
{
    return model.data(model.index(row), role);
}

// Waiting with a QTRY macro keeps the event loop turning, so queued results can arrive while the
// future is pending. The macro returns from this helper alone when the time runs out; the failure
// is recorded against the running test.
void reload(JournalStore& store)
{
    const QFuture<void> done = store.reload();
    QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 30000);
}

} // namespace

// The History screen's rows over the journals on disk, as the journal store reads them.
class TestHistoryModel : public QObject {
    Q_OBJECT

private slots:
    // Rows are the journals newest first, with their totals and reasons; a new journal read in
    // adds a row, the chart runs oldest to newest and says so in a sentence.
    void rowsFollowTheJournals()
    {
        TempHome home;
        LinuxHost machine;
        host::LinuxJournalFiles files;
        ScanStore scans(machine.access, files);
        // The date is fixed because the chart summary is compared with the text "3 Oct" further
        // down.
        const QDateTime first(QDate(2026, 10, 3), QTime(9, 0));
        // One entry moved, one erased and three left behind, either refused or failed. The reason
        // "kept" appears twice, with "busy" between, to show how repeated reasons are merged. An
        // empty answer from save means the journal was written.
        QVERIFY(
            JournalArchive::save(
                files, journal(first, Origin::window, State::finished,
                               {entry(Kind::moved, 3000), entry(Kind::erased, 500),
                                entry(Kind::refused, 70, "kept"), entry(Kind::failed, 30, "busy"),
                                entry(Kind::refused, 1, "kept")},
                               41'000'000'000))
                .isEmpty());
        JournalStore store(scans, files);
        reload(store);
        HistoryModel model(store);
        // The tester listens to the model's signals for the rest of the test and fails it if a row
        // change is announced inconsistently.
        QAbstractItemModelTester tester(&model);
        QCOMPARE(model.count(), 1);
        QCOMPARE(roleOf(model, 0, HistoryModel::MovedBytesRole).toDouble(), 3000.0);
        QCOMPARE(roleOf(model, 0, HistoryModel::ErasedCountRole).toDouble(), 1.0);
        QCOMPARE(roleOf(model, 0, HistoryModel::ErasedBytesRole).toDouble(), 500.0);
        // Refused and failed entries count together as left: 70 + 30 + 1 gives 101 bytes in 3
        // items.
        QCOMPARE(roleOf(model, 0, HistoryModel::LeftCountRole).toDouble(), 3.0);
        QCOMPARE(roleOf(model, 0, HistoryModel::LeftBytesRole).toDouble(), 101.0);
        // Each reason is listed once, in the order it was first met, so the second "kept" adds
        // nothing.
        QCOMPARE(roleOf(model, 0, HistoryModel::LeftReasonsRole).toStringList(),
                 (QStringList{"kept", "busy"}));
        // No file was really moved in this test, so the count of 1 comes from the journal's moved
        // entry.
        QCOMPARE(roleOf(model, 0, HistoryModel::InTrashCountRole).toInt(), 1);
        QCOMPARE(roleOf(model, 0, HistoryModel::DiskFreeAfterRole).toDouble(), 41e9);
        QCOMPARE(roleOf(model, 0, HistoryModel::CategoriesRole).toString(), "User Caches, Logs");
        const QStringList lines = roleOf(model, 0, HistoryModel::LinesRole).toStringList();
        // One line each for what was moved, erased and left; the last carries the count and the
        // merged reasons.
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[2].contains("3 items") && lines[2].contains("kept; busy"),
                 qPrintable(lines[2]));

        // A second cleanup, never measured, comes first; the chart puts it last.
        QSignalSpy countChanged(&model, &HistoryModel::countChanged);
        // Starts a day later, so it must take row 0 and push the first cleanup to row 1. It has no
        // free space figure and nothing moved, which gives the unknown and zero cases below.
        const CleanupJournal second = journal(first.addDays(1), Origin::schedule, State::stopped,
                                              {entry(Kind::erased, 2'000'000'000)});
        QVERIFY(JournalArchive::save(files, second).isEmpty());
        reload(store);
        // The spy was set up after the first row existed, so this single signal belongs to the
        // second journal alone.
        QCOMPARE(countChanged.size(), 1);
        QCOMPARE(model.count(), 2);
        QCOMPARE(roleOf(model, 0, HistoryModel::CleanupIdRole).toString(), second.id);
        // Unknown free space is given as -1, which no real measurement can be; 0 would read as a
        // full disk.
        QCOMPARE(roleOf(model, 0, HistoryModel::DiskFreeAfterRole).toDouble(), -1.0);
        QCOMPARE(roleOf(model, 0, HistoryModel::InTrashCountRole).toInt(), 0);
        // The chart runs opposite to the rows: point 0 is the cleanup of 3 October, which is now
        // row 1.
        const QVariantList points = model.chartPoints();
        QCOMPARE(points.size(), 2);
        QCOMPARE(points[0].toMap().value("moved").toDouble(), 3000.0);
        QCOMPARE(points[0].toMap().value("freeAfter").toDouble(), 41e9);
        QCOMPARE(points[1].toMap().value("erased").toDouble(), 2e9);
        QCOMPARE(points[1].toMap().value("freeAfter").toDouble(), -1.0);
        // Free space "now" is the newest one measured, not the newest cleanup's unknown.
        QVERIFY2(model.chartSummary().startsWith("2 cleanups since 3 Oct"),
                 qPrintable(model.chartSummary()));
        // The totals cover both cleanups and use decimal units: 3000 bytes is 3 kB and
        // 2'000'000'000 bytes is 2 GB.
        QVERIFY2(model.chartSummary().contains("3 kB moved, 2 GB deleted for good"),
                 qPrintable(model.chartSummary()));
        QVERIFY2(model.chartSummary().endsWith("free space now 41 GB"),
                 qPrintable(model.chartSummary()));
    }

    // How each cleanup started and ended, in the words of the rows.
    void originAndState_data()
    {
        QTest::addColumn<Origin>("origin");
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("originText");
        QTest::addColumn<QString>("stateName");
        QTest::addColumn<QString>("stateText");
        QTest::newRow("window, finished") << Origin::window << State::finished << "From the window"
                                          << "finished"
                                          << "";
        QTest::newRow("panel, stopped") << Origin::panel << State::stopped << "From the panel"
                                        << "stopped"
                                        << "Stopped";
        // The journal is saved as running and has no end time. Read back from disk with no cleanup
        // going on, it must show as unfinished and not as in progress.
        QTest::newRow("schedule, ended without a word")
            << Origin::schedule << State::running << "On schedule"
            << "unfinished"
            << "Ended without finishing";
        QTest::newRow("terminal, finished")
            << Origin::terminal << State::finished << "From the terminal"
            << "finished"
            << "";
    }
    void originAndState()
    {
        QFETCH(Origin, origin);
        QFETCH(State, state);
        TempHome home;
        LinuxHost machine;
        host::LinuxJournalFiles files;
        ScanStore scans(machine.access, files);
        QVERIFY(JournalArchive::save(files, journal(QDateTime::currentDateTime(), origin, state,
                                                    {entry(Kind::moved, 10)}))
                    .isEmpty());
        JournalStore store(scans, files);
        reload(store);
        HistoryModel model(store);
        QCOMPARE(model.count(), 1);
        // QTEST compares with the named column of the current data row, so these three columns
        // need no QFETCH.
        QTEST(roleOf(model, 0, HistoryModel::OriginRole).toString(), "originText");
        QTEST(roleOf(model, 0, HistoryModel::StateRole).toString(), "stateName");
        QTEST(roleOf(model, 0, HistoryModel::StateTextRole).toString(), "stateText");
    }

    // The chart shows the newest cleanups only, oldest of them first; the list keeps them all.
    void chartKeepsTheNewest()
    {
        TempHome home;
        LinuxHost machine;
        host::LinuxJournalFiles files;
        ScanStore scans(machine.access, files);
        const QDateTime start(QDate(2026, 1, 1), QTime(12, 0));
        // Two more than the chart holds, so exactly the two oldest, i = 0 and i = 1, must drop out
        // of it. Taking the number from chartLength keeps the test valid if that length changes.
        const int made = int(HistoryModel::chartLength) + 2;
        for (int i = 0; i < made; ++i)
            QVERIFY(
                JournalArchive::save(files, journal(start.addDays(i), Origin::window,
                                                    State::finished, {entry(Kind::moved, 100 + i)}))
                    .isEmpty());
        JournalStore store(scans, files);
        reload(store);
        HistoryModel model(store);
        QCOMPARE(model.count(), made);
        const QVariantList points = model.chartPoints();
        QCOMPARE(points.size(), HistoryModel::chartLength);
        // The size encodes the day: 100 + i bytes on 1 January plus i days. The first point kept
        // is i = 2, hence 102 bytes and "since 3 Jan" in the summary.
        QCOMPARE(points.first().toMap().value("moved").toDouble(), 102.0);
        QCOMPARE(points.last().toMap().value("moved").toDouble(), double(100 + made - 1));
        QVERIFY2(model.chartSummary().startsWith(
                     QStringLiteral("%1 cleanups since 3 Jan").arg(HistoryModel::chartLength)),
                 qPrintable(model.chartSummary()));
        // None of these journals has a measurement, so the summary leaves the free space out
        // altogether.
        QVERIFY2(!model.chartSummary().contains("free space"), qPrintable(model.chartSummary()));
    }

    // A put back through the store brings the row's in-Trash count down in place: the row
    // stays (no reset), so a view keeps its focus on it.
    void putBackUpdatesTheRowInPlace()
    {
        TempHome home;
        LinuxHost machine;
        host::LinuxJournalFiles files;
        // A real file this time, since the cleanup has to move it and the put back has to restore
        // it.
        const QByteArray big = home.file(".cache/big.bin", 3000);
        ScanStore scans(machine.with(CatalogueProfile::linuxDesktop), files);
        JournalStore store(scans, files);
        HistoryModel model(store);
        QAbstractItemModelTester tester(&model);
        QCOMPARE(model.count(), 0);
        const QFuture<CleanupResult> cleaned = scans.clean(
            {ScanItem{QUuid::createUuid(), big, 3000, CleanupCategory::userCaches, true}});
        QTRY_VERIFY_WITH_TIMEOUT(cleaned.isFinished(), 30000);
        // The test never calls reload() here: the row must appear because the store follows the
        // cleanup by itself. It may arrive after the cleanup's future has finished, so the count
        // is waited for as well.
        QTRY_COMPARE_WITH_TIMEOUT(model.count(), 1, 30000);
        QCOMPARE(roleOf(model, 0, HistoryModel::InTrashCountRole).toInt(), 1);
        QCOMPARE(roleOf(model, 0, HistoryModel::InTrashBytesRole).toDouble(), 3000.0);
        QVERIFY(!QFile::exists(QFile::decodeName(big)));

        // Both spies start once the row is there, so they record what the put back does and not
        // the row's arrival.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        const QFuture<PutBack::Result> back =
            store.putBack(roleOf(model, 0, HistoryModel::CleanupIdRole).toString());
        QTRY_VERIFY_WITH_TIMEOUT(back.isFinished(), 30000);
        // The finished future does not promise that the model has caught up, so the role is polled
        // until it reaches 0.
        QTRY_COMPARE_WITH_TIMEOUT(roleOf(model, 0, HistoryModel::InTrashCountRole).toInt(), 0,
                                  30000);
        QVERIFY(QFile::exists(QFile::decodeName(big)));
        // A reset would make a view drop its current row. The change has to come through
        // dataChanged, with the row count still 1.
        QCOMPARE(resets.size(), 0);
        QVERIFY(!changed.isEmpty());
        QCOMPARE(model.count(), 1);
    }

    // A damaged journal is set aside with a note; the others are still rows.
    void damagedJournalShowsItsNote()
    {
        TempHome home;
        LinuxHost machine;
        host::LinuxJournalFiles files;
        ScanStore scans(machine.access, files);
        const CleanupJournal good = journal(QDateTime::currentDateTime(), Origin::window,
                                            State::finished, {entry(Kind::moved, 10)});
        QVERIFY(JournalArchive::save(files, good).isEmpty());
        // The name has the form of a real journal's, an id and ".json", so the file is picked up
        // as one. Its start lies a day before the good journal's, which keeps the two names apart.
        const QString damaged =
            CleanupJournal::newId(QDateTime::currentDateTime().addDays(-1)) + ".json";
        // The closing brace is left out, so the text does not even parse as JSON.
        QVERIFY(files.write(damaged, "{\"not\": \"a journal\"").isEmpty());
        // The store reads the journals as it is made; the model follows.
        JournalStore store(scans, files);
        HistoryModel model(store);
        // Connected before the event loop runs again; the wait on the next line is what lets the
        // store's reading reach the model, and the spy must already be listening then.
        QSignalSpy notesChanged(&model, &HistoryModel::notesChanged);
        QTRY_COMPARE_WITH_TIMEOUT(model.count(), 1, 30000);
        QCOMPARE(roleOf(model, 0, HistoryModel::CleanupIdRole).toString(), good.id);
        QCOMPARE(model.notes().size(), 1);
        QVERIFY2(model.notes()[0].contains(damaged) && model.notes()[0].contains("set aside"),
                 qPrintable(model.notes()[0]));
        QVERIFY(!notesChanged.isEmpty());
        // Read again, the journal is no longer there to be found damaged; its note stays.
        reload(store);
        QCOMPARE(model.notes().size(), 1);
    }
};

// The class is declared with Q_OBJECT in a .cpp file, so the .moc file has to be included after
// it.
DUSTORIA_GUILESS_TEST(TestHistoryModel)
#include "tst_historymodel.moc"
