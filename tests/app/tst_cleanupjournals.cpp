/*
 * Runs cleanups through ScanStore in a temporary home and checks the journal they leave on disk,
 * then uses that journal to put items back or to delete them from the Trash. Journals are loaded
 * afresh from disk after each stage, so the tests see what a later run would find. Two tests use
 * HeldTrash, which stops the cleanup inside its first move: they wait for `entered`, look or act
 * while it is held, and set `released` to let it go on. Without that release the cleanup cannot
 * finish.
 */
#include "CleanupWords.h"
#include "HeldTrash.h"
#include "JournalArchive.h"
#include "JournalStore.h"
#include "LinuxFileSystem.h"
#include "LinuxJournalFiles.h"
#include "LinuxTrash.h"
#include "PathExists.h"
#include "PutBack.h"
#include "ScanStore.h"
#include "TempHome.h"
#include "TestSuite.h"
#include "WaitFor.h"

#include <QtTest>

#include <sys/stat.h>
#include <thread>

namespace {

// Gives the permission bits with setuid, setgid and sticky, of a link itself rather than its
// target. A path that cannot be read gives 0, which matches none of the expected modes, so a
// missing file fails the comparison.
mode_t modeOf(const QByteArray& path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The size is taken as given, not measured, so callers pass the number of bytes they wrote.
ScanItem madeItem(const QByteArray& path, std::int64_t size, CleanupCategory category)
{
    return ScanItem{QUuid::createUuid(), path, size, category, true};
}

using Kind = CleanupJournal::Entry::Kind;

} // namespace

// Every cleanup through the store keeps a journal, and the journal puts back what was moved.
class TestCleanupJournals : public QObject {
    Q_OBJECT

private slots:
    // Follows one journal from plan to put back, with four items that end in three ways: two
    // caches are moved, the log changed just now is refused, and the item already in the Trash is
    // erased.
    void journalFollowsTheCleanupAndPutsBack()
    {
        TempHome home;
        const QByteArray big = home.file(".cache/big.bin", 3000);
        // Names the file inside the folder, while the item cleaned below is the folder
        // `.cache/tree`. Finding this file again at the end shows that the folder came back with
        // its contents.
        const QByteArray tree = home.file(".cache/tree/a.bin", 200);
        const QByteArray fresh = home.file("Library/Logs/fresh.log", 30); // changed just now
        const QByteArray old = home.file(".local/share/Trash/files/old", 400);
        home.file(".local/share/Trash/info/old.trashinfo", 10);
        // The order matters: the journal keeps its entries in item order, and the checks below
        // pick them by position.
        const QList<ScanItem> items{
            madeItem(big, 3000, CleanupCategory::userCaches),
            madeItem(home.path(".cache/tree"), 200, CleanupCategory::userCaches),
            madeItem(fresh, 30, CleanupCategory::logs),
            madeItem(old, 400, CleanupCategory::trash),
        };
        host::LinuxFileSystem files;
        HeldTrash trash;
        host::LinuxJournalFiles journals;
        ScanStore store(HostAccess{files, trash, CatalogueProfile::linuxDesktop}, journals);

        // The call returns while the cleanup is still under way, which is what lets the test look
        // at the journal in the middle of it.
        const QFuture<CleanupResult> done =
            store.clean(items, {}, false, CleanupJournal::Origin::terminal);
        QTRY_VERIFY(trash.entered.load());
        // Held in the first move: the plan is on disk already, private to the user.
        JournalArchive::Loaded loaded = JournalArchive::load(journals);
        QCOMPARE(loaded.journals.size(), 1);
        QCOMPARE(loaded.journals[0].state, CleanupJournal::State::running);
        QCOMPARE(loaded.journals[0].entries.size(), 4);
        // The move of this item has begun but not returned, so its entry is still pending: the
        // outcome is entered only once it is known.
        QCOMPARE(loaded.journals[0].entries[0].kind, Kind::pending);
        QCOMPARE(loaded.journals[0].entries[3].path, old);
        QCOMPARE(modeOf(journals.folder()), mode_t(0700));
        QCOMPARE(modeOf(journals.folder() + '/' + QFile::encodeName(loaded.journals[0].fileName())),
                 mode_t(0600));
        // Let go only after the running state was read, and before the wait: waiting first would
        // block on a cleanup that is itself waiting for this flag.
        trash.released = true;
        waitFor(done);

        loaded = JournalArchive::load(journals);
        QVERIFY(loaded.notes.isEmpty());
        QCOMPARE(loaded.journals.size(), 1);
        CleanupJournal journal = loaded.journals[0];
        QCOMPARE(store.lastJournalId(), journal.id);
        QCOMPARE(journal.state, CleanupJournal::State::finished);
        QCOMPARE(journal.origin, CleanupJournal::Origin::terminal);
        // A category is named once, in the order of its first item, so the two cache items give
        // one title.
        QCOMPARE(journal.categories, (QStringList{Catalogue::title(CleanupCategory::userCaches),
                                                  Catalogue::title(CleanupCategory::logs),
                                                  Catalogue::title(CleanupCategory::trash)}));
        QList<Kind> kinds;
        for (const CleanupJournal::Entry& e : journal.entries)
            kinds.append(e.kind);
        QCOMPARE(kinds, (QList<Kind>{Kind::moved, Kind::moved, Kind::refused, Kind::erased}));
        QVERIFY(!journal.entries[2].reason.isEmpty());
        // Each moved entry is known again in the Trash by its place, record and identity.
        for (const CleanupJournal::Entry& e : journal.entries.mid(0, 2)) {
            QVERIFY(e.trashLocation.startsWith(trash.homeCan() + "/files/"));
            QCOMPARE(e.can, trash.homeCan());
            QCOMPARE(e.infoPath, e.path);
            struct stat st;
            QCOMPARE(::lstat(e.trashLocation.constData(), &st), 0);
            // Device and inode together identify the file itself, so another file standing under
            // the same name in the Trash would not pass for the one moved.
            QCOMPARE(e.inode, std::uint64_t(st.st_ino));
            QCOMPARE(e.device, std::uint64_t(st.st_dev));
        }
        QVERIFY(!exists(big) && !exists(home.path(".cache/tree")));

        // Only the two moved entries count: 3000 + 200 = 3200 bytes. The erased one is reported
        // apart and does not make the result partial.
        PutBack::Result result = PutBack::run(store.hostAccess(), journal);
        QCOMPARE(result.putBackCount, 2);
        QCOMPARE(result.putBackBytes, 3200);
        QCOMPARE(result.erasedCount, 1);
        QVERIFY(!result.partial());
        QVERIFY(exists(big) && exists(tree));
        QVERIFY2(PutBack::summary(result).startsWith(QStringLiteral("Put back 2 items")),
                 qPrintable(PutBack::summary(result)));
        // The run updated the journal in memory; saving it is a separate step, and an empty answer
        // means it was written. The lookup that follows reads the saved copy, where nothing is
        // left in the Trash.
        QVERIFY(JournalArchive::save(journals, journal).isEmpty());
        QCOMPARE(JournalArchive::find(journals, journal.id)->totals().inTrashCount, 0);

        // Again: the journal knows they are back.
        result = PutBack::run(store.hostAccess(), journal);
        QCOMPARE(result.putBackCount, 0);
        QCOMPARE(result.alreadyBackCount, 2);
    }

