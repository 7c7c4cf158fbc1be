#include "CleanupService.h"
#include "LinuxTrash.h"
#include "TempHome.h"

#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool exists(const QByteArray& path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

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
};

QStringList entries(const QByteArray& dir)
{
    return QDir(QFile::decodeName(dir))
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

class TestCleanupService : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { host::setTrash(nullptr); }

    void emptyListTouchesNothing()
    {
        RecordingTrash trash;
        host::setTrash(&trash);
        QCOMPARE(CleanupService::clean({}), CleanupResult{});
        QVERIFY(trash.calls.isEmpty());
    }

    // Items are handled in order; a vanished one costs one line with its name and the rest
    // goes on; freed bytes are the sizes the scan recorded, not what is on disk now.
    void movesInOrderAndCountsRecordedSizes()
    {
        TempHome home;
        const QByteArray first = home.file(".cache/first.bin", 10);
        const QByteArray third = home.file(".cache/third", 10);
        const QList<ScanItem> items = {itemAt(first, 1000), itemAt(home.path(".cache/gone.tmp"), 5),
                                       itemAt(third, 3000)};
        const CleanupResult result = CleanupService::clean(items);
        QCOMPARE(result.deletedCount, 2);
        QCOMPARE(result.freedBytes, 4000);
        QCOMPARE(result.errors, QStringList{"gone.tmp: No such file or directory"});
        QVERIFY(!exists(first) && !exists(third));
        const QByteArray files = host::LinuxTrash::homeTrashPath() + "/files";
        QCOMPARE(entries(files), (QStringList{"first.bin", "third"}));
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
        const CleanupResult result = CleanupService::clean({itemAt(stored, 7), itemAt(kept, 2)});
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

    // Lines keep the order of the items, blocked or failed; a name that is not UTF-8 still
    // gives a readable line.
    void errorLinesFollowItemOrder()
    {
        TempHome home;
        const QByteArray moved = home.file(".cache/ok.bin", 3);
        const QList<ScanItem> items = {itemAt(home.path(".cache/bad\xff.bin"), 1),
                                       itemAt(home.path(".ssh/id"), 1), itemAt(moved, 3),
                                       itemAt(home.path(".cache/also-gone"), 1)};
        const CleanupResult result = CleanupService::clean(items);
        QCOMPARE(result.deletedCount, 1);
        QCOMPARE(result.freedBytes, 3);
        QCOMPARE(result.errors.size(), 3);
        QCOMPARE(result.errors[0],
                 QFile::decodeName("bad\xff.bin") + ": No such file or directory");
        QVERIFY(result.errors[1].startsWith("BLOCKED by SafetyGuard: "));
        QCOMPARE(result.errors[2], QStringLiteral("also-gone: No such file or directory"));
    }

    // A Trash that cannot be used gives every item its line and moves nothing.
    void unusableTrashMovesNothing()
    {
        TempHome home;
        home.file(".local/share/Trash", 1);
        const QByteArray a = home.file(".cache/a", 1);
        const QByteArray b = home.file(".cache/b", 1);
        const CleanupResult result = CleanupService::clean({itemAt(a, 1), itemAt(b, 1)});
        QCOMPARE(result.deletedCount, 0);
        QCOMPARE(result.freedBytes, 0);
        QCOMPARE(result.errors.size(), 2);
        for (const QString& line : result.errors)
            QVERIFY2(line.contains(QLatin1String("is not a folder")), qPrintable(line));
        QVERIFY(exists(a) && exists(b));
    }
};

QTEST_GUILESS_MAIN(TestCleanupService)
#include "tst_cleanupservice.moc"
