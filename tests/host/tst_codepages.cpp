// What handing back the pages of code lets go of, and what it must keep: the process goes on
// working with every byte it had.

#include "CodePages.h"
#include "TestSuite.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QtTest>

#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Resident kilobytes of the process's file mappings, and of the private copies among them
// (relocated data, patched pages): those are the process's own and must never go.
struct FilePages {
    qint64 residentKb = 0;
    qint64 privateCopiesKb = 0;
};

FilePages filePages()
{
    FilePages pages;
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return pages;
    bool file = false;
    const QList<QByteArray> lines = smaps.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.isEmpty() || fields[0].isEmpty())
            continue;
        if (!fields[0].endsWith(':')) {
            // "start-end perms offset device inode path": a mapping of a file has a path.
            file = fields.size() >= 6 && fields[5].startsWith('/');
        } else if (file && fields.size() >= 2) {
            if (fields[0] == "Rss:")
                pages.residentKb += fields[1].toLongLong();
            else if (fields[0] == "Anonymous:")
                pages.privateCopiesKb += fields[1].toLongLong();
        }
    }
    return pages;
}

bool tracedNow()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed() != "0";
    }
    return false;
}

// Runs through a fair part of Qt Core's code.
QString exerciseQtCore()
{
    QString out;
    const QRegularExpression words(QStringLiteral("(\\w+)@(\\d+)"));
    for (auto it = words.globalMatch(QStringLiteral("cache@12 logs@7 trash@3")); it.hasNext();)
        out += it.next().captured(1);
    out += QLocale(QLocale::German).toString(1234567.891, 'f', 2);
    out += QString::fromLatin1(
        QCryptographicHash::hash("Dustoria", QCryptographicHash::Sha256).toHex());
    out += QString::fromUtf8(
        QJsonDocument::fromJson(R"({"size": 42, "path": "/home/ada/.cache"})").toJson());
    out += QDateTime::fromMSecsSinceEpoch(1766016000000, Qt::UTC).toString(Qt::ISODate);
    return out;
}

// A page of read-only data that the test patches at run time, as a debugger or a hooking
// library patches code: the patched page is a private copy.
alignas(65536) const unsigned char patchedPage[65536] = {1};

} // namespace

class TestCodePages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (tracedNow())
            QSKIP("run under a debugger or a tracer, which keeps every page where it is");
    }

    void codeGoesAndComesBackOnUse()
    {
        const QString before = exerciseQtCore();
        const FilePages held = filePages();
        QVERIFY(host::releaseCodePages() > 0);
        const FilePages after = filePages();
        QVERIFY2(after.residentKb < held.residentKb * 3 / 4,
                 qPrintable(QStringLiteral("resident file pages: %1 KiB before, %2 KiB after")
                                .arg(held.residentKb)
                                .arg(after.residentKb)));
        QVERIFY(after.privateCopiesKb >= held.privateCopiesKb);
        QCOMPARE(exerciseQtCore(), before);
    }

    void patchedPagesAreKept()
    {
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        QVERIFY(pageSize <= long(sizeof patchedPage));
        auto* page = const_cast<unsigned char*>(patchedPage);
        QVERIFY(::mprotect(page, size_t(pageSize), PROT_READ | PROT_WRITE) == 0);
        *static_cast<volatile unsigned char*>(page) = 2;
        QVERIFY(::mprotect(page, size_t(pageSize), PROT_READ) == 0);

        host::releaseCodePages();
        // Handed back, the page would come again from the file, unpatched.
        QCOMPARE(int(*static_cast<const volatile unsigned char*>(patchedPage)), 2);
    }

    void nothingGoesWhileTraced()
    {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Traced by the test from here on, as by a debugger that could set a breakpoint.
            if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
                ::_exit(2);
            ::_exit(host::releaseCodePages() == 0 ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
};

DUSTORIA_GUILESS_TEST(TestCodePages)
#include "tst_codepages.moc"
