/*
 * Moves real files to the Trash of a temporary home, records them in a cleanup journal, and checks
 * what TrashEmptying::run() then deletes. Between recording and emptying, a test changes the Trash
 * or the journal so that some records no longer fit what is there. Device and inode numbers tell
 * an original item from another one that has taken its name. run() also updates the journal it is
 * given, so a second run starts from what the first one found.
 */
#include "Formatting.h"
#include "LinuxTrash.h"
#include "PathExists.h"
#include "ProbeFileSystem.h"
#include "TempHome.h"
#include "TestSuite.h"
#include "TrashEmptying.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

using Entry = CleanupJournal::Entry;

// Uses lstat so that a symbolic link is identified as itself and not as its target. A path that
// cannot be examined gives a default FileId.
host::FileId idOf(const QByteArray& path)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return {};
    return {st.st_dev, st.st_ino};
}

// Moves `path` to the Trash and records it as a cleanup's journal does.
Entry moved(host::Trash& trash, const QByteArray& path, std::int64_t bytes)
{
    const host::TrashOutcome outcome = trash.moveToTrash(path);
    if (!outcome.ok)
        qFatal("cannot move %s to the Trash", path.constData());
    // The original path and deletion date are read back from the Trash, not made up here, so the
    // record agrees with what is stored beside the item.
    const std::optional<host::TrashInfo> info = trash.trashInfo(outcome.location);
    if (!info)
        qFatal("no trash info for %s", outcome.location.constData());
    Entry e;
    e.path = path;
    e.kind = Entry::Kind::moved;
    e.bytes = bytes;
    e.trashLocation = outcome.location;
    e.can = trash.homeCan();
    e.infoPath = info->originalPath;
    // Whole seconds without a time zone, the form in which trash info files hold the date.
    e.deletionDate = info->deletionDate.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // Taken at the new place after the move, because this is the item that emptying must recognise
    // later.
    const host::FileId id = idOf(outcome.location);
    e.device = id.device;
    e.inode = id.inode;
    return e;
}

// Puts a different file under an existing name. The new file is written beside the old one and
// renamed over it, so both exist for a moment and cannot share an inode number. Deleting first
// could let the file system hand out the same number again, and the replacement would look like
// the original.
void replaceWith(const QByteArray& path, const QByteArray& bytes)
{
    QFile file(QFile::decodeName(path + ".new"));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", path.constData());
    file.close();
    if (::rename((path + ".new").constData(), path.constData()) != 0)
        qFatal("cannot replace %s", path.constData());
}

} // namespace

