#include "CleanupService.h"
#include "CleanupWords.h"
#include "KeepList.h"
#include "LinuxHost.h"
#include "LinuxTrash.h"
#include "MountView.h"
#include "OllamaModelsFixture.h"
#include "PathExists.h"
#include "ProbeFileSystem.h"
#include "QtSettings.h"
#include "TempHome.h"
#include "TestSuite.h"

#include <QDateTime>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

ScanItem itemAt(const QByteArray& path, std::int64_t recordedSize,
                CleanupCategory category = CleanupCategory::userCaches)
{
    return ScanItem{QUuid::createUuid(), path, recordedSize, category, true};
}

// Records every call and touches nothing.
class RecordingTrash final : public host::Trash {
public:
    QList<QByteArray> calls;
    host::TrashOutcome moveToTrash(const QByteArray& path) override
    {
        calls << "move " + path;
        return host::TrashOutcome::moved(path);
    }
    bool isInTrash(const QByteArray& path) const override
    {
        const_cast<RecordingTrash*>(this)->calls << "isInTrash " + path;
        return false;
    }
    host::TrashOutcome erase(const QByteArray& path) override
    {
        calls << "erase " + path;
        return host::TrashOutcome::erased();
    }
    host::TrashOutcome eraseIn(const QByteArray& folder, const QByteArray& path) override
    {
        calls << "erase " + path + " in " + folder;
        return host::TrashOutcome::erased();
    }
    int removeOrphanedInfo(const QByteArray& folder) override
    {
        calls << "tidy " + folder;
        return 0;
    }
    QByteArray homeCan() const override { return "/nonexistent/Trash"; }
    QList<QByteArray> deviceCans(const QByteArray& topdir) const override
    {
        return {topdir + "/.Trash/1", topdir + "/.Trash-1"};
    }
};

