// A cleanup through the scan store while the interface thread keeps its event loop: the
// longest the loop went without turning.
//
//   bench_cleanup [items=10000] [rounds=3] [dir=/tmp]
//
// Each round builds a synthetic home under `dir` (entries directly in ~/.cache: four in five
// small files, one in five a small folder), puts every item in the store's User Caches list,
// selected, and cleans the selection with the real Trash. A 5 ms timer on the main thread records
// the longest gap between its ticks from the start of the cleanup to its result; that gap, the
// worst over the rounds, is the figure (target: at most 50 ms). The cleanup's time is printed
// beside it.

#include "LinuxFileSystem.h"
#include "LinuxTrash.h"
#include "ScanStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void makeFile(const QByteArray& path, int size)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        qFatal("cannot create %s", path.constData());
    const QByteArray data(size, 'x');
    if (::write(fd, data.constData(), size_t(size)) != size)
        qFatal("cannot write %s", path.constData());
    ::close(fd);
}

// Entries directly in ~/.cache, where a scan lists them as User Caches: four in five a small
// file, one in five a folder of three small files.
QList<QByteArray> buildHome(const QByteArray& home, int count)
{
    QList<QByteArray> items;
    items.reserve(count);
    ::mkdir((home + "/.cache").constData(), 0755);
    for (int i = 0; i < count; ++i) {
        const QByteArray item =
            home + "/.cache/entry-" + QByteArray::number(i) + (i % 5 == 0 ? "" : ".cache");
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

struct Round {
    double maxGapMs = 0;
    double cleanupMs = 0;
    int ticks = 0;
    int progressReports = 0;
};

Round runRound(const QString& base, int count)
{
    QTemporaryDir dir(base + QStringLiteral("/bench-cleanup-XXXXXX"));
    const QByteArray home = QFile::encodeName(dir.path());
    qputenv("HOME", home);
    qunsetenv("XDG_DATA_HOME");
    QList<ScanItem> items;
    for (const QByteArray& p : buildHome(home, count))
        items.append(ScanItem{QUuid::createUuid(), p, 1024, CleanupCategory::userCaches, true});
    ::sync();

    host::LinuxFileSystem files;
    host::LinuxTrash trash;
    ScanStore store(HostAccess{files, trash});
    store.setItemsByCategory({{CleanupCategory::userCaches, items}});
    Round round;
    QObject::connect(&store, &ScanStore::cleanProgressChanged, &store,
                     [&] { ++round.progressReports; });

    QEventLoop loop;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
        round.maxGapMs = std::max(round.maxGapMs, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
        ++round.ticks;
    });
    QFutureWatcher<CleanupResult> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);

    QElapsedTimer timer;
    timer.start();
    sinceTick.start();
    ticker.start();
    // The click: the selection is copied and handed to the worker here, on the main thread.
    watcher.setFuture(store.cleanSelection());
    loop.exec();
    // The last gap: from the last tick to the published result.
    round.maxGapMs = std::max(round.maxGapMs, double(sinceTick.nsecsElapsed()) / 1e6);
    round.cleanupMs = double(timer.nsecsElapsed()) / 1e6;
    ticker.stop();

    const CleanupResult result = watcher.future().result();
    if (result.deletedCount != count || !store.items(CleanupCategory::userCaches).isEmpty())
        qFatal("only %lld of %d items moved: %s", qint64(result.deletedCount), count,
               qPrintable(result.errors.value(0)));
    return round;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList args = app.arguments();
    const int count = args.size() > 1 ? args[1].toInt() : 10000;
    const int rounds = args.size() > 2 ? args[2].toInt() : 3;
    const QString base = args.size() > 3 ? args[3] : QStringLiteral("/tmp");

    double worst = 0;
    for (int i = 0; i < rounds; ++i) {
        const Round round = runRound(base, count);
        worst = std::max(worst, round.maxGapMs);
        std::printf("round %d: %d items cleaned in %.0f ms; longest main-thread gap %.1f ms "
                    "(%d ticks, %d progress reports)\n",
                    i + 1, count, round.cleanupMs, round.maxGapMs, round.ticks,
                    round.progressReports);
    }
    std::printf("longest main-thread gap over %d rounds: %.1f ms (target: at most 50 ms)\n", rounds,
                worst);
    return worst <= 50 ? 0 : 1;
}
