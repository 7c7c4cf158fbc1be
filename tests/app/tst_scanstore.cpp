#include "HeldTrash.h"
#include "LinuxFileSystem.h"
#include "LinuxHost.h"
#include "LinuxTrash.h"
#include "Navigation.h"
#include "PathExists.h"
#include "ProbeFileSystem.h"
#include "ScanItemsModel.h"
#include "ScanStore.h"
#include "TempHome.h"
#include "TestSuite.h"
#include "Unreadable.h"
#include "WaitFor.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <thread>

#include <sys/stat.h>

namespace {

constexpr int userCaches = int(CleanupCategory::userCaches);
constexpr int logs = int(CleanupCategory::logs);
constexpr int pip = int(CleanupCategory::pipCache);

// A home with items in three categories: User Caches (3), User Logs (2), pip Cache (1).
void fillHome(TempHome& home)
{
    home.file(".cache/big.bin", 3000);
    home.file(".cache/tree/a/b.bin", 2000);
    home.file(".cache/small", 10);
    home.file("Library/Logs/app.log", 500);
    home.file("Library/Logs/old/x.log", 700);
    home.age("Library/Logs/app.log");
    home.age("Library/Logs/old");
    home.file(".cache/pip/wheels/w.whl", 900);
}

// Cleans the selection and waits for the result to be published.
void cleanSelectedAndWait(ScanStore& store)
{
    waitFor(QFuture<void>(store.cleanSelection()));
}

QSet<int> keys(const ScanStore& store)
{
    QSet<int> out;
    for (const auto& [category, list] : store.itemsByCategory())
        out.insert(int(category));
    return out;
}

// The readouts views bind to, by catalogue index.
CategoryEntry* entry(const ScanStore& store, int category)
{
    return store.categories()->entry(category);
}

QList<QByteArray> names(const QList<ScanItem>& items)
{
    QList<QByteArray> out;
    for (const ScanItem& item : items)
        out << item.name();
    return out;
}

ScanItem madeItem(const QByteArray& path, std::int64_t size, CleanupCategory category)
{
    return ScanItem{QUuid::createUuid(), path, size, category, true};
}

} // namespace

class TestScanStore : public QObject {
    Q_OBJECT

    LinuxHost machine;
    HostAccess access() { return machine.with(CatalogueProfile::linuxDesktop); }

private slots:
    // Each category keeps the folders its latest scan could not open; a scan of other
    // categories leaves them as they are, a new scan of the category replaces them.
    void unreadableFoldersBelongToTheirCategory()
    {
        TempHome home;
        home.file(".cache/thumbnails/t.png", 50);
        home.file(".npm/_cacache/index-v5/00/entry", 70);
        home.file(".local/state/app/log.txt", 30);
        const QByteArray npm = home.path(".npm/_cacache");
        Unreadable lock(home.root, npm);
        ScanStore store(access());
        QSignalSpy changed(store.results(), &ScanResults::unreadableChanged);
        waitFor(store.scanAll());
        QCOMPARE(store.results()->unreadable(CleanupCategory::userCaches), QList<QByteArray>{npm});
        QCOMPARE(store.results()->allUnreadable(), QList<QByteArray>{npm});
        QCOMPARE(changed.count(), 1);
        for (CleanupCategory c : Catalogue::allCases()) {
            if (c != CleanupCategory::userCaches)
                QVERIFY(store.results()->unreadable(c).isEmpty());
        }

        lock.giveBack();
        waitFor(store.scan({CleanupCategory::logs, CleanupCategory::trash}));
        QCOMPARE(store.results()->unreadable(CleanupCategory::userCaches), QList<QByteArray>{npm});
        // Only scanned categories are shown now, and none of them lacks a folder.
        QVERIFY(store.results()->allUnreadable().isEmpty());

        waitFor(store.scan({CleanupCategory::userCaches}));
        QVERIFY(store.results()->unreadable(CleanupCategory::userCaches).isEmpty());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(store.results()->items(CleanupCategory::userCaches).size(), 2);
    }

