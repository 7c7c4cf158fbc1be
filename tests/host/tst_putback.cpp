/*
 * Moves real files and folders to the Trash of a temporary home, tampers with them there or at
 * their old place, then checks what LinuxTrash::putBack and eraseMoved do. The two data-driven
 * tests follow one path: moveToTrash yields a Moved record, a switch over Meanwhile stages the
 * interference, ids are taken, the call is made, and the places are compared with the row. An
 * entry is known by device and inode number, not by name, so the staging has to mind which
 * operations keep the inode. The last three tests cover a linked home, folders outside it and two
 * threads at once.
 */
#include "LinuxTrash.h"
#include "PathExists.h"
#include "TempHome.h"
#include "TestSuite.h"

#include <QtTest>

#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using host::LinuxTrash;
using Kind = host::PutBackOutcome::Kind;

namespace {

// lstat looks at a link itself, not at its target, though links in the parent folders are still
// followed. A missing path gives an empty id, so comparing ids before and after also covers a
// place that was empty and must stay so.
host::FileId idOf(const QByteArray& path)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return {};
    return {st.st_dev, st.st_ino};
}

// Opening for writing truncates an existing file in place and keeps its inode, so rewriting a file
// this way does not change its id. Failure ends the process through qFatal, since a check macro
// here would only return from the helper.
void writeFile(const QByteArray& path, const QByteArray& bytes)
{
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", path.constData());
}

// Works on the text of the path alone: /t/files/item gives the folder /t/files, then the can /t,
// then /t/info/item.trashinfo. The location must have at least two slashes for this and must not
// end in one.
QByteArray infoPathOf(const QByteArray& location)
{
    const QByteArray files = location.left(location.lastIndexOf('/'));
    const QByteArray can = files.left(files.lastIndexOf('/'));
    return can + "/info/" + location.mid(location.lastIndexOf('/') + 1) + ".trashinfo";
}

// One item moved to the Trash, with what a journal records to know it again there.
struct Moved {
    QByteArray original;
    QByteArray location;
    host::TrashInfo info;
    host::FileId id;
};

// The id is read at the new location once the move is done, and the info is asked for by that
// location, so the record describes what really lies in the Trash. Either step failing ends the
// process.
Moved moveToTrash(LinuxTrash& trash, const QByteArray& path)
{
    const host::TrashOutcome outcome = trash.moveToTrash(path);
    if (!outcome.ok)
        qFatal("cannot move %s to the Trash", path.constData());
    const std::optional<host::TrashInfo> info = trash.trashInfo(outcome.location);
    if (!info)
        qFatal("no trash info for %s", outcome.location.constData());
    return {path, outcome.location, *info, idOf(outcome.location)};
}

// What happens to the world between the move and the put back.
enum class Meanwhile {
    nothing,
    placeTaken,
    infoRewrittenPath,
    infoRewrittenDate,
    entryReplaced,
    linkInParent,
    parentsRemovedInHome,
    emptied,
    putBackByHand,
    filesFolderLinked,
};

using EraseKind = host::EraseMovedOutcome::Kind;

} // namespace

Q_DECLARE_METATYPE(Meanwhile)

class TestPutBack : public QObject {
    Q_OBJECT

private slots:
    // back and inTrash are never both true: the entry is in one place or, once emptied, in
    // neither. In the rows ending in putBack or alreadyBack only back holds.
    void putBack_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::addColumn<int>("expected");
        // The item lies at its place afterwards as the very entry that was moved.
        QTest::addColumn<bool>("back");
        // The entry and its .trashinfo are still in the Trash afterwards.
        QTest::addColumn<bool>("inTrash");