    // The window's store deletes a cleanup's items from the Trash on its worker, keeps the
    // journal up to date on disk and reads it again; a put back afterwards finds nothing.
    void storeDeletesFromTheTrash()
    {
        TempHome home;
        const QByteArray big = home.file(".cache/big.bin", 3000);
        const QByteArray small = home.file(".cache/small.bin", 200);
        host::LinuxFileSystem files;
        host::LinuxTrash trash;
        host::LinuxJournalFiles journals;
        ScanStore store(HostAccess{files, trash, CatalogueProfile::linuxDesktop}, journals);
        JournalStore journalStore(store, journals);
        // Waited for to the end, because lastJournalId() is read next and must name this cleanup.
        waitFor(store.clean({madeItem(big, 3000, CleanupCategory::userCaches),
                             madeItem(small, 200, CleanupCategory::userCaches)}));
        const QString id = store.lastJournalId();
        // The figures may arrive after the first call, so the count is polled until it reaches the
        // two items.
        QTRY_COMPARE(journalStore.inTrash(id).value(QStringLiteral("count")).toInt(), 2);
        QCOMPARE(journalStore.inTrash(id).value(QStringLiteral("warning")).toString(),
                 CleanupWords::eraseWarning({0, 0, 2, 3200}));
        const QByteArray can = trash.homeCan();
        QVERIFY(exists(can + "/files/big.bin") && exists(can + "/files/small.bin"));

        // Watching starts before the work does, so the single signal cannot be missed.
        QSignalSpy emptied(&journalStore, &JournalStore::emptiedChanged);
        const QFuture<TrashEmptying::Result> work = journalStore.emptyFromTrash(id);
        // The store is busy as soon as the call returns. It turns idle only while the event loop
        // runs, which the polling on the next line provides.
        QVERIFY(journalStore.busy());
        QTRY_VERIFY(!journalStore.busy());
        QCOMPARE(emptied.size(), 1);
        QCOMPARE(work.result().erasedCount, 2);
        QCOMPARE(journalStore.emptiedId(), id);
        QVERIFY2(journalStore.emptiedSummary().startsWith(QStringLiteral("Deleted 2 items")),
                 qPrintable(journalStore.emptiedSummary()));
        QVERIFY(!exists(can + "/files/big.bin") && !exists(can + "/files/small.bin"));
        // The info record goes together with its file; left behind, it would describe an item that
        // no longer exists.
        QVERIFY(!exists(can + "/info/big.bin.trashinfo"));
        QCOMPARE(JournalArchive::find(journals, id)->totals().inTrashCount, 0);
        QTRY_COMPARE(journalStore.inTrash(id).value(QStringLiteral("count")).toInt(), 0);

        // The journal still lists both items, but neither can be restored any more: they count as
        // gone, not as put back, and nothing reappears at the old paths.
        const QFuture<PutBack::Result> putBack = journalStore.putBack(id);
        QTRY_VERIFY(!journalStore.busy());
        QCOMPARE(putBack.result().putBackCount, 0);
        QCOMPARE(putBack.result().goneCount, 2);
        QVERIFY(!exists(big) && !exists(small));
    }