    void freshStoreHoldsNothing()
    {
        ScanStore store(access());
        const Navigation navigation(store);
        QCOMPARE(navigation.property("selection").toString(), QStringLiteral("overview"));
        QVERIFY(store.itemsByCategory().empty());
        QVERIFY(!store.hasResults());
        for (CleanupCategory c : Catalogue::allCases()) {
            QCOMPARE(store.size(c), 0);
            QVERIFY(!store.results()->hasEntry(c));
        }
        QVERIFY(!store.lastResultValue().isValid());
        QCOMPARE(store.scanningCategoryIndex(), -1);
    }

    // Categories are scanned in catalogue order, the map grows by one category per publish
    // (observers redraw once per category), and the run ends idle with every entry present.
    void scanAllPublishesOncePerCategoryInOrder()
    {
        TempHome home;
        fillHome(home);
        ScanStore store(access());
        store.setItemsByCategory(
            {{CleanupCategory::logs, {madeItem("/old/run", 1, CleanupCategory::logs)}}});
        cleanSelectedAndWait(store); // leaves a last result the scan must clear
        QVERIFY(store.lastResult().has_value());

        QList<int> order;
        QList<QSet<int>> seenWhileScanning;
        connect(&store, &ScanStore::scanningCategoryChanged, this, [&] {
            if (store.scanningCategoryIndex() >= 0) {
                order << store.scanningCategoryIndex();
                seenWhileScanning << keys(store);
            }
        });
        QSignalSpy published(&store, &ScanStore::itemsByCategoryChanged);
        QSignalSpy scanning(&store, &ScanStore::isScanningChanged);

        const QFuture<void> done = store.scanAll();
        QVERIFY(store.isScanning());
        waitFor(done);

        // The categories this system shows, in catalogue order.
        QList<int> expectedOrder;
        for (CleanupCategory c : Catalogue::shown(CatalogueProfile::linuxDesktop))
            expectedOrder << int(c);
        QCOMPARE(order, expectedOrder);
        // Until the first category returns the previous scan's map stays; from then on the map
        // holds exactly the categories this run has done.
        QCOMPARE(seenWhileScanning[0], QSet<int>{logs});
        for (int k = 1; k < expectedOrder.size(); ++k) {
            const QSet<int> expected(expectedOrder.begin(), expectedOrder.begin() + k);
            QCOMPARE(seenWhileScanning[k], expected);
        }
        QCOMPARE(published.count(), expectedOrder.size());
        QCOMPARE(int(store.itemsByCategory().size()), expectedOrder.size());
        QVERIFY(!store.isScanning());
        QCOMPARE(scanning.count(), 2);
        QCOMPARE(store.scanningCategoryIndex(), -1);
        QVERIFY(!store.lastResult().has_value());
        QVERIFY(store.lastResultValue().isNull());

        QCOMPARE(names(store.items(CleanupCategory::userCaches)),
                 (QList<QByteArray>{"big.bin", "tree", "small"}));
        QCOMPARE(store.size(CleanupCategory::userCaches), 5010);
        QCOMPARE(store.size(CleanupCategory::logs), 1200);
        QCOMPARE(store.size(CleanupCategory::pipCache), 900);
        QCOMPARE(store.totalSizeValue(), 7110.0);
        QCOMPARE(store.selectedCount(), 6);

        // A rescan brings new identities, all selected again.
        const ScanItem before = store.items(CleanupCategory::userCaches).first();
        store.toggle(before);
        waitFor(store.scanAll());
        const ScanItem after = store.items(CleanupCategory::userCaches).first();
        QCOMPARE(after.path, before.path);
        QVERIFY(after.id != before.id);
        QVERIFY(after.selected);
    }