        QTest::newRow("file after a real move")
            << false << Meanwhile::nothing << int(Kind::putBack) << true << false;
        QTest::newRow("folder after a real move")
            << true << Meanwhile::nothing << int(Kind::putBack) << true << false;
        QTest::newRow("its place is taken again")
            << false << Meanwhile::placeTaken << int(Kind::placeTaken) << false << true;
        QTest::newRow("a folder's place is taken by an empty folder")
            << true << Meanwhile::placeTaken << int(Kind::placeTaken) << false << true;
        // This row and the next two change one mark each, the path, the date or the inode, and
        // leave the other two alone, so each mark must be enough by itself to give changed.
        QTest::newRow("name reused by another trash: other Path=")
            << false << Meanwhile::infoRewrittenPath << int(Kind::changed) << false << true;
        QTest::newRow("name reused by another trash: other date")
            << false << Meanwhile::infoRewrittenDate << int(Kind::changed) << false << true;
        QTest::newRow("entry replaced by another of the same name")
            << false << Meanwhile::entryReplaced << int(Kind::changed) << false << true;
        QTest::newRow("a folder on the way is now a link to outside")
            << false << Meanwhile::linkInParent << int(Kind::failed) << false << true;
        QTest::newRow("missing folders inside the home are made again")
            << false << Meanwhile::parentsRemovedInHome << int(Kind::putBack) << true << false;
        QTest::newRow("emptied from the Trash")
            << false << Meanwhile::emptied << int(Kind::notInTrash) << false << false;
        QTest::newRow("put back by someone else")
            << true << Meanwhile::putBackByHand << int(Kind::alreadyBack) << true << false;
    }
    void putBack()
    {
        QFETCH(bool, folder);
        QFETCH(Meanwhile, meanwhile);
        QFETCH(int, expected);
        QFETCH(bool, back);
        QFETCH(bool, inTrash);

        TempHome home;
        QTemporaryDir outside;
        const QByteArray outsidePath = QFile::encodeName(outside.path());
        LinuxTrash trash;
        // Once the item has moved, a/b is empty and a holds nothing else, which the rmdir calls
        // below rely on.
        const QByteArray original = folder ? home.folder("a/b/item") : home.file("a/b/item", 100);
        if (folder)
            home.file("a/b/item/inner.txt", 10);
        const Moved moved = moveToTrash(trash, original);
        const QByteArray infoPath = infoPathOf(moved.location);
        QByteArray info;
        {
            QFile f(QFile::decodeName(infoPath));
            QVERIFY(f.open(QIODevice::ReadOnly));
            info = f.readAll();
        }

        switch (meanwhile) {
        case Meanwhile::nothing:
        case Meanwhile::filesFolderLinked:
            break;
        // rename(2) would quietly replace a file with a file and an empty folder with a folder, so
        // both rows put exactly such a newcomer in the way.
        case Meanwhile::placeTaken:
            if (folder)
                home.folder("a/b/item");
            else
                writeFile(original, "newcomer");
            break;
        case Meanwhile::infoRewrittenPath:
            writeFile(infoPath,
                      "[Trash Info]\nPath=" + home.path("elsewhere/item") + "\nDeletionDate=" +
                          moved.info.deletionDate.toString(Qt::ISODate).toLatin1() + '\n');
            break;
        case Meanwhile::infoRewrittenDate:
            writeFile(infoPath,
                      "[Trash Info]\nPath=" + original + "\nDeletionDate=2001-02-03T04:05:06\n");
            break;
        case Meanwhile::entryReplaced:
            // Written beside it and renamed over it, as a program replacing a file does.
            writeFile(moved.location + ".new", "another");
            // The new file exists beside the old one until the rename, so the two have different
            // inodes. Writing into the old file would keep its inode, and deleting it first could
            // free the number for reuse.
            QCOMPARE(::rename((moved.location + ".new").constData(), moved.location.constData()),
                     0);
            break;
        // rmdir succeeds because the item was the sole content of a/b. From here original leads
        // through the link into the outside folder, which is empty, so its id is empty as well.
        case Meanwhile::linkInParent:
            QCOMPARE(::rmdir(home.path("a/b").constData()), 0);
            QCOMPARE(::symlink(outsidePath.constData(), home.path("a/b").constData()), 0);
            break;
        case Meanwhile::parentsRemovedInHome:
            QCOMPARE(::rmdir(home.path("a/b").constData()), 0);
            QCOMPARE(::rmdir(home.path("a").constData()), 0);
            break;
        case Meanwhile::emptied:
            QCOMPARE(::unlink(moved.location.constData()), 0);
            QCOMPARE(::unlink(infoPath.constData()), 0);
            break;
        // A rename keeps the inode, so the entry at original still has the recorded id, which sets
        // this row apart from placeTaken.
        case Meanwhile::putBackByHand:
            QCOMPARE(::rename(moved.location.constData(), original.constData()), 0);
            QCOMPARE(::unlink(infoPath.constData()), 0);
            break;
        }
        // Taken after the interference and before the call, so the checks below compare against
        // the staged state, not against the state right after the move.
        const host::FileId entryBefore = idOf(moved.location);
        const host::FileId placeBefore = idOf(original);

        const host::PutBackOutcome outcome =
            trash.putBack(moved.location, moved.info, moved.id, home.root);
        QCOMPARE(int(outcome.kind), expected);
        QCOMPARE(idOf(original) == moved.id, back);
        QCOMPARE(exists(moved.location), inTrash);
        QCOMPARE(exists(infoPath), inTrash);
        if (inTrash) {
            // Whatever lay where was left as it was.
            QCOMPARE(idOf(moved.location), entryBefore);
            QCOMPARE(idOf(original), placeBefore);
        }
        if (outcome.kind == Kind::failed)
            QVERIFY2(outcome.reason.contains(QStringLiteral("link")), qPrintable(outcome.reason));
        // Nothing ever lands outside through a link.
        QVERIFY(
            QDir(outside.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        if (meanwhile == Meanwhile::parentsRemovedInHome) {
            struct stat st;
            // a is the outermost folder made again. The mask 07777 takes in the set-id and sticky
            // bits, so they must be clear too.
            QCOMPARE(::lstat(home.path("a").constData(), &st), 0);
            QCOMPARE(st.st_mode & 07777, mode_t(0700));
        }
        // Equal ids do not show that the content survived, as a file overwritten in place keeps
        // its inode; so the bytes are read back.
        if (meanwhile == Meanwhile::placeTaken && !folder) {
            QFile f(QFile::decodeName(original));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("newcomer"));
        }
    }

    // Unlike with putBack, an entry put back by hand gives notInTrash here: it is no longer in the
    // can, and the place it went to is not eraseMoved's to touch.
    void eraseMoved_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::addColumn<int>("expected");

        QTest::newRow("file still as it was moved")
            << false << Meanwhile::nothing << int(EraseKind::erased);
        QTest::newRow("folder still as it was moved")
            << true << Meanwhile::nothing << int(EraseKind::erased);
        QTest::newRow("name reused by another trash: other Path=")
            << false << Meanwhile::infoRewrittenPath << int(EraseKind::changed);
        QTest::newRow("name reused by another trash: other date")
            << true << Meanwhile::infoRewrittenDate << int(EraseKind::changed);
        QTest::newRow("entry replaced by another of the same name")
            << false << Meanwhile::entryReplaced << int(EraseKind::changed);
        QTest::newRow("emptied from the Trash")
            << false << Meanwhile::emptied << int(EraseKind::notInTrash);
        QTest::newRow("put back by someone else")
            << true << Meanwhile::putBackByHand << int(EraseKind::notInTrash);
        QTest::newRow("the can's files/ is now a link to where the entry went")
            << true << Meanwhile::filesFolderLinked << int(EraseKind::failed);
    }
    // Only the very entry recorded goes, with its .trashinfo; anything else that lies there, or
    // at the item's original place, stays as it is.
    void eraseMoved()
    {
        QFETCH(bool, folder);
        QFETCH(Meanwhile, meanwhile);
        QFETCH(int, expected);

        TempHome home;
        LinuxTrash trash;
        const QByteArray original = folder ? home.folder("a/item") : home.file("a/item", 100);
        if (folder)
            home.file("a/item/inner/deep.txt", 10);
        const Moved moved = moveToTrash(trash, original);
        const QByteArray infoPath = infoPathOf(moved.location);
        const QByteArray files = moved.location.left(moved.location.lastIndexOf('/'));
        // With files as /t/files and the entry as /t/files/item this gives /t/files.real/item, the
        // entry's path after the folder is renamed in the filesFolderLinked row. The part taken by
        // mid starts with the slash.
        const QByteArray relocated = files + ".real" + moved.location.mid(files.size());

        switch (meanwhile) {
        case Meanwhile::infoRewrittenPath:
            writeFile(infoPath,
                      "[Trash Info]\nPath=" + home.path("elsewhere/item") + "\nDeletionDate=" +
                          moved.info.deletionDate.toString(Qt::ISODate).toLatin1() + '\n');
            break;
        case Meanwhile::infoRewrittenDate:
            writeFile(infoPath,
                      "[Trash Info]\nPath=" + original + "\nDeletionDate=2001-02-03T04:05:06\n");
            break;
        case Meanwhile::entryReplaced:
            writeFile(moved.location + ".new", "another");
            QCOMPARE(::rename((moved.location + ".new").constData(), moved.location.constData()),
                     0);
            break;
        case Meanwhile::emptied:
            QCOMPARE(::unlink(moved.location.constData()), 0);
            QCOMPARE(::unlink(infoPath.constData()), 0);
            break;
        case Meanwhile::putBackByHand:
            QCOMPARE(::rename(moved.location.constData(), original.constData()), 0);
            QCOMPARE(::unlink(infoPath.constData()), 0);
            break;
        case Meanwhile::filesFolderLinked:
            // The very entry, reached through a link where the folder was: a link is never
            // followed, whatever it leads to.
            QCOMPARE(::rename(files.constData(), (files + ".real").constData()), 0);
            // The recorded location still resolves to the recorded inode through the link, and the
            // .trashinfo is untouched, so path, date and id all match; only the link itself can be
            // the ground for refusing.
            QCOMPARE(::symlink((files + ".real").constData(), files.constData()), 0);
            break;
        default:
            break;
        }
        const host::FileId entryBefore = idOf(moved.location);
        const host::FileId placeBefore = idOf(original);

        const host::EraseMovedOutcome outcome =
            trash.eraseMoved(moved.location, moved.info, moved.id);
        QCOMPARE(int(outcome.kind), expected);
        // For putBackByHand the moved entry lies at original again, so this also proves it was not
        // erased there. In the other rows the place is empty before and after.
        QCOMPARE(idOf(original), placeBefore);
        switch (outcome.kind) {
        case EraseKind::erased:
            QVERIFY(!exists(moved.location) && !exists(infoPath));
            break;
        case EraseKind::notInTrash:
            QVERIFY(!exists(moved.location));
            break;
        case EraseKind::changed:
            QCOMPARE(idOf(moved.location), entryBefore);
            QVERIFY(exists(infoPath));
            break;
        case EraseKind::failed:
            QVERIFY2(outcome.reason.contains(QStringLiteral("link")), qPrintable(outcome.reason));
            QCOMPARE(idOf(relocated), moved.id);
            QVERIFY(exists(relocated + "/inner/deep.txt"));
            QVERIFY(exists(infoPath));
            break;
        }
    }

    // A home spelt through a link (/home -> /var/home) is the user's own: the walk starts there,
    // puts the item back and makes missing folders below it again.
    void homeSpeltThroughALink()
    {
        TempHome home;
        QTemporaryDir links;
        const QByteArray linkedHome = QFile::encodeName(links.path()) + "/home";
        QCOMPARE(::symlink(home.root.constData(), linkedHome.constData()), 0);
        home.folder("a/b");
        const QByteArray original = linkedHome + "/a/b/item";
        writeFile(original, "x");
        LinuxTrash trash;
        const Moved moved = moveToTrash(trash, original);
        // The info keeps the spelling that was given, link included. The linkedHome passed to
        // putBack below is therefore a prefix of it, as home.root would not be.
        QCOMPARE(moved.info.originalPath, original);
        QCOMPARE(::rmdir(home.path("a/b").constData()), 0);

        const host::PutBackOutcome outcome =
            trash.putBack(moved.location, moved.info, moved.id, linkedHome);
        QCOMPARE(outcome.kind, Kind::putBack);
        QVERIFY(exists(home.path("a/b/item")));
        QVERIFY(!exists(moved.location) && !exists(infoPathOf(moved.location)));
    }

    // A folder outside the home that is gone is not made again: the item stays in the Trash.
    void missingFoldersOutsideTheHomeStayMissing()
    {
        TempHome home;
        QTemporaryDir outside;
        const QByteArray base = QFile::encodeName(outside.path());
        LinuxTrash trash;
        QVERIFY(::mkdir((base + "/sub").constData(), 0755) == 0);
        const QByteArray original = base + "/sub/item";
        writeFile(original, "x");
        const Moved moved = moveToTrash(trash, original);
        QVERIFY(moved.location.startsWith(home.root)); // the home trash: same file system
        QCOMPARE(::rmdir((base + "/sub").constData()), 0);

        // The folder sub is missing just as in the parentsRemovedInHome row, but it does not lie
        // under home.root, so the result is failed in place of putBack.
        const host::PutBackOutcome outcome =
            trash.putBack(moved.location, moved.info, moved.id, home.root);
        QCOMPARE(outcome.kind, Kind::failed);
        QVERIFY2(outcome.reason.contains(QStringLiteral("no longer exists")),
                 qPrintable(outcome.reason));
        QVERIFY(!exists(base + "/sub"));
        QVERIFY(exists(moved.location) && exists(infoPathOf(moved.location)));
    }

    // Two put backs of the same items at once: each item comes back once; the other sees it
    // back already. Nothing is lost or reported as changed.
    void twoAtOnce()
    {
        TempHome home;
        LinuxTrash trash;
        QList<Moved> moved;
        for (int i = 0; i < 40; ++i)
            moved.append(moveToTrash(trash, home.file("c/item" + QByteArray::number(i), 10)));
        // Both lists get their full size up front and each thread writes only to its own, so the
        // results need no lock. The LinuxTrash object and moved are shared.
        QList<Kind> first(moved.size()), second(moved.size());
        const auto run = [&](QList<Kind>& out) {
            for (qsizetype i = 0; i < moved.size(); ++i)
                out[i] =
                    trash.putBack(moved[i].location, moved[i].info, moved[i].id, home.root).kind;
        };
        std::thread a([&] { run(first); });
        std::thread b([&] { run(second); });
        // Both joins come before any check: a failing QVERIFY returns, and destroying a thread
        // that is still joinable ends the process. The results are complete only then too.
        a.join();
        b.join();
        for (qsizetype i = 0; i < moved.size(); ++i) {
            // Which thread wins an item is open, so the pair is counted without regard to order;
            // putBack with alreadyBack passes, two alreadyBack do not.
            const QList<Kind> both{first[i], second[i]};
            QVERIFY2(both.count(Kind::putBack) == 1 && both.count(Kind::alreadyBack) == 1,
                     qPrintable(QStringLiteral("item %1: %2 and %3")
                                    .arg(i)
                                    .arg(int(first[i]))
                                    .arg(int(second[i]))));
            QCOMPARE(idOf(moved[i].original), moved[i].id);
            QVERIFY(!exists(moved[i].location) && !exists(infoPathOf(moved[i].location)));
        }
    }
};

DUSTORIA_GUILESS_TEST(TestPutBack)
#include "tst_putback.moc"