// Emptying one cleanup's items from the Trash: only the entries it moved, as recorded.
class TestTrashEmptying : public QObject {
    Q_OBJECT

private slots:
    void deletesOnlyWhatTheCleanupMoved()
    {
        TempHome home;
        ProbeFileSystem files;
        host::LinuxTrash trash;
        const HostAccess access{files, trash};

        CleanupJournal journal;
        journal.id = CleanupJournal::newId(QDateTime::currentDateTime());
        journal.state = CleanupJournal::State::finished;
        // Made separately because the folder "c/tree" is moved as one item, and the file inside
        // goes with it.
        home.file("c/tree/a.bin", 50);
        journal.entries = {
            moved(trash, home.file("c/big.bin", 3000), 3000),
            moved(trash, home.path("c/tree"), 50),
            moved(trash, home.file("c/reused", 10), 10),
            moved(trash, home.file("c/emptied", 20), 20),
            moved(trash, home.file("c/back", 30), 30),
        };
        // Already deleted for good by the cleanup, so it has no place in the Trash. Its 70 bytes
        // must not appear in any of the totals below.
        Entry erased;
        erased.path = home.path("Trash-item");
        erased.kind = Entry::Kind::erased;
        erased.bytes = 70;
        journal.entries.append(erased);
        // These references are taken after the append, which may move the list's contents. The
        // list must not grow or shrink while they are in use.
        Entry& reused = journal.entries[2];
        Entry& emptied = journal.entries[3];
        Entry& back = journal.entries[4];

        // Another entry now holds the name of one; one was emptied; one was put back, and a
        // later item took its name in the Trash.
        replaceWith(reused.trashLocation, "someone else's");
        const host::FileId reusedNow = idOf(reused.trashLocation);
        QVERIFY(trash.erase(emptied.trashLocation).ok);
        // A plain rename puts the file back but leaves its trash info behind, so the name in the
        // Trash still has a matching record when the newcomer takes it.
        QCOMPARE(::rename(back.trashLocation.constData(), back.path.constData()), 0);
        back.returned = Entry::Return::back;
        replaceWith(back.trashLocation, "a newcomer");
        const host::FileId newcomer = idOf(back.trashLocation);

        TrashEmptying::Result result = TrashEmptying::run(access, journal);
        // big.bin and the tree are deleted, 3000 + 50 bytes. With one left, one gone and one put
        // back, that accounts for the five moved entries.
        QCOMPARE(result.erasedCount, 2);
        QCOMPARE(result.erasedBytes, 3050);
        QCOMPARE(result.leftCount, 1);
        QCOMPARE(result.leftBytes, 10);
        QCOMPARE(result.goneCount, 1);
        QCOMPARE(result.backCount, 1);
        QCOMPARE(result.lines,
                 QStringList{QStringLiteral("~/c/reused: its name now belongs to another item")});
        QCOMPARE(TrashEmptying::summary(result),
                 QStringLiteral("Deleted 2 items (%1) for good • 1 left in the Trash: its name "
                                "now belongs to another item • 1 no longer in the Trash • 1 put "
                                "back, not touched")
                     .arg(formatting::byteCount(3050)));
        // The first two entries are the deleted ones. Their info files must go too: an item named
        // big.bin in the Trash has its record in info/big.bin.trashinfo.
        for (const Entry& e : journal.entries.mid(0, 2)) {
            QVERIFY(!exists(e.trashLocation));
            QVERIFY(!exists(trash.homeCan() + "/info/" +
                            e.trashLocation.mid(e.trashLocation.lastIndexOf('/') + 1) +
                            ".trashinfo"));
        }
        // Unchanged ids show that these are still the very same files, not merely that something
        // exists under the names.
        QCOMPARE(idOf(reused.trashLocation), reusedNow);
        QCOMPARE(idOf(back.trashLocation), newcomer);
        QVERIFY(exists(back.path));
        // Just the reused entry still counts as being in the Trash; the others are gone, back or
        // erased.
        QCOMPARE(journal.totals().inTrashCount, 1);
        QCOMPARE(journal.entries[0].returned, Entry::Return::gone);
        QCOMPARE(emptied.returned, Entry::Return::gone);
        QCOMPARE(reused.returned, Entry::Return::none);

        // Again: what went is known gone; the reused name is still left alone.
        result = TrashEmptying::run(access, journal);
        // The two items deleted by the first run now count as gone together with the emptied one,
        // which makes 3.
        QCOMPARE(result.erasedCount, 0);
        QCOMPARE(result.goneCount, 3);
        QCOMPARE(result.leftCount, 1);
        QCOMPARE(idOf(reused.trashLocation), reusedNow);
        QVERIFY2(TrashEmptying::summary(result).startsWith(QStringLiteral("Nothing deleted • ")),
                 qPrintable(TrashEmptying::summary(result)));
    }

    // A record without its place in the Trash (from a damaged or hand-made journal) never
    // reaches the Trash.
    void incompleteRecordIsLeftAlone()
    {
        TempHome home;
        ProbeFileSystem files;
        host::LinuxTrash trash;
        CleanupJournal journal;
        journal.entries = {moved(trash, home.file("x", 10), 10)};
        const QByteArray location = journal.entries[0].trashLocation;
        // Everything else in the record still fits the item, including its location and inode. One
        // missing field is therefore enough for it to be left.
        journal.entries[0].deletionDate.clear();

        const TrashEmptying::Result result = TrashEmptying::run(HostAccess{files, trash}, journal);
        QCOMPARE(result.erasedCount, 0);
        QCOMPARE(result.leftCount, 1);
        QVERIFY(exists(location));
    }
};

DUSTORIA_GUILESS_TEST(TestTrashEmptying)
#include "tst_trashemptying.moc"