    // Two runs at once take turns at the scanner; each publishes its own results, the first to
    // finish ends the scanning state while the other goes on, and nothing is lost.
    void overlappingScansInterleave()
    {
        TempHome home;
        fillHome(home);
        ScanStore store(access());
        QSignalSpy published(&store, &ScanStore::itemsByCategoryChanged);
        QSignalSpy scanning(&store, &ScanStore::isScanningChanged);
        const QFuture<void> first = store.scanAll();
        const QFuture<void> second = store.scanAll();
        waitFor(first);
        QVERIFY(!store.isScanning());
        QCOMPARE(scanning.count(), 2);
        waitFor(second);
        const int shown = int(Catalogue::shown(CatalogueProfile::linuxDesktop).size());
        QCOMPARE(published.count(), 2 * shown);
        QCOMPARE(int(store.itemsByCategory().size()), shown);
        QCOMPARE(store.allItems().size(), 6);
        QCOMPARE(store.scanningCategoryIndex(), -1);
    }

    // What the user changes while later categories are still being scanned stays changed:
    // the next publish of the same run must not select again what was left out, nor bring
    // back items that were cleaned away.
    void changesDuringAScanSurviveIt()
    {
        TempHome home;
        fillHome(home);
        ScanStore store(access());
        QByteArray deselected;
        bool done = false;
        connect(&store, &ScanStore::scanningCategoryChanged, this, [&] {
            if (store.scanningCategoryIndex() != pip || done)
                return;
            done = true;
            const ScanItem item = store.items(CleanupCategory::userCaches).at(1);
            deselected = item.path;
            store.toggle(item);
            store.clearCategories({CleanupCategory::logs});
        });
        waitFor(store.scanAll());
        QVERIFY(done);
        for (const ScanItem& item : store.items(CleanupCategory::userCaches))
            QCOMPARE(item.selected, item.path != deselected);
        QVERIFY(entry(store, logs)->hasEntry());
        QCOMPARE(entry(store, logs)->count(), 0);
        QCOMPARE(entry(store, pip)->count(), 1);
    }

    void selectionOperations()
    {
        ScanStore store(access());
        const QList<ScanItem> caches = {madeItem("/h/.cache/a", 30, CleanupCategory::userCaches),
                                        madeItem("/h/.cache/b", 20, CleanupCategory::userCaches),
                                        madeItem("/h/.cache/c", 10, CleanupCategory::userCaches)};
        store.setItemsByCategory(
            {{CleanupCategory::userCaches, caches}, {CleanupCategory::logs, {}}});
        QSignalSpy published(&store, &ScanStore::itemsByCategoryChanged);

        // A stale identity (from before a rescan) or a category without entry changes nothing.
        ScanItem stale = caches[0];
        stale.id = QUuid::createUuid();
        store.toggle(stale);
        store.toggle(userCaches, QUuid::createUuid().toString());
        store.toggle(userCaches, QStringLiteral("not an id"));
        store.toggle(99, caches[0].id.toString());
        store.selectAll(CleanupCategory::pipCache, false);
        store.selectAll(-1, false);
        QCOMPARE(published.count(), 0);
        QVERIFY(!entry(store, pip)->hasEntry());
        QCOMPARE(entry(store, userCaches)->selectedSizeValue(), 60.0);

        // The argument's own flag is ignored: toggle flips the stored item.
        ScanItem argument = caches[1];
        argument.selected = false;
        store.toggle(argument);
        QCOMPARE(store.selectedSize(CleanupCategory::userCaches), 40);
        QCOMPARE(entry(store, userCaches)->selectedCount(), 2);
        store.toggle(userCaches, caches[1].id.toString(QUuid::WithoutBraces));
        QCOMPARE(store.selectedSize(CleanupCategory::userCaches), 60);

        store.selectAllEverywhere(false);
        QCOMPARE(entry(store, userCaches)->selectedCount(), 0);
        QCOMPARE(store.totalSelectedSizeValue(), 0.0);
        QCOMPARE(entry(store, userCaches)->sizeValue(), 60.0);
        store.selectAll(userCaches, true);
        QCOMPARE(store.selectedCount(), 3);
        QCOMPARE(keys(store), (QSet<int>{userCaches, logs}));
        QVERIFY(published.count() > 0);
        for (CleanupCategory c : Catalogue::allCases())
            QVERIFY(store.selectedSize(c) <= store.size(c));
    }

