// Moving items to the Trash: Dustoria's cleanup against `gio trash` over the same items.
//
//   bench_trash [items=10000] [rounds=3] [dir=/tmp]
//
// Each round builds the same synthetic home twice (a mix of small files and small folders
// under ~/.cache, with names repeated across folders so the Trash has to pick unique names),
// trashes every item once with CleanupService::clean and once with one `gio trash` process,
// and prints both wall-clock times. The median over the rounds is the figure.

#include "CleanupService.h"
#include "LinuxFileSystem.h"
#include "LinuxTrash.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates or empties the file and fills it with `size` bytes. Failures end the program through
// qFatal, so a home that is only partly built is never timed.
void makeFile(const QByteArray& path, int size)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        qFatal("cannot create %s", path.constData());
    const QByteArray data(size, 'x');
    // A short write counts as a failure too, not just -1, so each file that passes has its full
    // size.
    if (::write(fd, data.constData(), size_t(size)) != size)
        qFatal("cannot write %s", path.constData());
    ::close(fd);
}

// The items of one synthetic home: 100 folders of 100 entries each (for 10 000 items), one in
// five a folder holding three files. Names repeat across folders.
QList<QByteArray> buildHome(const QByteArray& home, int count)
{
    QList<QByteArray> items;
    items.reserve(count);
    ::mkdir((home + "/.cache").constData(), 0755);
    const int perFolder = 100;
    for (int i = 0; i < count; ++i) {
        // Item 257 goes to app2 as entry-57.cache; item 205 goes to app2 as the folder entry-5.
        // Items 5 and 105 are both called entry-5, in app0 and app1, which is the clash the Trash
        // has to resolve.
        const QByteArray folder = home + "/.cache/app" + QByteArray::number(i / perFolder);
        // Made on the first item of each hundred, before anything is put in it. The mkdir results
        // are not read: a folder that is missing makes the next makeFile inside it stop the run.
        if (i % perFolder == 0)
            ::mkdir(folder.constData(), 0755);
        const QByteArray item =
            folder + "/entry-" + QByteArray::number(i % perFolder) + (i % 5 == 0 ? "" : ".cache");
        if (i % 5 == 0) {
            ::mkdir(item.constData(), 0755);
            for (int f = 0; f < 3; ++f)
                makeFile(item + "/part" + QByteArray::number(f), 512);
        } else {
            makeFile(item, 1024);
        }
        items.append(item);
    }
    return items;
}

// Sorts its own copy. With an even number of values it takes the upper of the two middle ones, so
// the third smallest of four; the list must not be empty.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Line buffering shows each round's line as it is printed, even when the output goes to a pipe
    // or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList args = app.arguments();
    const int count = args.size() > 1 ? args[1].toInt() : 10000;
    const int rounds = args.size() > 2 ? args[2].toInt() : 3;
    const QString base = args.size() > 3 ? args[3] : QStringLiteral("/tmp");
    // Empty when gio is not in PATH; `theirs` then stays empty and the closing line gives only our
    // median.
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));

    QList<double> ours;
    QList<double> theirs;
    for (int round = 0; round < rounds; ++round) {
        {
            // The block's end removes this home along with the Trash inside it, after the time has
            // been taken and before the second home is built.
            QTemporaryDir dir(base + QStringLiteral("/bench-trash-XXXXXX"));
            const QByteArray home = QFile::encodeName(dir.path());
            qputenv("HOME", home);
            // A set XDG_DATA_HOME takes precedence over ~/.local/share, which would put the Trash
            // outside the temporary home.
            qunsetenv("XDG_DATA_HOME");
            const QList<QByteArray> paths = buildHome(home, count);
            QList<ScanItem> items;
            for (const QByteArray& p : paths)
                items.append(
                    ScanItem{QUuid::createUuid(), p, 1024, CleanupCategory::userCaches, true});
            ::sync();
            // Started after the sync, so writing the new files back to disk is not charged to the
            // cleanup. Setting up the file system and Trash objects is included.
            QElapsedTimer timer;
            timer.start();
            const host::LinuxFileSystem files;
            host::LinuxTrash trash;
            const CleanupResult result = CleanupService::clean(HostAccess{files, trash}, items);
            ours.append(double(timer.nsecsElapsed()) / 1e6);
            // A partial cleanup would give a flattering time. qFatal aborts without running
            // destructors, so the temporary home stays on disk.
            if (result.deletedCount != count)
                qFatal("only %lld of %d items moved: %s", qint64(result.deletedCount), count,
                       qPrintable(result.errors.value(0)));
        }
        if (gio.isEmpty())
            continue;
        {
            QTemporaryDir dir(base + QStringLiteral("/bench-trash-XXXXXX"));
            const QByteArray home = QFile::encodeName(dir.path());
            const QList<QByteArray> paths = buildHome(home, count);
            // Every path goes on a single command line, so one process start is spread over all
            // items, and the system's limit on argument size bounds how large `count` can be.
            QStringList gioArgs{QStringLiteral("trash")};
            for (const QByteArray& p : paths)
                gioArgs.append(QFile::decodeName(p));
            QProcess process;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The process environment still names the first home, which is gone by now, so the
            // child needs its own HOME.
            env.insert(QStringLiteral("HOME"), dir.path());
            env.remove(QStringLiteral("XDG_DATA_HOME"));
            process.setProcessEnvironment(env);
            ::sync();
            QElapsedTimer timer;
            timer.start();
            process.start(gio, gioArgs);
            // -1 waits without limit; the default gives up after 30 seconds, which a large count
            // could exceed.
            process.waitForFinished(-1);
            theirs.append(double(timer.nsecsElapsed()) / 1e6);
            if (process.exitCode() != 0)
                qFatal("gio trash failed: %s", process.readAllStandardError().constData());
            const QDir files(dir.path() + QStringLiteral("/.local/share/Trash/files"));
            // QDir::count includes "." and "..", so 10000 trashed items read as 10002. Two items
            // sharing a name must both be there, so an overwritten one would show up here.
            if (files.count() - 2 != uint(count))
                qFatal("gio trashed %u of %d items", files.count() - 2, count);
        }
        std::printf("round %d: dustoria %.1f ms, gio trash %s\n", round + 1, ours.last(),
                    theirs.isEmpty() ? "n/a"
                                     : qPrintable(QString::number(theirs.last(), 'f', 1) +
                                                  QStringLiteral(" ms")));
    }
    // Milliseconds times 1000 over the count: 250 ms for 10000 items is 25 us each.
    std::printf("%d items, median of %d rounds: dustoria %.1f ms (%.1f us/item)", count, rounds,
                median(ours), median(ours) * 1000 / count);
    // A ratio below 1 means Dustoria took less time than gio.
    if (!theirs.isEmpty())
        std::printf(", gio trash %.1f ms; ratio %.2fx", median(theirs),
                    median(ours) / median(theirs));
    std::printf("\n");
    return 0;
}