QStringList entries(const QByteArray& dir)
{
    return QDir(QFile::decodeName(dir))
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

class TestCleanupService : public QObject {
    Q_OBJECT

    LinuxHost machine;

private slots:
    void emptyListTouchesNothing()
    {
        RecordingTrash trash;
        QCOMPARE(CleanupService::clean(HostAccess{machine.files, trash}, {}), CleanupResult{});
        QVERIFY(trash.calls.isEmpty());
    }

    // Items are handled in order; a vanished one is already gone (a line of its own, not a
    // failure) and the rest goes on; freed bytes are the sizes the scan recorded, not what is
    // on disk now.
    void movesInOrderAndCountsRecordedSizes()
    {
        TempHome home;
        const QByteArray first = home.file(".cache/first.bin", 10);
        const QByteArray third = home.file(".cache/third", 10);
        const QList<ScanItem> items = {itemAt(first, 1000), itemAt(home.path(".cache/gone.tmp"), 5),
                                       itemAt(third, 3000)};
        const CleanupResult result = CleanupService::clean(machine.access, items);
        QCOMPARE(result.deletedCount, 2);
        QCOMPARE(result.freedBytes, 4000);
        QVERIFY(result.errors.isEmpty());
        QCOMPARE(result.alreadyGone, QStringList{"gone.tmp: already gone"});
        QCOMPARE(result.outcomes[1].kind, CleanupOutcome::Kind::alreadyGone);
        QVERIFY(!result.outcomes[1].leftInPlace());
        QVERIFY(!exists(first) && !exists(third));
        const QByteArray files = host::LinuxTrash::homeTrashPath() + "/files";
        QCOMPARE(entries(files), (QStringList{"first.bin", "third"}));
    }

    // The progress callback may stop the cleanup before any item: the items not reached are
    // not touched, and the result says it stopped and how far it got, in words too.
    void stoppingBeforeAnItemLeavesTheRest_data()
    {
        QTest::addColumn<int>("stopBefore"); // -1: never
        QTest::addColumn<QString>("words");
        QTest::newRow("before the first") << 0 << "Stopped after 0 of 3 items";
        QTest::newRow("in the middle") << 2 << "Stopped after 2 of 3 items";
        QTest::newRow("never") << -1 << "";
    }
    void stoppingBeforeAnItemLeavesTheRest()
    {
        QFETCH(int, stopBefore);
        QFETCH(QString, words);
        TempHome home;
        QList<ScanItem> items;
        for (int i = 0; i < 3; ++i)
            items << itemAt(home.file(".cache/f" + QByteArray::number(i), 10), 10);
        const CleanupResult result = CleanupService::clean(
            machine.access, items, Catalogue::downloadAgeDays,
            [&](qsizetype done, const ScanItem&) { return done != stopBefore; });
        const int reached = stopBefore < 0 ? 3 : stopBefore;
        QCOMPARE(result.stopped, stopBefore >= 0);
        QCOMPARE(result.requestedCount, 3);
        QCOMPARE(result.outcomes.size(), reached);
        QCOMPARE(result.movedCount, reached);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(exists(items[i].path), i >= reached);
        QCOMPARE(CleanupWords::stoppedText(result), words);
    }

    // The room on the home's disk is asked as the cleanup starts and again as it ends.
    void freeSpaceIsMeasuredBeforeAndAfter()
    {
        TempHome home;
        ProbeFileSystem files;
        files.setSpaces({{1000, 600, 500}, {1000, 600, 480}});
        home.file(".cache/a/f", 20);
        const CleanupResult result = CleanupService::clean(HostAccess{files, machine.trash},
                                                           {itemAt(home.path(".cache/a"), 20)});
        QCOMPARE(result.movedCount, 1);
        QCOMPARE(result.diskFreeBefore.value_or(-1), 500);
        QCOMPARE(result.diskFreeAfter.value_or(-1), 480);
        QVERIFY(!exists(home.path(".cache/a")));

        // The host's own answer: the temporary home's disk has room.
        const CleanupResult real =
            CleanupService::clean(machine.access, {itemAt(home.file(".cache/b", 5), 5)});
        QVERIFY(real.diskFreeBefore.value_or(0) > 0);
        QVERIFY(real.diskFreeAfter.value_or(0) > 0);
    }

    // The guard is asked again just before the move: a refused item is not touched and its
    // line shows the path exactly as stored.
    void refusedItemsStayAndShowTheirStoredPath_data()
    {
        QTest::addColumn<QByteArray>("relative");
        QTest::newRow("ssh data") << QByteArray(".ssh/known_hosts");
        QTest::newRow("sneaks in through ..") << QByteArray(".cache/../.ssh/config");
        QTest::newRow("work folder") << QByteArray("Documents/Projects/notes.txt");
        QTest::newRow("dependency folder") << QByteArray(".cache/node_modules");
        QTest::newRow("git data") << QByteArray(".cache/repo/.git/index");
    }
    void refusedItemsStayAndShowTheirStoredPath()
    {
        QFETCH(QByteArray, relative);
        TempHome home;
        home.file(relative, 1);
        const QByteArray kept = home.file(".cache/kept", 1);
        const QByteArray stored = home.path(relative);
        QVERIFY(exists(stored));
        const CleanupResult result =
            CleanupService::clean(machine.access, {itemAt(stored, 7), itemAt(kept, 2)});
        QCOMPARE(result.errors,
                 QStringList{"BLOCKED by SafetyGuard: " + QFile::decodeName(stored)});
        QCOMPARE(result.deletedCount, 1);
        QCOMPARE(result.freedBytes, 2);
        QVERIFY(exists(stored));
    }

    // Emptying the Trash category: items that already lie in a trash can are removed for good,
    // with their info file, instead of being shuffled inside the Trash and counted as freed.
    // Everything else still goes to the Trash.
    void itemsInTheTrashAreErasedEverythingElseMoved()
    {
        TempHome home;
        const QByteArray trashDir = host::LinuxTrash::homeTrashPath();
        const QByteArray old = home.file(".local/share/Trash/files/old-folder/a.bin", 40);
        home.file(".local/share/Trash/info/old-folder.trashinfo", 60);
        const QByteArray fresh = home.file(".cache/fresh.bin", 8);
        const CleanupResult result = CleanupService::clean(
            machine.access,
            {itemAt(trashDir + "/files/old-folder", 40, CleanupCategory::trash), itemAt(fresh, 8)});
        QCOMPARE(result.deletedCount, 2);
        QCOMPARE(result.freedBytes, 48);
        QCOMPARE(result.erasedCount, 1);
        QCOMPARE(result.erasedBytes, 40);
        QCOMPARE(result.movedCount, 1);
        QCOMPARE(result.movedBytes, 8);
        QVERIFY(result.errors.isEmpty());
        QVERIFY(!exists(old));
        QCOMPARE(entries(trashDir + "/files"), QStringList{"fresh.bin"});
        QCOMPARE(entries(trashDir + "/info"), QStringList{"fresh.bin.trashinfo"});
    }

    // Lines keep the order of the items, refused, blocked or gone; a name that is not UTF-8
    // still gives a readable line.
    void errorLinesFollowItemOrder()
    {
        TempHome home;
        const QByteArray moved = home.file(".cache/ok.bin", 3);
        const QList<ScanItem> items = {itemAt(home.file("elsewhere/bad\xff.bin", 1), 1),
                                       itemAt(home.path(".ssh/id"), 1), itemAt(moved, 3),
                                       itemAt(home.path(".cache/also-gone"), 1)};
        const CleanupResult result = CleanupService::clean(machine.access, items);
        QCOMPARE(result.deletedCount, 1);
        QCOMPARE(result.freedBytes, 3);
        QCOMPARE(result.errors.size(), 2);
        QCOMPARE(result.errors[0], QFile::decodeName("bad\xff.bin") +
                                       ": it no longer lies in a folder of User Caches");
        QVERIFY(result.errors[1].startsWith("BLOCKED by SafetyGuard: "));
        QCOMPARE(result.alreadyGone, QStringList{"also-gone: already gone"});
        QVERIFY(exists(home.path("elsewhere/bad\xff.bin")));
    }

    // A Trash that cannot be used gives every item its line and moves nothing.
    void unusableTrashMovesNothing()
    {
        TempHome home;
        home.file(".local/share/Trash", 1);
        const QByteArray a = home.file(".cache/a", 1);
        const QByteArray b = home.file(".cache/b", 1);
        const CleanupResult result =
            CleanupService::clean(machine.access, {itemAt(a, 1), itemAt(b, 1)});
        QCOMPARE(result.deletedCount, 0);
        QCOMPARE(result.freedBytes, 0);
        QCOMPARE(result.errors.size(), 2);
        for (const QString& line : result.errors)
            QVERIFY2(line.contains(QLatin1String("is not a folder")), qPrintable(line));
        QVERIFY(exists(a) && exists(b));
    }
    // What a days-old scan may have got wrong is checked again just before the item is
    // touched: each row is an item that such a scan offered (or that changed since) and that
    // must now stay where it is, with one readable line.
    void staleItemsAreCheckedAgain_data()
    {
        QTest::addColumn<QByteArray>("setup");
        QTest::addColumn<int>("category");
        QTest::addColumn<QByteArray>("relative");
        QTest::addColumn<QString>("line"); // "BLOCKED" for the guard's line
        const int caches = int(CleanupCategory::userCaches);
        const QByteArray trashCan = ".cache/.Trash-" + QByteArray::number(::getuid());
        QTest::newRow("outside the category's folders")
            << QByteArray("plain") << caches << QByteArray("elsewhere/x")
            << "x: it no longer lies in a folder of User Caches";
        QTest::newRow("home once taken for the cache folder")
            << QByteArray("cache-is-home") << caches << QByteArray("Pictures")
            << "Pictures: it no longer lies in a folder of User Caches";
        QTest::newRow("a trash can in a cache folder")
            << QByteArray("plain") << caches << trashCan
            << QString::fromUtf8(trashCan.mid(7)) + ": it is a trash can";
        QTest::newRow("another category's folder")
            << QByteArray("plain") << caches << QByteArray(".cache/pip")
            << "pip: it belongs to another category";
        QTest::newRow("download changed since")
            << QByteArray("fresh-download") << int(CleanupCategory::oldDownloads)
            << QByteArray("Downloads/report.pdf") << "report.pdf: it changed in the last 30 days";
        QTest::newRow("log written to since")
            << QByteArray("fresh-log") << int(CleanupCategory::logs)
            << QByteArray(".config/app/logs") << "logs: it changed in the last hour";
        QTest::newRow("not a log, beside the logs")
            << QByteArray("plain") << int(CleanupCategory::logs)
            << QByteArray(".config/app/settings")
            << "settings: it no longer lies in a folder of User Logs";
        QTest::newRow("the program's own logs")
            << QByteArray("plain") << int(CleanupCategory::logs)
            << QByteArray(".local/state/Dustoria/logs")
            << "logs: it no longer lies in a folder of User Logs";
        QTest::newRow("repository made inside since")
            << QByteArray("git-inside") << caches << QByteArray(".cache/tool") << "BLOCKED";
        QTest::newRow("secret folder itself")
            << QByteArray("plain") << caches << QByteArray(".gnupg") << "BLOCKED";
        QTest::newRow("reached through a link into a work folder")
            << QByteArray("linked-downloads") << int(CleanupCategory::oldDownloads)
            << QByteArray("Downloads/old-project") << "BLOCKED";
        QTest::newRow("kept since the scan")
            << QByteArray("kept-item") << caches << QByteArray(".cache/tool") << "tool: kept";
        QTest::newRow("something inside kept since the scan")
            << QByteArray("kept-inside") << caches << QByteArray(".cache/tool") << "tool: kept";
    }
    void staleItemsAreCheckedAgain()
    {
        QFETCH(QByteArray, setup);
        QFETCH(int, category);
        QFETCH(QByteArray, relative);
        QFETCH(QString, line);
        TempHome home;
        const std::int64_t longAgo = QDateTime::currentMSecsSinceEpoch() - 90LL * 86'400'000;
        QByteArray item;
        if (setup == "linked-downloads") {
            home.file("Documents/Projects/old-project/main.c", 40);
            QCOMPARE(::symlink("Documents/Projects", home.path("Downloads").constData()), 0);
            item = home.path(relative);
            TempHome::setModified(item, longAgo);
        } else {
            item = home.file(relative + "/data", 40);
            item.chop(5);
            TempHome::setModified(item, longAgo);
        }
        if (setup == "cache-is-home") {
            // The scan that offered ~/Pictures ran while XDG_CACHE_HOME was the home.
            qputenv("XDG_CACHE_HOME", home.root);
        } else if (setup == "fresh-download") {
            TempHome::setModified(item, QDateTime::currentMSecsSinceEpoch() - 86'400'000);
        } else if (setup == "fresh-log") {
            TempHome::setModified(item, QDateTime::currentMSecsSinceEpoch() - 600'000);
        } else if (setup == "git-inside") {
            home.file(relative + "/checkout/.git/HEAD", 20);
        }
        host::QtSettings settings(QFile::decodeName(home.path("keep.conf")));
        KeepList keepList(settings);
        if (setup == "kept-item")
            keepList.add(item);
        else if (setup == "kept-inside")
            keepList.add(item + "/data");
        HostAccess access = machine.access;
        access.keep = &keepList;
        const QByteArray kept = home.file(".cache/kept", 2);

        const CleanupResult result = CleanupService::clean(
            access, {itemAt(item, 40, CleanupCategory(category)), itemAt(kept, 2)});
        QCOMPARE(result.errors.size(), 1);
        if (line == "BLOCKED")
            QCOMPARE(result.errors[0], "BLOCKED by SafetyGuard: " + QFile::decodeName(item));
        else
            QCOMPARE(result.errors[0], line);
        QCOMPARE(result.outcomes[0].kind, CleanupOutcome::Kind::refused);
        QVERIFY(exists(item + (setup == "linked-downloads" ? "/main.c" : "/data")));
        QCOMPARE(result.movedCount, 1);
        QVERIFY(result.alreadyGone.isEmpty());
    }

    // Cleaning a model moves its manifest and the blobs no model left names: a blob a kept model
    // uses stays, and models cleaned together take the blobs only they shared along.
    void ollamaModelsGoWithTheirOwnBlobs()
    {
        TempHome home;
        OllamaModelsFixture ollama{home};
        const QByteArray a = ollama.blob('a', 100);
        const QByteArray b = ollama.blob('b', 20);
        const QByteArray c = ollama.blob('c', 3);
        const QByteArray d = ollama.blob('d', 1);
        const QByteArray llama = ollama.model("llama3", "latest", 'd', {'a', 'b'});
        const QByteArray mistral = ollama.model("mistral", "7b", 'd', {'b', 'c'});
        const QByteArray phi = ollama.model("phi", "mini", 'd', {'c'});
        const CleanupCategory models = CleanupCategory::ollamaModels;

        CleanupResult result = CleanupService::clean(machine.access, {itemAt(llama, 300, models)});
        QCOMPARE(result.movedCount, 1);
        QVERIFY(result.errors.isEmpty());
        QVERIFY(!exists(llama) && !exists(a));
        QVERIFY(exists(b) && exists(c) && exists(d) && exists(mistral) && exists(phi));

        result = CleanupService::clean(machine.access,
                                       {itemAt(mistral, 300, models), itemAt(phi, 300, models)});
        QCOMPARE(result.movedCount, 2);
        QVERIFY(result.errors.isEmpty());
        for (const QByteArray& gone : {b, c, d, mistral, phi})
            QVERIFY2(!exists(gone), gone.constData());
        // Into the Trash, where each can be put back: three manifests and four blobs.
        QCOMPARE(entries(home.path(".local/share/Trash/files")).size(), 7);
    }

    // Items of the Trash category are erased for good, wherever the category finds them
    // (~/.Trash included), never moved into the Trash again; empty ones too. Info files whose
    // entries are gone leave with them once they are old enough not to belong to a move under
    // way; entries without an info file are ordinary items.
    void trashItemsAreErasedAndTheCanTidied()
    {
        TempHome home;
        const QByteArray can = host::LinuxTrash::homeTrashPath();
        const QByteArray legacy = home.file(".Trash/old-report.odt", 30);
        const QByteArray trashed = home.file(".local/share/Trash/files/photos/a.jpg", 50);
        home.file(".local/share/Trash/info/photos.trashinfo", 60);
        const QByteArray empty = home.file(".local/share/Trash/files/empty.txt", 0);
        const QByteArray emptyFolder = home.folder(".local/share/Trash/files/empty-folder");
        const QByteArray noInfo = home.file(".local/share/Trash/files/no-info.bin", 7);
        const QByteArray oldOrphan = home.file(".local/share/Trash/info/lost.trashinfo", 60);
        TempHome::setModified(oldOrphan, QDateTime::currentMSecsSinceEpoch() - 2LL * 3'600'000);
        const QByteArray freshOrphan = home.file(".local/share/Trash/info/arriving.trashinfo", 60);
        const QByteArray keptInfo = home.file(".local/share/Trash/info/kept.bin.trashinfo", 60);
        TempHome::setModified(keptInfo, QDateTime::currentMSecsSinceEpoch() - 2LL * 3'600'000);
        home.file(".local/share/Trash/files/kept.bin", 9);

        const auto inTrash = [](const QByteArray& path, std::int64_t size) {
            return itemAt(path, size, CleanupCategory::trash);
        };
        const CleanupResult result = CleanupService::clean(
            machine.access, {inTrash(legacy, 30), inTrash(can + "/files/photos", 50),
                             inTrash(empty, 0), inTrash(emptyFolder, 0), inTrash(noInfo, 7)});
        QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join('\n')));
        QCOMPARE(result.erasedCount, 5);
        QCOMPARE(result.erasedBytes, 87);
        QCOMPARE(result.movedCount, 0);
        QVERIFY(!exists(legacy) && !exists(trashed) && !exists(empty) && !exists(emptyFolder) &&
                !exists(noInfo));
        QCOMPARE(entries(can + "/files"), QStringList{"kept.bin"});
        QCOMPARE(entries(can + "/info"), (QStringList{"arriving.trashinfo", "kept.bin.trashinfo"}));
        QVERIFY(QDir(QFile::decodeName(home.path(".Trash"))).exists());
    }

    // A Trash whose files/ folder is a link is refused with the same line a move gets, and
    // nothing it leads to is touched.
    void linkedTrashFolderIsRefused()
    {
        TempHome home;
        const QByteArray stash = home.file("stash/notes.txt", 10);
        home.folder(".local/share/Trash/info");
        QCOMPARE(::symlink(home.path("stash").constData(),
                           home.path(".local/share/Trash/files").constData()),
                 0);
        const QByteArray item = home.path(".local/share/Trash/files/notes.txt");
        const CleanupResult result =
            CleanupService::clean(machine.access, {itemAt(item, 10, CleanupCategory::trash)});
        QCOMPARE(result.errors,
                 QStringList{"notes.txt: The Trash folder " +
                             QFile::decodeName(home.path(".local/share/Trash/files")) +
                             " is a symbolic link"});
        QCOMPARE(result.erasedCount, 0);
        QVERIFY(exists(stash));
    }
    // A folder that has since become a mount point is not an item: whatever is mounted there
    // stays, and so does the folder. In a private mount view.
    void mountPointIsNotCleaned()
    {
        PRIVATE_MOUNT_VIEW();
        TempHome home;
        QVERIFY(MountView::mountTmpfs(home.path(".cache/remote")));
        const QByteArray inside = home.file(".cache/remote/data", 30);
        const CleanupResult result =
            CleanupService::clean(machine.access, {itemAt(home.path(".cache/remote"), 30)});
        QCOMPARE(result.errors, QStringList{"remote: it is a mount point"});
        QCOMPARE(result.deletedCount, 0);
        QVERIFY(exists(inside));
    }
};

DUSTORIA_GUILESS_TEST(TestCleanupService)
#include "tst_cleanupservice.moc"