    // Every selected item leaves its list after a cleanup, moved or not (refused by the guard,
    // vanished); unselected ones stay in order; the result is kept and the overlay raised.
    // What cleaning the selection will do, for the action bar and its confirmation: items of
    // the Trash are deleted for good and are named before anything happens.
    void selectionSaysWhatCleaningWillDo()
    {
        TempHome home;
        ScanStore store(access());
        store.setItemsByCategory(
            {{CleanupCategory::userCaches,
              {madeItem(home.path(".cache/a"), 40, CleanupCategory::userCaches)}},
             {CleanupCategory::trash,
              {madeItem(home.path(".local/share/Trash/files/x"), 1000, CleanupCategory::trash),
               madeItem(home.path(".local/share/Trash/files/y"), 500, CleanupCategory::trash)}}});
        QSignalSpy changed(&store, &ScanStore::itemsByCategoryChanged);
        QCOMPARE(store.property("cleanActionTitle").toString(), QStringLiteral("Move and delete"));
        QCOMPARE(store.property("eraseWarning").toString(),
                 QStringLiteral("2 items in the Trash (1.5 kB) will be deleted for good"));

        store.selectAll(CleanupCategory::userCaches, false);
        QVERIFY(changed.size() >= 1);
        QCOMPARE(store.property("cleanActionTitle").toString(), QStringLiteral("Delete for good"));
        store.toggle(store.items(CleanupCategory::trash)[0]);
        QCOMPARE(store.property("eraseWarning").toString(),
                 QStringLiteral("1 item in the Trash (500 bytes) will be deleted for good"));

        store.selectAll(CleanupCategory::trash, false);
        store.selectAll(CleanupCategory::userCaches, true);
        QCOMPARE(store.property("cleanActionTitle").toString(), QStringLiteral("Move to Trash"));
        QCOMPARE(store.property("eraseWarning").toString(), QString());
    }

    void cleanSelectedRemovesEverySelectedItem()
    {
        TempHome home;
        const QByteArray a = home.file(".cache/a", 40);
        const QByteArray b = home.file(".cache/b", 30);
        const QByteArray c = home.file(".cache/c", 20);
        const QByteArray d = home.file(".cache/d", 10);
        const QByteArray secret = home.file(".ssh/id_ed25519", 5);
        ScanStore store(access());
        store.setItemsByCategory(
            {{CleanupCategory::userCaches,
              {madeItem(a, 40, CleanupCategory::userCaches),
               madeItem(b, 30, CleanupCategory::userCaches),
               madeItem(c, 20, CleanupCategory::userCaches),
               madeItem(d, 10, CleanupCategory::userCaches)}},
             {CleanupCategory::logs,
              {madeItem(secret, 5, CleanupCategory::logs),
               madeItem(home.path(".cache/gone"), 7, CleanupCategory::logs)}}});
        store.toggle(store.items(CleanupCategory::userCaches)[1]);
        store.toggle(store.items(CleanupCategory::userCaches)[3]);
        Navigation navigation(store);
        QSignalSpy completion(&navigation, &Navigation::showCompletionChanged);

        cleanSelectedAndWait(store);
        QCOMPARE(store.lastResult()->deletedCount, 2);
        QCOMPARE(store.lastResult()->freedBytes, 60);
        QCOMPARE(store.lastResult()->errors,
                 QStringList{"BLOCKED by SafetyGuard: " + QFile::decodeName(secret)});
        QCOMPARE(store.lastResult()->alreadyGone, QStringList{"gone: already gone"});
        const QVariantMap shown = store.lastResultValue().toMap();
        QCOMPARE(shown.value("deletedCount").toDouble(), 2.0);
        QCOMPARE(shown.value("freedBytes").toDouble(), 60.0);
        QCOMPARE(shown.value("errors").toStringList().size(), 1);
        QCOMPARE(shown.value("movedCount").toDouble(), 2.0);
        QCOMPARE(shown.value("erasedCount").toDouble(), 0.0);
        QCOMPARE(shown.value("summary").toString(),
                 QStringLiteral("Moved 60 bytes to the Trash \u2022 2 items"));
        QCOMPARE(names(store.items(CleanupCategory::userCaches)), (QList<QByteArray>{"b", "d"}));
        QVERIFY(entry(store, logs)->hasEntry());
        QCOMPARE(entry(store, logs)->count(), 0);
        QVERIFY(!exists(a) && !exists(c) && exists(b) && exists(d) && exists(secret));
        QVERIFY(navigation.showCompletion());
        QCOMPARE(completion.count(), 1);

        // With nothing selected: an empty result, and the overlay is raised all the same.
        navigation.setShowCompletion(false);
        cleanSelectedAndWait(store);
        QCOMPARE(*store.lastResult(), CleanupResult{});
        QVERIFY(navigation.showCompletion());
        QCOMPARE(entry(store, userCaches)->count(), 2);
    }

