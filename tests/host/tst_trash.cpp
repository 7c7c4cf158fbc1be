/*
 * Tests moving to the Trash, reading back what was recorded, recognising trashed items and erasing
 * them for good, against real files, links and mounts. A test builds a scratch home directory,
 * puts an item in it, calls LinuxTrash, and then looks at the disk itself as well as at the
 * returned outcome. Small helpers re-read the .trashinfo files byte by byte, so that the
 * expectations do not rest only on the code under test. Cases that need another user, a private
 * mount or a low descriptor limit run in a forked child, which sends back one line of text that
 * the parent turns into a pass, a skip or a failure. The last step of such a test is to judge that
 * line, since judging it does not stop the calling test.
 */
#include "LinuxTrash.h"
#include "PathExists.h"
#include "TempHome.h"
#include "TestSuite.h"
#include "TrashInfo.h"

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using host::LinuxTrash;

namespace {

// POSIX on purpose: QFile cannot open a name that is not valid UTF-8.
QByteArray readAll(const QByteArray& path)
{
    QByteArray data;
    // A file that cannot be opened gives the same empty array as an empty file, so callers compare
    // sizes or contents rather than ask whether the read worked.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return data;
    char buffer[4096];
    // Ends at end of file, where read gives 0, and also on an error, where it gives -1; what was
    // read up to then is kept.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        data.append(buffer, n);
    ::close(fd);
    return data;
}

// The value of one key of a .trashinfo file, as stored (still percent-encoded).
QByteArray infoValue(const QByteArray& info, const QByteArray& key)
{
    // The '=' is part of the match, so asking for "Path" does not pick up a longer key that merely
    // starts with it. The first matching line wins, and a missing key looks the same as an empty
    // value.
    for (const QByteArray& line : info.split('\n')) {
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    }
    return {};
}

// Finds the info file from the trashed item's path alone, by going up two levels:
// /h/Trash/files/x.txt gives files = /h/Trash/files, can = /h/Trash and name = x.txt, and so reads
// /h/Trash/info/x.txt.trashinfo. A missing info file comes back as empty bytes.
QByteArray infoFor(const QByteArray& trashedLocation)
{
    const QByteArray files = trashedLocation.left(trashedLocation.lastIndexOf('/'));
    const QByteArray can = files.left(files.lastIndexOf('/'));
    const QByteArray name = trashedLocation.mid(trashedLocation.lastIndexOf('/') + 1);
    return readAll(can + "/info/" + name + ".trashinfo");
}

// Runs `body` in a forked child and returns what it reports: empty when it passed, "SKIP: ..."
// when the child could not set itself up, otherwise what went wrong. Lets a test change its
// user or its mount namespace without touching the test process.
QString inChild(const std::function<QString()>& body)
{
    // The pipe carries the report, because the child has only a copy of the parent's memory and
    // nothing it sets there reaches the parent.
    int fds[2];
    if (::pipe(fds) != 0)
        return QStringLiteral("pipe failed");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // The body's return value is the whole report. A QVERIFY inside it would record its
        // failure only in the child's copy of the test state, which is why bodies use CHILD_CHECK
        // instead.
        const QByteArray report = body().toUtf8();
        // The child leaves through _exit right after this write, so no destructor in the caller's
        // frames and no exit handler runs a second time; the temporary home still belongs to the
        // parent.
        [[maybe_unused]] const ssize_t n = ::write(fds[1], report.constData(), report.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent's copy of the write end has to be closed before reading starts. While it is open
    // the pipe has a writer, and the loop below would wait for ever for the end of the data.
    QByteArray report;
    char buffer[512];
    // Reading up to the end comes before waitpid: a child with a report larger than the pipe holds
    // would block in write while the parent waited for it to exit.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A normal run exits with 0 whatever the report says, so another status or a signal means that
    // the body crashed or ended early. That overrides the text received, which could be empty and
    // pass for success.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("child died");
    return QString::fromUtf8(report);
}

// In a child: become an ordinary user (when root) so that permission bits apply.
QString dropPrivileges(const QByteArray& tree)
{
    // An ordinary user is already bound by permission bits, so there is nothing to change and the
    // empty string means "carry on".
    if (::geteuid() != 0)
        return {};
    const uid_t nobody = 65534;
    // The tree is handed over while the process is still root. Afterwards the new user could not
    // take ownership, and would be refused in its own scratch home for the wrong reason.
    if (std::system(("chown -R 65534:65534 '" + tree + "'").constData()) != 0)
        return QStringLiteral("SKIP: chown failed");
    // The group goes first: once setuid has given up root, the process may no longer change its
    // group.
    if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
        return QStringLiteral("SKIP: cannot change user");
    return {};
}

// In a child: a private mount namespace with a fresh tmpfs at `where`.
QString mountTmpfs(const QByteArray& where, const char* options = "size=8m,mode=0777")
{
    // The new namespace belongs to the child alone, so mounts made in it go away when the child
    // exits and need no unmounting.
    if (::unshare(CLONE_NEWNS) != 0)
        return QStringLiteral("SKIP: no private mount namespace (needs CAP_SYS_ADMIN)");
    // A new namespace starts with the propagation settings of the old one. Where "/" is shared, a
    // mount made here would also appear outside, so the whole tree is made private before anything
    // is mounted.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("SKIP: cannot make mounts private");
    TempHome::mkdirs(where);
    // The default mode of 0777 makes the top of the new file system writable for whoever runs the
    // test, and the size keeps it to 8 MB of memory.
    if (::mount("tmpfs", where.constData(), "tmpfs", 0, options) != 0)
        return QStringLiteral("SKIP: cannot mount tmpfs");
    return {};
}

// Returns from the enclosing function, so it works only in one that returns QString, such as the
// bodies given to inChild. The text in `what` is evaluated only when the check fails, and the
// do/while lets the macro stand as one statement, also after an unbraced if.
#define CHILD_CHECK(cond, what)                                                                    \
    do {                                                                                           \
        if (!(cond))                                                                               \
            return QStringLiteral("%1 (line %2)").arg(what).arg(__LINE__);                         \
    } while (0)

// Turns a child's report into a QtTest result in the parent. QSKIP and QVERIFY2 return from this
// function only, not from the test that called it, so the tests here call it as their last
// statement.
void verifyChild(const QString& report)
{
    // "SKIP: " is six characters long, so mid(6) leaves just the reason.
    if (report.startsWith(QLatin1String("SKIP: ")))
        QSKIP(qPrintable(report.mid(6)));
    QVERIFY2(report.isEmpty(), qPrintable(report));
}

} // namespace

// Qt Test runs the private slots one after another, and a slot ending in _data supplies the rows
// for the slot of the same name. Each test makes its own TempHome and LinuxTrash objects, so no
// test depends on what an earlier one left in a trash.
class TestTrash : public QObject {
    Q_OBJECT

private slots:
    // The item lands in files/, and its info file names where it came from in a form every
    // trash tool reads back exactly, whatever bytes the name holds.
    void movesIntoHomeTrashWithInfo_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("customDataHome");
        QTest::newRow("plain file") << QByteArray("report.log") << false << false;
        QTest::newRow("folder tree") << QByteArray("cache-dir") << true << false;
        // A raw percent sign has to be escaped itself, or a reader would take it for the start of
        // an escape. The two spaces in a row show that runs of blanks are kept.
        QTest::newRow("spaces and percent") << QByteArray("50% off  x.txt") << false << false;
        // The info file is read line by line, so an unescaped newline would cut the path in two.
        QTest::newRow("newline") << QByteArray("two\nlines") << false << false;
        // These bytes cannot make the trip through a QString, so the name has to stay a QByteArray
        // all the way. The row uses a folder, which tests the nested file under such a name too.
        QTest::newRow("invalid UTF-8") << QByteArray("bad\xff\xfe name") << true << false;
        // Two-byte UTF-8 together with characters that have a meaning of their own in URIs.
        QTest::newRow("non-ASCII") << QByteArray("caf\xc3\xa9 #1?&=") << false << false;
        QTest::newRow("XDG_DATA_HOME set") << QByteArray("elsewhere.bin") << false << true;
    }
    void movesIntoHomeTrashWithInfo()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, folder);
        QFETCH(bool, customDataHome);
        TempHome home;
        // The variable is set before homeTrashPath is asked and before LinuxTrash is created, so
        // both see the same environment.
        if (customDataHome)
            qputenv("XDG_DATA_HOME", home.path("data"));
        const QByteArray trashDir =
            customDataHome ? home.path("data/Trash") : home.path(".local/share/Trash");
        QCOMPARE(LinuxTrash::homeTrashPath(), trashDir);

        const QByteArray item =
            folder ? home.folder("Caches/" + name) : home.file("Caches/" + name, 10);
        if (folder)
            home.file("Caches/" + name + "/deep/inner.bin", 300);
        // The stored date has whole seconds only. An item trashed at 12:00:05.7 is recorded as
        // 12:00:05, which would lie before a start time of 12:00:05.6; taking a second off keeps
        // the comparison below true.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

        LinuxTrash trash;
        const host::TrashOutcome outcome = trash.moveToTrash(item);
        QVERIFY2(outcome.ok, qPrintable(outcome.reason));
        QVERIFY(outcome.reason.isEmpty());
        QVERIFY(!exists(item));
        // The trash is new, so the name is free and has to be used unchanged.
        QCOMPARE(outcome.location, trashDir + "/files/" + name);
        if (folder)
            QCOMPARE(readAll(outcome.location + "/deep/inner.bin").size(), 300);
        else
            QCOMPARE(readAll(outcome.location).size(), 10);

        // A missing trash is made private to the user.
        struct stat st;
        // The mask 07777 takes in the setuid, setgid and sticky bits as well, so the mode must be
        // exactly 0700 with nothing added.
        QCOMPARE(::stat(trashDir.constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0700));

        const QByteArray info = infoFor(outcome.location);
        QVERIFY(info.startsWith("[Trash Info]\n"));
        const QByteArray encoded = infoValue(info, "Path");
        // Decoding must give the full absolute path back byte for byte; in the home trash the path
        // is not shortened to a relative one.
        QCOMPARE(QByteArray::fromPercentEncoding(encoded), item);
        // Nothing that could break a line or be mistaken for an escape stays raw.
        QVERIFY(!encoded.contains(' ') && !encoded.contains('\n') && !encoded.contains("\xff"));
        // Counting the percent signs compares how much was escaped with Qt's own encoding, in
        // which only '/' is exempted. The name "50% off  x.txt" adds four: one for the percent
        // sign and three for the spaces.
        QCOMPARE(encoded.count('%'), qsizetype(QByteArray(item).toPercentEncoding("/").count('%')));
        const QByteArray date = infoValue(info, "DeletionDate");
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$"))
                     .match(QString::fromLatin1(date))
                     .hasMatch(),
                 date.constData());
        // The text has no zone, so Qt reads it as local time, which is also what currentDateTime
        // gives for the two limits.
        const QDateTime when = QDateTime::fromString(QString::fromLatin1(date), Qt::ISODate);
        QVERIFY2(when >= before && when <= QDateTime::currentDateTime().addSecs(1),
                 qPrintable(when.toString(Qt::ISODateWithMs) + QLatin1String(" not after ") +
                            before.toString(Qt::ISODateWithMs)));
        // The one reader gets back exactly what was written.
        const std::optional<host::TrashInfo> read = host::parseTrashInfo(info);
        QVERIFY(read);
        QCOMPARE(read->originalPath, item);
        QCOMPARE(read->deletionDate, when);
        // Looks the info up from the item's location instead of from given text, and must come to
        // the same path and date.
        QCOMPARE(trash.trashInfo(outcome.location), read);
        // Undecodable names are beyond QTemporaryDir's clean-up.
        QVERIFY(LinuxTrash().erase(outcome.location).ok);
    }

    // What an entry's info file says is read only from the entry's own regular info file: not
    // through a link, not for what is not in a can, not from something too large to be one.
    void trashInfoIsReadFromTheEntrysOwnFile_data()
    {
        // `info` picks what is put in the info file's place, `inTrash` whether the folder around
        // it is a real can, and `read` whether a result is expected.
        QTest::addColumn<QByteArray>("info"); // "file", "missing", "link", "huge", "malformed"
        QTest::addColumn<bool>("inTrash");
        QTest::addColumn<bool>("read");
        QTest::newRow("its info file") << QByteArray("file") << true << true;
        QTest::newRow("no info file") << QByteArray("missing") << true << false;
        QTest::newRow("info file is a link") << QByteArray("link") << true << false;
        QTest::newRow("too large to be one") << QByteArray("huge") << true << false;
        QTest::newRow("malformed") << QByteArray("malformed") << true << false;
        // The info file is well formed here and lies in the right relative place; only the folder
        // around it is not a trash can.
        QTest::newRow("not in a can") << QByteArray("file") << false << false;
    }
    void trashInfoIsReadFromTheEntrysOwnFile()
    {
        QFETCH(QByteArray, info);
        QFETCH(bool, inTrash);
        QFETCH(bool, read);
        TempHome home;
        // Both choices get the same files/ and info/ layout, so the location is all that differs
        // between them.
        const QByteArray can = inTrash ? ".local/share/Trash" : "NotTrash";
        const QByteArray item = home.file(can + "/files/report.pdf", 10);
        const QByteArray text = "[Trash Info]\nPath=" + home.path("Documents/report.pdf") +
                                "\nDeletionDate=2026-12-03T15:00:00\n";
        const QByteArray infoPath = home.path(can + "/info/report.pdf.trashinfo");
        home.folder(can + "/info");
        if (info == "file" || info == "link" || info == "huge" || info == "malformed") {
            // For the link row the valid text goes to a file elsewhere, and the info path becomes
            // a link to it. The content would parse, so a refusal can only come from the link.
            QFile f(
                QFile::decodeName(info == "link" ? home.path("elsewhere.trashinfo") : infoPath));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The malformed text has the right header but an empty path and no date.
            f.write(info == "malformed" ? QByteArray("[Trash Info]\nPath=\n") : text);
            // The valid text stays at the front and 70 * 1024 = 71680 bytes of padding follow, so
            // a reader that took only the beginning would find a usable path and date.
            if (info == "huge")
                f.write(QByteArray(70 * 1024, '#'));
        }
        if (info == "link")
            QCOMPARE(::symlink(home.path("elsewhere.trashinfo").constData(), infoPath.constData()),
                     0);
        const std::optional<host::TrashInfo> got = LinuxTrash().trashInfo(item);
        // A refusal shows as an empty optional, without any reason given.
        QCOMPARE(got.has_value(), read);
        if (read) {
            QCOMPARE(got->originalPath, home.path("Documents/report.pdf"));
            QCOMPARE(got->deletionDate, QDateTime(QDate(2026, 12, 3), QTime(15, 0)));
        }
    }

    // Equal names from different folders must not overwrite each other, nor anything left in
    // files/ without an info file; every info file keeps pointing at its own original.
    void equalNamesGetTheirOwnSlots()
    {
        TempHome home;
        LinuxTrash trash;
        const QByteArray trashDir = LinuxTrash::homeTrashPath();
        // No info file claims this name, so checking info/ alone would call the name free and the
        // move would replace this file.
        home.file(".local/share/Trash/files/data.tar.gz", 7); // leftover without info
        QList<QByteArray> originals;
        // Twelve items share one name but have sizes from 100 to 111 bytes, so the size tells
        // later which original ended up in which slot.
        for (int i = 0; i < 12; ++i)
            originals << home.file("dir" + QByteArray::number(i) + "/data.tar.gz", 100 + i);

        QSet<QByteArray> locations;
        for (const QByteArray& item : originals) {
            const host::TrashOutcome outcome = trash.moveToTrash(item);
            QVERIFY2(outcome.ok, qPrintable(outcome.reason));
            // Whatever is added to keep the names apart has to go before the last extension.
            QVERIFY(outcome.location.endsWith(".gz"));
            QVERIFY(!locations.contains(outcome.location));
            locations.insert(outcome.location);
            QCOMPARE(QByteArray::fromPercentEncoding(infoValue(infoFor(outcome.location), "Path")),
                     item);
            // Ties the content to the info file: the third original, for instance, has index 2 and
            // must be 102 bytes long at the location reported for it.
            QCOMPARE(readAll(outcome.location).size(), 100 + originals.indexOf(item));
        }
        QCOMPARE(readAll(trashDir + "/files/data.tar.gz").size(), 7);
        // The leftover keeps its place without being given an info file, so it is not passed off
        // as one of the trashed items.
        QVERIFY(!exists(trashDir + "/info/data.tar.gz.trashinfo"));
    }

    // A name at the length limit still gets an info file: the name in the trash is shortened,
    // the original path is kept whole.
    void longNameIsShortenedInTheTrashOnly()
    {
        TempHome home;
        // The name has 120 + 64 * 2 + 4 = 252 bytes. That is a legal file name, but with the 10
        // bytes of ".trashinfo" it would come to 262, over the limit of 255.
        const QByteArray longer =
            QByteArray(120, 'a') + QByteArray("\xc3\xa9").repeated(64) + ".txt";
        // Guards the test itself: at 245 bytes or fewer nothing would need shortening, and above
        // 255 the file could not be created.
        QVERIFY(longer.size() > 245 && longer.size() <= 255);
        const QByteArray item = home.file(longer, 3);
        const host::TrashOutcome outcome = LinuxTrash().moveToTrash(item);
        QVERIFY2(outcome.ok, qPrintable(outcome.reason));
        const QByteArray trashedName = outcome.location.mid(outcome.location.lastIndexOf('/') + 1);
        // The same shortened name serves in files/ and in info/, so it has to leave room for the
        // 10-byte suffix: 245 bytes at most.
        QVERIFY(trashedName.size() + 10 <= 255);
        QVERIFY(trashedName.endsWith(".txt"));
        // Half a character would decode to a replacement character and come back as other bytes. A
        // plain cut to 245 bytes with ".txt" kept would leave 241 for the rest, which is 121 bytes
        // into the run of two-byte characters and so in the middle of one.
        QVERIFY(QString::fromUtf8(trashedName).toUtf8() == trashedName); // no split character
        QCOMPARE(QByteArray::fromPercentEncoding(infoValue(infoFor(outcome.location), "Path")),
                 item);
    }

    // A link goes to the Trash as the link; what it points to is untouched.
    void linkIsMovedAsTheLink_data()
    {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("to a folder") << false;
        QTest::newRow("dangling") << true;
    }
    void linkIsMovedAsTheLink()
    {
        QFETCH(bool, dangling);
        TempHome home;
        const QByteArray target = home.file("precious/keep.txt", 50);
        const QByteArray link = home.path("Caches/link");
        home.folder("Caches");
        // The dangling row points to a path that does not exist, so a move that resolved the link
        // first would have nothing to move.
        QCOMPARE(::symlink(dangling ? "/nonexistent/x" : home.path("precious").constData(),
                           link.constData()),
                 0);
        const host::TrashOutcome outcome = LinuxTrash().moveToTrash(link);
        QVERIFY2(outcome.ok, qPrintable(outcome.reason));
        QVERIFY(!exists(link));
        struct stat st;
        // lstat looks at the link itself; stat would follow it, and would fail on the dangling
        // row.
        QCOMPARE(::lstat(outcome.location.constData(), &st), 0);
        QVERIFY(S_ISLNK(st.st_mode));
        QCOMPARE(readAll(target).size(), 50);

        // Erasing it for good removes the link, never what it points to.
        LinuxTrash trash;
        // A trashed link counts as an entry of the can by where it lies, whatever it points to.
        QVERIFY(trash.isInTrash(outcome.location));
        QVERIFY(trash.erase(outcome.location).ok);
        QVERIFY(!exists(outcome.location));
        QCOMPARE(readAll(target).size(), 50);
    }

    // Whatever goes wrong, the item stays where it was, nothing half-made stays in the trash,
    // and the reason is readable.
    void failuresLeaveEverythingInPlace_data()
    {
        // `setup` names the obstacle that the test builds, and `reason` is a part of the message
        // that the user must get to see.
        QTest::addColumn<QByteArray>("setup");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing item") << QByteArray("missing") << "No such file or directory";
        QTest::newRow("trash is a file") << QByteArray("trash-file") << "is not a folder";
        QTest::newRow("trash is a link") << QByteArray("trash-link") << "is a symbolic link";
        QTest::newRow("files/ is a file") << QByteArray("files-file") << "is not a folder";
        QTest::newRow("info/ is a link") << QByteArray("info-link") << "is a symbolic link";
        // The can and the folders above it are refused as holding the Trash, while what lies
        // inside the can, its files folder included, counts as already trashed.
        QTest::newRow("the trash itself") << QByteArray("trash-itself") << "holds the Trash";
        QTest::newRow("its files folder") << QByteArray("files-folder") << "already in the Trash";
        QTest::newRow("holds the trash") << QByteArray("data-home") << "holds the Trash";
        QTest::newRow("already trashed") << QByteArray("in-trash") << "already in the Trash";
        QTest::newRow("in trash info") << QByteArray("in-info") << "already in the Trash";
    }
    void failuresLeaveEverythingInPlace()
    {
        QFETCH(QByteArray, setup);
        QFETCH(QString, reason);
        TempHome home;
        const QByteArray trashDir = home.path(".local/share/Trash");
        // An ordinary item that could be moved, so in the rows that only spoil the trash nothing
        // but the trash can be to blame. The other rows put a different item in its place.
        QByteArray item = home.file("Caches/item.bin", 5);
        // The target for the linked rows. It starts out empty, so anything found in it later was
        // written through a link.
        const QByteArray elsewhere = home.folder("elsewhere");
        if (setup == "missing") {
            item = home.path("Caches/gone");
        } else if (setup == "trash-file") {
            home.file(".local/share/Trash", 1);
        } else if (setup == "trash-link") {
            home.folder(".local/share");
            QCOMPARE(::symlink(elsewhere.constData(), trashDir.constData()), 0);
        } else if (setup == "files-file") {
            home.file(".local/share/Trash/files", 1);
        } else if (setup == "info-link") {
            // files/ is a real folder here, which leaves info/ as the only thing wrong.
            home.folder(".local/share/Trash/files");
            QCOMPARE(::symlink(elsewhere.constData(), (trashDir + "/info").constData()), 0);
        } else if (setup == "trash-itself") {
            item = home.folder(".local/share/Trash");
        } else if (setup == "files-folder") {
            item = home.folder(".local/share/Trash/files");
        } else if (setup == "data-home") {
            home.folder(".local/share/Trash/files");
            // This folder contains the Trash two levels down, so the move would put a folder
            // inside itself.
            item = home.path(".local");
        } else if (setup == "in-trash") {
            item = home.file(".local/share/Trash/files/old.bin", 3);
        } else if (setup == "in-info") {
            item = home.file(".local/share/Trash/info/old.bin.trashinfo", 3);
        }
        // False only for the missing item. Comparing before and after lets one check cover both
        // "still there" and "still not there".
        const bool existed = exists(item);

        const host::TrashOutcome outcome = LinuxTrash().moveToTrash(item);
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.reason.contains(reason), qPrintable(outcome.reason));
        QVERIFY(outcome.location.isEmpty());
        QCOMPARE(exists(item), existed);
        // No stray info file anywhere and nothing moved into the link's target.
        QVERIFY(QDir(QFile::decodeName(elsewhere)).isEmpty());
        // Asking for hidden and system entries as well makes files with a leading dot and broken
        // links count, so a half-made info file under such a name would be noticed.
        QDir info(QFile::decodeName(trashDir + "/info"));
        // The in-info row puts a file there itself, so its info/ folder is rightly not empty.
        if (setup != "in-info")
            QVERIFY(!info.exists() || info.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                   QDir::Hidden | QDir::System));
    }

    // Without write access (an ordinary user, so permission bits apply even when the suite
    // runs as root) every item gets a clear line and stays put; a failed rename takes its info
    // file back out.
    void permissionProblems()
    {
        TempHome home;
        const QByteArray item = home.file("Caches/item.bin", 5);
        const QByteArray locked = home.file("locked/inner.bin", 5);
        // The can is made beforehand, so that the change of owner takes it in and a refusal does
        // not come from failing to create it.
        home.folder(".local/share/Trash/files");
        home.folder(".local/share/Trash/info");
        verifyChild(inChild([&]() -> QString {
            // The scratch home changes owner too, so the child owns the folders and can still
            // change their modes below.
            if (QString skip = dropPrivileges(home.root); !skip.isEmpty())
                return skip;
            LinuxTrash trash;
            // An item in a folder we may not write: the rename fails after the info was made.
            CHILD_CHECK(::chmod(home.path("locked").constData(), 0555) == 0, "chmod");
            // Taking an entry out of a folder needs write access to that folder, not to the file.
            // The trash itself is fine here, so the info file is already made when the rename
            // fails, and it must be gone again afterwards.
            host::TrashOutcome outcome = trash.moveToTrash(locked);
            CHILD_CHECK(!outcome.ok, "moved out of a read-only folder");
            // The plain system text is expected, with nothing added to it.
            CHILD_CHECK(outcome.reason == QLatin1String("Permission denied"), outcome.reason);
            CHILD_CHECK(exists(locked), "item lost");
            CHILD_CHECK(QDir(QFile::decodeName(home.path(".local/share/Trash/info"))).isEmpty(),
                        "info file left behind");

            // A trash whose info/ we may not write: nothing moves.
            CHILD_CHECK(::chmod(home.path(".local/share/Trash/info").constData(), 0500) == 0,
                        "chmod");
            outcome = trash.moveToTrash(item);
            CHILD_CHECK(!outcome.ok, "moved into an unwritable trash");
            CHILD_CHECK(outcome.reason.contains(QLatin1String("is not writable")), outcome.reason);
            CHILD_CHECK(exists(item), "item lost");
            return {};
        }));
    }

    void isInTrashOnlyForDirectChildrenOfACanFilesFolder_data()
    {
        QTest::addColumn<QByteArray>("relative");
        QTest::addColumn<bool>("expected");
        QTest::newRow("home trash item") << QByteArray(".local/share/Trash/files/x") << true;
        // The extra dot, the doubled slash and the trailing slash have to be cleaned away before
        // the parent folders are compared.
        QTest::newRow("unclean path") << QByteArray(".local/share/./Trash//files/x/") << true;
        // Only the top of a trashed tree has an info file of its own; what lies deeper is part of
        // that entry.
        QTest::newRow("inside a trashed folder")
            << QByteArray(".local/share/Trash/files/x/y") << false;
        QTest::newRow("files folder itself") << QByteArray(".local/share/Trash/files") << false;
        QTest::newRow("info file") << QByteArray(".local/share/Trash/info/x.trashinfo") << false;
        // The name carries the right user number, but such a folder counts as a can only at the
        // top of a mounted file system, and "stick" is an ordinary folder.
        QTest::newRow("look-alike, not a mount root")
            << QByteArray("stick/.Trash-" + QByteArray::number(::getuid()) + "/files/x") << false;
        QTest::newRow("ordinary folder named files") << QByteArray("files/x") << false;
    }
    void isInTrashOnlyForDirectChildrenOfACanFilesFolder()
    {
        QFETCH(QByteArray, relative);
        QFETCH(bool, expected);
        TempHome home;
        // Gives the look-alike an info/ folder too, so that it is not turned down merely for
        // lacking one.
        home.folder("stick/.Trash-" + QByteArray::number(::getuid()) + "/info");
        // Nothing is created at the paths of the table, yet the first two must be accepted: the
        // answer depends on the location and not on whether the item exists.
        QCOMPARE(LinuxTrash().isInTrash(home.path(relative)), expected);
    }

    // Items already in the Trash are removed for good together with their info file, even
    // folders we made read-only; nothing outside a trash can is ever erased.
    void eraseRemovesItemAndInfo()
    {
        TempHome home;
        LinuxTrash trash;
        const QByteArray tree = home.folder("Caches/mod");
        home.file("Caches/mod/a/b/c.txt", 10);
        home.file("Caches/mod/a/d.txt", 10);
        // The move happens in the parent and the erasing in the child, which then works on a tree
        // that has been handed over to an ordinary user.
        const host::TrashOutcome moved = trash.moveToTrash(tree);
        QVERIFY(moved.ok);
        const QByteArray infoPath = LinuxTrash::homeTrashPath() + "/info/mod.trashinfo";
        QVERIFY(exists(infoPath));
        const QByteArray outside = home.file("Caches/keep.txt", 4);

        verifyChild(inChild([&]() -> QString {
            if (QString skip = dropPrivileges(home.root); !skip.isEmpty())
                return skip;
            // Deleting an entry needs write access to the folder around it. With b at 0555 and a
            // at 0500, neither c.txt nor b nor d.txt can be removed until erase has given the
            // owner write access again.
            CHILD_CHECK(::chmod((moved.location + "/a/b").constData(), 0555) == 0, "chmod");
            CHILD_CHECK(::chmod((moved.location + "/a").constData(), 0500) == 0, "chmod");
            host::TrashOutcome erased = trash.erase(moved.location);
            CHILD_CHECK(erased.ok, erased.reason);
            CHILD_CHECK(!exists(moved.location), "item still there");
            CHILD_CHECK(!exists(infoPath), "info still there");

            // The same object that has just erased a trashed item must refuse one outside a can,
            // and say why.
            erased = trash.erase(outside);
            CHILD_CHECK(!erased.ok && erased.reason.contains(QLatin1String("not in the Trash")),
                        erased.reason);
            CHILD_CHECK(exists(outside), "erased outside the Trash");
            // The place is right but nothing is there, so the system's own reason is expected and
            // not the one about being outside the Trash.
            erased = trash.erase(LinuxTrash::homeTrashPath() + "/files/gone");
            CHILD_CHECK(!erased.ok, "erased a missing item");
            CHILD_CHECK(erased.reason == QLatin1String("No such file or directory"), erased.reason);
            return {};
        }));
    }

    // Items on another file system go to that file system's own trash can, with Path= relative
    // to its top; they are never copied to the home trash.
    void otherFileSystemUsesItsTopDirectoryTrash_data()
    {
        QTest::addColumn<QByteArray>("sharedTrash"); // "", "sticky", "plain", "link"
        QTest::addColumn<QByteArray>("expectedCan");
        const QByteArray uid = QByteArray::number(::getuid());
        QTest::newRow("no .Trash") << QByteArray() << QByteArray(".Trash-" + uid);
        // A shared .Trash is used only when it is a real folder with the sticky bit, which stops
        // users from removing each other's entries; the user's part is a subfolder named by
        // number. The other rows fall back to a can of the user's own at the top of the file
        // system.
        QTest::newRow("admin .Trash, sticky")
            << QByteArray("sticky") << QByteArray(".Trash/" + uid);
        QTest::newRow(".Trash without sticky bit")
            << QByteArray("plain") << QByteArray(".Trash-" + uid);
        QTest::newRow(".Trash is a link") << QByteArray("link") << QByteArray(".Trash-" + uid);
    }
    void otherFileSystemUsesItsTopDirectoryTrash()
    {
        QFETCH(QByteArray, sharedTrash);
        QFETCH(QByteArray, expectedCan);
        TempHome home;
        const QByteArray mnt = home.path("mnt");
        verifyChild(inChild([&]() -> QString {
            if (QString skip = mountTmpfs(mnt); !skip.isEmpty())
                return skip;
            const QByteArray shared = mnt + "/.Trash";
            if (sharedTrash == "sticky" || sharedTrash == "plain") {
                CHILD_CHECK(::mkdir(shared.constData(), 0777) == 0, "mkdir");
                // A separate chmod is needed because the mode given to mkdir is cut down by the
                // umask. The two rows then differ in the sticky bit alone.
                CHILD_CHECK(::chmod(shared.constData(), sharedTrash == "sticky" ? 01777 : 0777) ==
                                0,
                            "chmod");
            } else if (sharedTrash == "link") {
                // The link's target has the sticky bit as well, so a check that followed the link
                // would accept it. Only noticing the link leads to the expected fallback.
                home.folder("decoy");
                CHILD_CHECK(::chmod(home.path("decoy").constData(), 01777) == 0, "chmod");
                CHILD_CHECK(::symlink(home.path("decoy").constData(), shared.constData()) == 0,
                            "symlink");
            }
            TempHome::mkdirs(mnt + "/sub dir");
            const QByteArray item = mnt + "/sub dir/big%file";
            // A failed open gives -1, and closing -1 fails too, so this one check covers both
            // calls.
            CHILD_CHECK(::close(::open(item.constData(), O_CREAT | O_WRONLY, 0644)) == 0, "create");

            LinuxTrash trash;
            const host::TrashOutcome outcome = trash.moveToTrash(item);
            CHILD_CHECK(outcome.ok, outcome.reason);
            CHILD_CHECK(outcome.location == mnt + '/' + expectedCan + "/files/big%file",
                        QString::fromUtf8(outcome.location));
            CHILD_CHECK(!exists(item), "item still in place");
            CHILD_CHECK(!exists(LinuxTrash::homeTrashPath() + "/files/big%file"),
                        "copied to the home trash");
            const QByteArray path = infoValue(infoFor(outcome.location), "Path");
            // The path is taken from the top of the mount, so "sub dir/big%file" is stored with
            // the space as %20, the percent sign as %25 and the slash left alone.
            CHILD_CHECK(path == "sub%20dir/big%25file", QString::fromUtf8(path));
            // The stored path is relative, so the parser needs the top folder to make it absolute
            // again. The trashInfo call that follows has to find that folder by itself.
            const std::optional<host::TrashInfo> read =
                host::parseTrashInfo(infoFor(outcome.location), mnt);
            CHILD_CHECK(read && read->originalPath == item, "info not read back");
            CHILD_CHECK(trash.trashInfo(outcome.location) == read, "relative path not resolved");
            CHILD_CHECK(QDir(QFile::decodeName(home.path("decoy"))).isEmpty(), "followed a link");
            struct stat st;
            // The can must be private even inside a shared .Trash that everyone may write to.
            CHILD_CHECK(::lstat((mnt + '/' + expectedCan).constData(), &st) == 0 &&
                            (st.st_mode & 07777) == 0700,
                        "can not private");

            // Recognising and erasing have to work for this kind of can as well, not only for the
            // one in the home directory.
            CHILD_CHECK(trash.isInTrash(outcome.location), "not recognised as trashed");
            const host::TrashOutcome erased = trash.erase(outcome.location);
            CHILD_CHECK(erased.ok, erased.reason);
            CHILD_CHECK(!exists(outcome.location), "not erased");
            return {};
        }));
    }

    // A read-only file system has no usable trash: clear reason, item untouched.
    void readOnlyFileSystemKeepsTheItem()
    {
        TempHome home;
        const QByteArray mnt = home.path("ro");
        verifyChild(inChild([&]() -> QString {
            if (QString skip = mountTmpfs(mnt); !skip.isEmpty())
                return skip;
            const QByteArray item = mnt + "/stuck.bin";
            // The file has to be created while the mount can still be written to; the remount that
            // follows makes it read-only.
            CHILD_CHECK(::close(::open(item.constData(), O_CREAT | O_WRONLY, 0644)) == 0, "create");
            CHILD_CHECK(
                ::mount(nullptr, mnt.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0,
                "remount");
            const host::TrashOutcome outcome = LinuxTrash().moveToTrash(item);
            CHILD_CHECK(!outcome.ok, "moved on a read-only file system");
            CHILD_CHECK(outcome.reason.contains(QLatin1String("Read-only file system")),
                        outcome.reason);
            CHILD_CHECK(exists(item), "item lost");
            return {};
        }));
    }

    // A Trash folder that is a link to another disk is named as the problem; the item is not
    // sent to some other file system's trash instead.
    void trashLinkedToAnotherDiskIsRefused()
    {
        TempHome home;
        // A file system of its own will be mounted here, so the linked Trash ends up on a
        // different device from the item.
        const QByteArray other = home.path("other");
        const QByteArray item = home.file(".cache/item.bin", 5);
        home.folder(".local/share");
        verifyChild(inChild([&]() -> QString {
            if (QString skip = mountTmpfs(other); !skip.isEmpty())
                return skip;
            // Linked after the mount, and into a target that is empty and writable, so following
            // the link would find a place that could be used.
            CHILD_CHECK(::symlink(other.constData(), home.path(".local/share/Trash").constData()) ==
                            0,
                        "symlink");
            const host::TrashOutcome outcome = LinuxTrash().moveToTrash(item);
            CHILD_CHECK(!outcome.ok, "moved through a linked Trash");
            CHILD_CHECK(outcome.reason.contains(QLatin1String("is a symbolic link")),
                        outcome.reason);
            CHILD_CHECK(exists(item), "item lost");
            CHILD_CHECK(QDir(QFile::decodeName(other)).isEmpty(), "wrote into the link's target");
            // A can at the top of the scratch home would mean that the refusal had been worked
            // around instead of reported.
            CHILD_CHECK(!exists(home.root + "/.Trash-" + QByteArray::number(::getuid())),
                        "used another trash can");
            return {};
        }));
    }

    // Same device, different mount (a bind mount): the rename cannot cross it. The item stays,
    // the info file is taken back, and the reason says why.
    void renameAcrossMountsFailsCleanly()
    {
        TempHome home;
        const QByteArray source = home.folder("source");
        const QByteArray bound = home.folder("bound");
        home.file("source/item.bin", 5);
        // Made in advance, so the check at the end looks at a folder that exists and is empty
        // because the info file was taken back.
        home.folder(".local/share/Trash/info");
        verifyChild(inChild([&]() -> QString {
            // Called for the private mount namespace it sets up; the tmpfs itself plays no part in
            // the test.
            if (QString skip = mountTmpfs(home.path("unused")); !skip.isEmpty())
                return skip;
            // Both paths now show the same files under the same device number, so comparing
            // devices finds no difference. Only the rename itself fails, which happens after the
            // info file has been made.
            CHILD_CHECK(::mount(source.constData(), bound.constData(), nullptr, MS_BIND, nullptr) ==
                            0,
                        "bind");
            const host::TrashOutcome outcome = LinuxTrash().moveToTrash(bound + "/item.bin");
            CHILD_CHECK(!outcome.ok, "moved across mounts");
            CHILD_CHECK(outcome.reason == QLatin1String("Trash is on another device"),
                        outcome.reason);
            CHILD_CHECK(exists(bound + "/item.bin"), "item lost");
            CHILD_CHECK(QDir(QFile::decodeName(home.path(".local/share/Trash/info"))).isEmpty(),
                        "info file left behind");
            return {};
        }));
    }

    // For the same item, our info file says exactly what the desktop's own tool writes, so
    // every trash tool finds the origin, odd bytes included.
    void infoMatchesWhatTheDesktopToolWrites()
    {
        const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
        if (gio.isEmpty())
            QSKIP("gio is not installed");
        TempHome home;
        // The names cover a newline, a byte that is not UTF-8, and punctuation that encoders treat
        // differently.
        const QList<QByteArray> names = {"plain.txt", "50% off", "two\nlines", "bad\xff name",
                                         "caf\xc3\xa9 [x]+(y)!*'~"};
        LinuxTrash trash;
        QMap<QByteArray, QByteArray> ours;
        for (const QByteArray& name : names) {
            const QByteArray item = home.file("Caches/" + name, 3);
            const host::TrashOutcome outcome = trash.moveToTrash(item);
            QVERIFY2(outcome.ok, qPrintable(outcome.reason));
            ours[name] = infoValue(infoFor(outcome.location), "Path");
            // Our info file is moved away and deleted, and then the trashed item too. This frees
            // the name, so that the desktop tool gets the same slot and its info file can be found
            // under the same name.
            QCOMPARE(
                ::rename((LinuxTrash::homeTrashPath() + "/info/" + name + ".trashinfo").constData(),
                         home.path("ours.trashinfo").constData()),
                0);
            QCOMPARE(::unlink(home.path("ours.trashinfo").constData()), 0);
            QCOMPARE(::unlink(outcome.location.constData()), 0);

            // Puts an item back at the same original path, so both tools record the same origin.
            home.file("Caches/" + name, 3);
            // The path goes through the shell as octal escapes: a QString argument cannot carry
            // bytes that are not UTF-8.
            QByteArray escaped;
            // printf's %b reads a backslash, a zero and up to three octal digits as one byte. A
            // space is 40 in octal, padded to 0040 and written as \0040; the byte 0xff becomes
            // \0377.
            for (char c : item)
                escaped += '\\' + QByteArray::number(uchar(c), 8).rightJustified(4, '0');
            QProcess p;
            // The path of gio is passed as $0, so it needs no quoting, and exec makes the exit
            // code that of gio itself. Command substitution drops newlines only at the end, so the
            // one inside a name survives.
            p.start(QStringLiteral("sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral("exec \"$0\" trash \"$(printf '%b' '%1')\"")
                         .arg(QString::fromLatin1(escaped)),
                     gio});
            QVERIFY(p.waitForFinished(30000));
            QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
            const QByteArray theirs = infoValue(
                readAll(LinuxTrash::homeTrashPath() + "/info/" + name + ".trashinfo"), "Path");
            if (theirs.isEmpty())
                QSKIP("gio could not trash this name by its argument");
            // Percent-encoding may differ in which harmless characters it escapes; the
            // decoded bytes must agree.
            QCOMPARE(QByteArray::fromPercentEncoding(ours[name]),
                     QByteArray::fromPercentEncoding(theirs));
            // Clears the entry that gio made, which also checks that erase accepts an item trashed
            // by another tool.
            QVERIFY(trash.erase(LinuxTrash::homeTrashPath() + "/files/" + name).ok);
        }
    }

    // What we trash, the desktop's trash tool lists and restores to where it came from, byte
    // for byte. (Only printable ASCII names here: gvfs restores any other byte under an escaped
    // name, whoever trashed the item; the test above covers such names through their info.)
    void desktopTrashToolRestoresWhatWeTrashed()
    {
        const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
        const QString session = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
        if (gio.isEmpty() || session.isEmpty())
            QSKIP("gio or dbus-run-session is not installed");
        TempHome home;
        // Both LinuxTrash and the tools started below inherit this setting, so they work on the
        // same can.
        qputenv("XDG_DATA_HOME", home.path("share"));
        const QList<QByteArray> names = {"plain.txt", "50% off", "[x]+(y)!*'~ #&=;", "folder"};
        LinuxTrash trash;
        for (const QByteArray& name : names) {
            // For "folder" the file created is Caches/folder/in, while the next call trashes
            // Caches/folder, so a tree is restored too. Sizes are 20 plus the length of the name:
            // 29 bytes for plain.txt, 26 for the file in the folder.
            const QByteArray item =
                home.file("Caches/" + name + (name == "folder" ? "/in" : ""), 20 + name.size());
            QVERIFY(trash.moveToTrash(home.path("Caches/" + name)).ok);
            QVERIFY(!exists(item));
        }
        // One session: list the trash, then restore every entry by its URI.
        const QString script = QStringLiteral(
            "gio list -u trash:/// > \"$HOME/uris\" || exit 3\n"
            "while IFS= read -r uri; do gio trash --restore \"$uri\" || exit 4; done < "
            "\"$HOME/uris\"\n");
        QProcess p;
        // Gives the tools a message bus of their own, which lasts as long as the script, instead
        // of using the desktop session of whoever runs the tests.
        p.start(session,
                {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), script});
        QVERIFY(p.waitForFinished(60000));
        const QByteArray err = p.readAllStandardError();
        // Looked at before the exit code, because without trash support the script fails too and
        // would be counted as a failure instead of a skip.
        if (err.contains("Operation not supported"))
            QSKIP("gio has no trash:// support here (gvfs is not installed)");
        QVERIFY2(p.exitCode() == 0, err.constData());
        // One URI to a line, so the number of newlines must equal the number of items trashed.
        QCOMPARE(readAll(home.path("uris")).count('\n'), names.size());
        for (const QByteArray& name : names) {
            const QByteArray item = home.path("Caches/" + name + (name == "folder" ? "/in" : ""));
            QCOMPARE(readAll(item).size(), 20 + name.size());
        }
        // Restoring has to take the info file away along with the item, so both folders end up
        // empty.
        QVERIFY(QDir(QFile::decodeName(home.path("share/Trash/files"))).isEmpty());
        QVERIFY(QDir(QFile::decodeName(home.path("share/Trash/info"))).isEmpty());
    }
    // Erasing refuses a trash folder that is a link or not the user's exactly as moving does,
    // and never reaches what such a folder leads to.
    void eraseRefusesWhatMovingRefuses_data()
    {
        QTest::addColumn<QByteArray>("setup");
        QTest::addColumn<QString>("reason");
        QTest::newRow("files/ is a link") << QByteArray("files-link") << "is a symbolic link";
        QTest::newRow("the can is a link") << QByteArray("can-link") << "is a symbolic link";
        QTest::newRow("info/ is a link") << QByteArray("info-link") << "is a symbolic link";
        QTest::newRow("files/ is another user's")
            << QByteArray("files-foreign") << "belongs to another user";
        QTest::newRow("~/.Trash is a link") << QByteArray("legacy-link") << "is a symbolic link";
        QTest::newRow("not directly in the folder")
            << QByteArray("nested") << "It is not in the Trash";
    }
    void eraseRefusesWhatMovingRefuses()
    {
        QFETCH(QByteArray, setup);
        QFETCH(QString, reason);
        TempHome home;
        const QByteArray can = home.path(".local/share/Trash");
        // Files with the item's name wait at both depths that a link could lead to: a linked
        // files/ would reach keep/authorized_keys, and a linked can would reach
        // keep/files/authorized_keys. A wrongly followed link would therefore really delete
        // something.
        const QByteArray keep = home.file("keep/authorized_keys", 9);
        home.file("keep/files/authorized_keys", 9);
        // Makes "keep" look like a complete can when it stands in for the whole Trash folder.
        home.folder("keep/info");
        QByteArray folder = can + "/files";
        if (setup == "files-link" || setup == "info-link" || setup == "files-foreign" ||
            setup == "nested") {
            home.folder(".local/share/Trash/files");
            home.folder(".local/share/Trash/info");
        }
        if (setup == "files-link") {
            // The real folder is still empty, so rmdir can take it away and let the link have its
            // name.
            QCOMPARE(::rmdir((can + "/files").constData()), 0);
            QCOMPARE(::symlink(home.path("keep").constData(), (can + "/files").constData()), 0);
        } else if (setup == "can-link") {
            home.folder(".local/share");
            QCOMPARE(::symlink(home.path("keep").constData(), can.constData()), 0);
        } else if (setup == "info-link") {
            // The item itself is real and in the right place, so the linked info/ must be enough
            // for a refusal.
            home.file(".local/share/Trash/files/authorized_keys", 9);
            QCOMPARE(::rmdir((can + "/info").constData()), 0);
            QCOMPARE(::symlink(home.path("keep").constData(), (can + "/info").constData()), 0);
        } else if (setup == "files-foreign") {
            home.file(".local/share/Trash/files/authorized_keys", 9);
            if (::geteuid() != 0)
                QSKIP("needs root to give the folder away");
            // Only the folder changes owner; the file inside still belongs to the user running the
            // test.
            QCOMPARE(::chown((can + "/files").constData(), 65534, 65534), 0);
        } else if (setup == "legacy-link") {
            QCOMPARE(::symlink(home.path("keep").constData(), home.path(".Trash").constData()), 0);
            folder = home.path(".Trash");
        } else if (setup == "nested") {
            home.file(".local/share/Trash/files/dir/authorized_keys", 9);
        }
        const QByteArray item =
            folder + (setup == "nested" ? "/dir/authorized_keys" : "/authorized_keys");
        // Taken before the call, so the later comparison holds for real items and for those seen
        // through a link.
        const bool existed = exists(item);

        // The folder is handed in by the caller, so eraseIn has to check the folder as well as the
        // item's place directly inside it.
        const host::TrashOutcome outcome = LinuxTrash().eraseIn(folder, item);
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.reason.contains(reason), qPrintable(outcome.reason));
        QCOMPARE(exists(item), existed);
        QVERIFY(exists(keep) && exists(home.path("keep/files/authorized_keys")));
    }

    // A trashed folder with a file system mounted inside is erased around the mount: the
    // mount and the folders leading to it stay, with what is mounted there; the reason names
    // it, and the info file stays so that the rest still shows in the Trash. A bind mount of
    // the same file system is left alike, and an item that is a mount point is refused whole.
    void eraseStaysOnItsOwnFileSystem()
    {
        TempHome home;
        const QByteArray files = home.path(".local/share/Trash/files");
        const QByteArray info = home.file(".local/share/Trash/info/project.trashinfo", 20);
        home.file(".local/share/Trash/files/project/a.txt", 5);
        home.file(".local/share/Trash/files/project/sub/b.txt", 5);
        home.file(".local/share/Trash/files/project/sub/deeper/c.txt", 5);
        // The source of the bind mount lies in the same tree, so it is itself due to be erased
        // while its other view has to stay.
        home.file(".local/share/Trash/files/project/view-source/d.txt", 5);
        home.folder(".local/share/Trash/files/project/view");
        home.folder(".local/share/Trash/files/mounted");
        verifyChild(inChild([&]() -> QString {
            if (QString skip = mountTmpfs(files + "/project/sub/remote"); !skip.isEmpty())
                return skip;
            const QByteArray remote = files + "/project/sub/remote/keep.txt";
            CHILD_CHECK(::close(::open(remote.constData(), O_CREAT | O_WRONLY, 0644)) == 0,
                        "create");
            // A bind mount of the same file system has the same device number as the tree around
            // it, so comparing device numbers would not show it.
            CHILD_CHECK(::mount((files + "/project/view-source").constData(),
                                (files + "/project/view").constData(), nullptr, MS_BIND,
                                nullptr) == 0,
                        "bind");
            CHILD_CHECK(::mount("tmpfs", (files + "/mounted").constData(), "tmpfs", 0, "size=1m") ==
                            0,
                        "mount");

            LinuxTrash trash;
            // The outcome is a failure although most of the tree goes: what can be erased is
            // erased, and the reason tells why the item is still there.
            host::TrashOutcome outcome = trash.eraseIn(files, files + "/project");
            CHILD_CHECK(!outcome.ok, "reported as erased");
            CHILD_CHECK(outcome.reason.contains(QLatin1String("another file system is mounted")),
                        outcome.reason);
            CHILD_CHECK(exists(remote), "erased inside a mount");
            CHILD_CHECK(exists(files + "/project/view"), "removed a bind mount");
            // The folder "deeper" is next to the way to the tmpfs but not on it, so it has to go,
            // while "sub" stays because the mount hangs below it.
            CHILD_CHECK(!exists(files + "/project/a.txt") &&
                            !exists(files + "/project/sub/b.txt") &&
                            !exists(files + "/project/sub/deeper"),
                        "left more than the way to the mounts");
            CHILD_CHECK(exists(info), "info file gone while the item stays");

            // Here the mount is the item itself, so there is nothing around it to erase and a
            // reason of its own is expected.
            outcome = trash.eraseIn(files, files + "/mounted");
            CHILD_CHECK(!outcome.ok && outcome.reason == QLatin1String("It is a mount point"),
                        outcome.reason);
            return {};
        }));
    }

    // A trashed tree 1500 levels deep is erased whole under a 256-descriptor limit: the number
    // of open descriptors does not grow with depth.
    void deepTreeIsErasedWithFewDescriptors()
    {
        TempHome home;
        const QByteArray files = home.folder(".local/share/Trash/files");
        home.file(".local/share/Trash/info/deep.trashinfo", 20);
        // Far more levels than the 256 descriptors allowed below, so an eraser that kept one
        // folder open for each level would run out.
        const int depth = 1500;
        int dir = ::open(files.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QCOMPARE(::mkdirat(dir, "deep", 0755), 0);
        // The tree is built relative to an open folder, stepping down one level at a time and
        // closing the one above, so building it needs neither long paths nor many descriptors.
        int next = ::openat(dir, "deep", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(dir);
        dir = next;
        for (int level = 0; level < depth; ++level) {
            // Two files beside the subfolder "d" give each level something to delete besides the
            // way down: 3000 files in 1501 folders altogether.
            for (const char* name : {"a", "z"}) {
                const int fd = ::openat(dir, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                QVERIFY(fd >= 0 && ::write(fd, "x", 1) == 1);
                ::close(fd);
            }
            QCOMPARE(::mkdirat(dir, "d", 0755), 0);
            next = ::openat(dir, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(dir);
            dir = next;
        }
        ::close(dir);

        verifyChild(inChild([&]() -> QString {
            // Set in the child only, so the lower limit does not carry over to the tests that
            // follow; a lowered hard limit could not be raised again by an ordinary user.
            const rlimit low{256, 256};
            CHILD_CHECK(::setrlimit(RLIMIT_NOFILE, &low) == 0, "setrlimit");
            const host::TrashOutcome outcome = LinuxTrash().eraseIn(files, files + "/deep");
            CHILD_CHECK(outcome.ok, outcome.reason);
            CHILD_CHECK(!exists(files + "/deep"), "not erased");
            CHILD_CHECK(!exists(home.path(".local/share/Trash/info/deep.trashinfo")), "info left");
            return {};
        }));
    }
};

DUSTORIA_GUILESS_TEST(TestTrash)
#include "tst_trash.moc"