    // A cleanup stopped after the item at hand leaves a journal of what it did, and says so.
    void stoppedCleanupKeepsAnHonestJournal()
    {
        TempHome home;
        QList<ScanItem> items;
        for (int i = 0; i < 4; ++i)
            items.append(madeItem(home.file(".cache/f" + QByteArray::number(i), 10), 10,
                                  CleanupCategory::userCaches));
        host::LinuxFileSystem files;
        HeldTrash trash;
        host::LinuxJournalFiles journals;
        ScanStore store(HostAccess{files, trash, CatalogueProfile::linuxDesktop}, journals);
        const QFuture<CleanupResult> done = store.clean(items);
        QTRY_VERIFY(trash.entered.load());
        // The release comes from a second thread because stopCleaning() is the only wait for the
        // cleanup here, and the item at hand cannot finish while the trash is held. The pause lets
        // the stop request arrive first; released too early, the cleanup could go on to the next
        // item.
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            trash.released = true;
        });
        store.stopCleaning();
        // Joined before the checks: a failing QCOMPARE returns at once, and destroying a thread
        // that was not joined ends the process.
        release.join();

        const JournalArchive::Loaded loaded = JournalArchive::load(journals);
        QCOMPARE(loaded.journals.size(), 1);
        const CleanupJournal& journal = loaded.journals[0];
        QCOMPARE(journal.state, CleanupJournal::State::stopped);
        QCOMPARE(journal.origin, CleanupJournal::Origin::window);
        // Of the four planned items only the one that was finished remains; those never begun are
        // not kept as pending once the cleanup has stopped.
        QCOMPARE(journal.entries.size(), 1);
        QCOMPARE(journal.entries[0].kind, Kind::moved);
        QVERIFY(journal.ended.isValid());
    }
};

DUSTORIA_GUILESS_TEST(TestCleanupJournals)
#include "tst_cleanupjournals.moc"