    // The cleanup works on the selection as it was when it started, off the main thread: a
    // toggle meanwhile changes nothing, progress is published, scans and a second cleanup wait
    // for it, and the lists change once, at the end.
    void cleanupRunsOnACopyAndOthersWait()
    {
        TempHome home;
        QList<ScanItem> caches;
        for (int i = 0; i < 6; ++i)
            caches << madeItem(home.file(".cache/f" + QByteArray::number(i), 10 + i), 10 + i,
                               CleanupCategory::userCaches);
        const QByteArray later = home.file("Library/Logs/later.log", 3);
        home.age("Library/Logs/later.log");
        HeldTrash trash;
        ScanStore store(HostAccess{machine.files, trash, CatalogueProfile::linuxDesktop});
        store.setItemsByCategory(
            {{CleanupCategory::userCaches, caches},
             {CleanupCategory::logs, {madeItem(later, 3, CleanupCategory::logs)}}});
        store.selectAll(CleanupCategory::logs, false);
        QSignalSpy cleaning(&store, &ScanStore::isCleaningChanged);
        QSignalSpy progress(&store, &ScanStore::cleanProgressChanged);
        QSignalSpy replaced(store.results(), &ScanResults::replaced);

        const QFuture<CleanupResult> first = store.cleanSelection();
        QVERIFY(store.isCleaning());
        QCOMPARE(store.cleanTotal(), 6);
        QTRY_VERIFY(trash.entered.load());
        // Held in the first move: the main thread is free, and what happens now waits.
        store.toggle(store.items(CleanupCategory::userCaches)[2]); // deselected: still cleaned
        store.toggle(store.items(CleanupCategory::logs)[0]);       // selected: not this time
        const QFuture<void> scan = store.scan({CleanupCategory::logs});
        QVERIFY(!store.isScanning());
        const QFuture<CleanupResult> second = store.cleanSelection();
        QVERIFY(!first.isFinished() && !second.isFinished());
        QVERIFY(replaced.isEmpty());

        trash.released = true;
        waitFor(scan); // the last in line
        QVERIFY(first.isFinished() && second.isFinished());
        QCOMPARE(first.result().movedCount, 6);
        QCOMPARE(first.result().outcomes.size(), 6);
        for (const ScanItem& item : caches)
            QVERIFY(!exists(item.path));
        // The second copied the selection when it was asked for: the five caches still
        // selected then (gone by its turn) and the log.
        QCOMPARE(second.result().movedCount, 1);
        QCOMPARE(second.result().alreadyGone.size(), 5);
        QVERIFY(!exists(later));
        QVERIFY(progress.count() >= 2);
        QCOMPARE(store.cleanDone(), 6);
        QCOMPARE(store.cleanTotal(), 6);
        // Each cleanup changed the lists once, at its end; then the scan of the logs replaced
        // the map with its one category.
        QList<int> replacedCategories;
        for (const QList<QVariant>& signal : replaced)
            replacedCategories << int(signal[0].value<CleanupCategory>());
        QCOMPARE(replacedCategories, (QList<int>{userCaches, logs, userCaches}));
        QVERIFY(!store.isCleaning());
        QCOMPARE(cleaning.count(), 4);
        QVERIFY(store.items(CleanupCategory::userCaches).isEmpty());
        QVERIFY(store.items(CleanupCategory::logs).isEmpty());
    }

    // Quitting during a cleanup stops it after the item at hand: the result says what was
    // done, only those items leave their lists, and what waited is cancelled.
    void stoppingEndsAfterTheItemAtHand()
    {
        TempHome home;
        QList<ScanItem> caches;
        for (int i = 0; i < 4; ++i)
            caches << madeItem(home.file(".cache/f" + QByteArray::number(i), 10), 10,
                               CleanupCategory::userCaches);
        HeldTrash trash;
        ScanStore store(HostAccess{machine.files, trash, CatalogueProfile::linuxDesktop});
        store.setItemsByCategory({{CleanupCategory::userCaches, caches}});
        const QFuture<CleanupResult> running = store.cleanSelection();
        const QFuture<CleanupResult> waiting = store.cleanSelection();
        QTRY_VERIFY(trash.entered.load());
        // Let the move go on only once stopCleaning (below) has asked the worker to stop: a
        // pause long enough for that, not a limit on anything measured.
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            trash.released = true;
        });
        store.stopCleaning();
        release.join();

        QVERIFY(running.isFinished());
        QCOMPARE(running.result().outcomes.size(), 1);
        QCOMPARE(running.result().movedCount, 1);
        QCOMPARE(store.lastResult()->movedCount, 1);
        QVERIFY(waiting.isCanceled());
        QVERIFY(!store.isCleaning());
        QVERIFY(!exists(caches[0].path) && exists(caches[1].path) && exists(caches[3].path));
        QCOMPARE(names(store.items(CleanupCategory::userCaches)),
                 (QList<QByteArray>{"f1", "f2", "f3"}));
    }

    // Stop ends the scan at once: the categories done keep their new lists, the one under way
    // and those after it keep what they held before and are marked not rescanned, until a scan
    // of theirs completes.
    void stopScanKeepsDoneCategoriesAndMarksTheRest()
    {
        TempHome home;
        fillHome(home);
        ProbeFileSystem files;
        ScanStore store(HostAccess{files, machine.trash, CatalogueProfile::linuxDesktop});
        waitFor(store.scanAll());
        const QList<ScanItem> pipBefore = store.items(CleanupCategory::pipCache);
        QCOMPARE(names(pipBefore), QList<QByteArray>{"wheels"});
        home.file(".cache/fresh.bin", 40);
        home.file(".cache/pip/http/h", 60);

        files.hold(home.path(".cache/pip"));
        const QFuture<void> scan = store.scanAll();
        QTRY_COMPARE(store.scanningCategoryIndex(), pip);
        QSignalSpy marked(entry(store, pip), &CategoryEntry::notRescannedChanged);
        store.stopScan();
        QVERIFY(scan.isFinished() && scan.isCanceled());
        QVERIFY(!store.isScanning());
        QCOMPARE(store.scanningCategoryIndex(), -1);
        files.release();

        const QList<CleanupCategory> shown = Catalogue::shown(CatalogueProfile::linuxDesktop);
        QList<CleanupCategory> rest;
        for (CleanupCategory c : shown) {
            if (c >= CleanupCategory::pipCache)
                rest << c;
        }
        QCOMPARE(store.notRescanned(), rest);
        QCOMPARE(names(store.items(CleanupCategory::userCaches)),
                 (QList<QByteArray>{"big.bin", "tree", "fresh.bin", "small"}));
        QCOMPARE(store.items(CleanupCategory::pipCache), pipBefore);
        QCOMPARE(int(store.itemsByCategory().size()), int(shown.size()));
        QVERIFY(entry(store, pip)->notRescanned());
        QVERIFY(!entry(store, userCaches)->notRescanned());
        QCOMPARE(marked.count(), 1);
        const QModelIndex pipRow =
            store.categories()->index(int(shown.indexOf(CleanupCategory::pipCache)));
        QVERIFY(pipRow.data(CategoriesModel::NotRescannedRole).toBool());
        QVERIFY(store.scannedEntries() > 0);

        waitFor(store.scanAll());
        QVERIFY(store.notRescanned().isEmpty());
        QVERIFY(!entry(store, pip)->notRescanned());
        QCOMPARE(store.items(CleanupCategory::pipCache).size(), 2);
    }

    // The user's stop ends a cleanup after the item at hand, through its normal end: the
    // result says so with true counts, the items not reached stay, and the store goes on.
    void stopCleanupEndsAfterTheItemAtHand()
    {
        TempHome home;
        QList<ScanItem> caches;
        for (int i = 0; i < 4; ++i)
            caches << madeItem(home.file(".cache/f" + QByteArray::number(i), 10), 10,
                               CleanupCategory::userCaches);
        HeldTrash trash;
        ScanStore store(HostAccess{machine.files, trash, CatalogueProfile::linuxDesktop});
        store.setItemsByCategory({{CleanupCategory::userCaches, caches}});
        QSignalSpy ready(&store, &ScanStore::reportReady);
        const QFuture<CleanupResult> running = store.cleanSelection();
        QTRY_VERIFY(trash.entered.load());
        store.stopCleanup();
        trash.released = true;
        waitFor(QFuture<void>(running));

        QVERIFY(running.result().stopped);
        QCOMPARE(running.result().requestedCount, 4);
        QCOMPARE(running.result().movedCount, 1);
        QCOMPARE(store.lastResultValue().toMap().value("stoppedText").toString(),
                 QStringLiteral("Stopped after 1 of 4 items"));
        QCOMPARE(ready.count(), 1);
        QVERIFY(!store.isCleaning());
        QCOMPARE(names(store.items(CleanupCategory::userCaches)),
                 (QList<QByteArray>{"f1", "f2", "f3"}));
        QVERIFY(!exists(caches[0].path) && exists(caches[1].path) && exists(caches[3].path));

        // Not a quit: the next cleanup goes through.
        const QFuture<CleanupResult> next = store.cleanSelection();
        waitFor(QFuture<void>(next));
        QVERIFY(!next.result().stopped);
        QCOMPARE(next.result().movedCount, 3);
        QVERIFY(store.items(CleanupCategory::userCaches).isEmpty());
    }

    // The per-category models follow every change of the store through the proper signals.
    void modelsFollowTheStore()
    {
        TempHome home;
        fillHome(home);
        ScanStore store(access());
        QList<QAbstractItemModelTester*> testers;
        for (CleanupCategory c : Catalogue::allCases())
            testers << new QAbstractItemModelTester(
                store.model(c), QAbstractItemModelTester::FailureReportingMode::QtTest, this);
        auto* caches = entry(store, userCaches)->items();
        QVERIFY(caches);
        QCOMPARE(store.model(CleanupCategory::userCaches), caches); // stable
        QVERIFY(!entry(store, Catalogue::categoryCount));
        QSignalSpy resets(caches, &QAbstractItemModel::modelReset);

        waitFor(store.scanAll());
        // Replaced once, when its own category was published, not on every later publish.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(caches->rowCount(), 3);
        const QModelIndex first = caches->index(0);
        QCOMPARE(first.data(ScanItemsModel::NameRole).toString(), QStringLiteral("big.bin"));
        QCOMPARE(first.data(ScanItemsModel::SizeRole).toDouble(), 3000.0);
        QCOMPARE(first.data(ScanItemsModel::RawPathRole).toByteArray(),
                 home.path(".cache/big.bin"));
        QCOMPARE(first.data(ScanItemsModel::CategoryRole).toInt(), userCaches);
        QCOMPARE(first.data(ScanItemsModel::LocationRole).toString(), QStringLiteral("~/.cache"));
        QCOMPARE(QUuid::fromString(first.data(ScanItemsModel::ItemIdRole).toString()),
                 store.items(CleanupCategory::userCaches)[0].id);
        const QHash<int, QByteArray> roles = caches->roleNames();
        for (const char* role :
             {"itemId", "name", "path", "size", "selected", "category", "rawPath", "location"})
            QVERIFY2(roles.values().contains(role), role);

        // Writing the selected role goes through the store.
        QSignalSpy changedRows(caches, &QAbstractItemModel::dataChanged);
        QVERIFY(caches->setData(caches->index(1), false, ScanItemsModel::SelectedRole));
        QVERIFY(!store.items(CleanupCategory::userCaches)[1].selected);
        QCOMPARE(changedRows.count(), 1);
        QCOMPARE(changedRows[0][0].toModelIndex().row(), 1);
        QCOMPARE(changedRows[0][1].toModelIndex().row(), 1);
        QVERIFY(caches->setData(caches->index(1), false, ScanItemsModel::SelectedRole));
        QCOMPARE(changedRows.count(), 1); // already so: no change

        cleanSelectedAndWait(store);
        QCOMPARE(caches->rowCount(), 1);
        QCOMPARE(caches->index(0).data(ScanItemsModel::NameRole).toString(),
                 QStringLiteral("tree"));
        QCOMPARE(store.model(CleanupCategory::pipCache)->rowCount(), 0);
        store.clearCategories({CleanupCategory::userCaches});
        QCOMPARE(caches->rowCount(), 0);
        waitFor(store.scanAll());
        QCOMPARE(caches->rowCount(), 1); // the other two went to the Trash
        QVERIFY(store.model(CleanupCategory::trash)->rowCount() >= 2);
        qDeleteAll(testers);
    }

    // A category of 100 000 items: selecting all or toggling one updates rows in place with a
    // single signal, never a reset or one signal per row.
    void largeCategoryUpdatesInPlace()
    {
        ScanStore store(access());
        QList<ScanItem> many;
        many.reserve(100000);
        for (int i = 0; i < 100000; ++i)
            many.append(madeItem("/h/.cache/item" + QByteArray::number(i), 100000 - i,
                                 CleanupCategory::userCaches));
        store.setItemsByCategory({{CleanupCategory::userCaches, many}});
        ScanItemsModel* model = store.model(CleanupCategory::userCaches);
        QCOMPARE(model->rowCount(), 100000);
        QSignalSpy rows(model, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy published(&store, &ScanStore::itemsByCategoryChanged);

        store.selectAll(userCaches, false);
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows[0][0].toModelIndex().row(), 0);
        QCOMPARE(rows[0][1].toModelIndex().row(), 99999);
        QCOMPARE(rows[0][2].value<QList<int>>(), QList<int>{ScanItemsModel::SelectedRole});
        QCOMPARE(published.count(), 1);

        store.toggle(userCaches, many[77777].id.toString());
        QCOMPARE(rows.count(), 2);
        QCOMPARE(rows[1][0].toModelIndex().row(), 77777);
        QCOMPARE(entry(store, userCaches)->selectedCount(), 1);
        QCOMPARE(resets.count(), 0);
    }
};

DUSTORIA_GUILESS_TEST(TestScanStore)
#include "tst_scanstore.moc"
