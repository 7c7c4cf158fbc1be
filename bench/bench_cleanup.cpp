// A cleanup through the scan store while the interface thread keeps its event loop: the
// longest the loop went without turning.
//
//   bench_cleanup [items=10000] [rounds=3] [dir=/tmp] [--window]
//
// Each round builds a synthetic home under `dir` (entries directly in ~/.cache: four in five
// small files, one in five a small folder), puts every item in the store's User Caches list,
// selected, and cleans the selection with the real Trash. A 5 ms timer on the main thread records
// the longest gap between its ticks from the start of the cleanup to its result; that gap, the
// worst over the rounds, is the figure (target: at most 50 ms). The cleanup's time is printed
// beside it.
//
// With --window (under a display, e.g. xvfb-run) the category screen and the action bar show
// the list being cleaned in a window kept drawing by an endless animation, and the longest time
// between two frames on screen (frameSwapped) is the figure as well.

#include "KeepList.h"
#include "KeptStore.h"
#include "LinuxFileSystem.h"
#include "LinuxTrash.h"
#include "QtSettings.h"
#include "ScanStore.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(DustoriaPlugin)

namespace {

// The category screen over the list being cleaned, the action bar with the cleanup's progress,
// and a spinning square that makes the window draw a frame whenever it can.
const char* const screenQml = R"(
import QtQuick
import Dustoria
Item {
    required property ScanStore scanStore
    required property KeptStore keptStore
    required property int category
    CategoryDetailView {
        anchors.fill: parent
        scanStore: parent.scanStore
        keptStore: parent.keptStore
        category: parent.category
    }
    ActionBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        scanStore: parent.scanStore
    }
    Rectangle {
        width: 8
        height: 8
        color: "white"
        NumberAnimation on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite }
    }
}
)";

struct Screen {
    QQmlEngine* engine = nullptr;
    QQuickWindow* window = nullptr;
};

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
    double maxFrameGapMs = 0;
    int frames = 0;
};

Round runRound(const QString& base, int count, const Screen& screen)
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

    std::unique_ptr<QQuickItem> view;
    QTemporaryDir settingsDir;
    host::QtSettings settings(settingsDir.filePath(QStringLiteral("bench.conf")));
    KeepList keepList(settings);
    KeptStore kept(keepList, store);
    if (screen.window) {
        QQmlComponent component(screen.engine);
        component.setData(screenQml, QUrl());
        view.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("scanStore"), QVariant::fromValue(&store)},
             {QStringLiteral("keptStore"), QVariant::fromValue(&kept)},
             {QStringLiteral("category"), int(CleanupCategory::userCaches)}})));
        if (!view)
            qFatal("%s", qPrintable(component.errorString()));
        view->setParentItem(screen.window->contentItem());
        view->setSize(screen.window->size());
        // Settle: the screen is built and drawn before the click.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // frameSwapped comes on the render thread when the render loop is threaded.
    QElapsedTimer sinceFrame;
    std::atomic<qint64> frameGapNs{0};
    std::atomic<int> frames{0};
    std::atomic<bool> counting{false};
    QMetaObject::Connection onFrame;
    if (screen.window)
        onFrame = QObject::connect(
            screen.window, &QQuickWindow::frameSwapped, screen.window,
            [&] {
                if (!counting)
                    return;
                const qint64 gap = sinceFrame.nsecsElapsed();
                sinceFrame.restart();
                ++frames;
                if (gap > frameGapNs)
                    frameGapNs = gap;
            },
            Qt::DirectConnection);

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
    sinceFrame.start();
    counting = true;
    ticker.start();
    // The click: the selection is copied and handed to the worker here, on the main thread.
    watcher.setFuture(store.cleanSelection());
    loop.exec();
    // The last gap: from the last tick to the published result.
    round.maxGapMs = std::max(round.maxGapMs, double(sinceTick.nsecsElapsed()) / 1e6);
    round.cleanupMs = double(timer.nsecsElapsed()) / 1e6;
    ticker.stop();
    if (screen.window) {
        // The frame that shows the result ends the last gap.
        const int seen = frames;
        QElapsedTimer wait;
        wait.start();
        while (frames == seen && wait.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        counting = false;
        QObject::disconnect(onFrame);
        round.maxFrameGapMs = double(frameGapNs) / 1e6;
        round.frames = frames;
    }

    const CleanupResult result = watcher.future().result();
    if (result.deletedCount != count || !store.items(CleanupCategory::userCaches).isEmpty())
        qFatal("only %lld of %d items moved: %s", qint64(result.deletedCount), count,
               qPrintable(result.errors.value(0)));
    return round;
}

} // namespace

int main(int argc, char** argv)
{
    bool withWindow = false;
    for (int i = 1; i < argc; ++i)
        withWindow = withWindow || qstrcmp(argv[i], "--window") == 0;
    std::unique_ptr<QCoreApplication> app = withWindow
                                                ? std::make_unique<QGuiApplication>(argc, argv)
                                                : std::make_unique<QCoreApplication>(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QStringList args = app->arguments();
    args.removeAll(QStringLiteral("--window"));
    const int count = args.size() > 1 ? args[1].toInt() : 10000;
    const int rounds = args.size() > 2 ? args[2].toInt() : 3;
    const QString base = args.size() > 3 ? args[3] : QStringLiteral("/tmp");

    Screen screen;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    if (withWindow) {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        window = std::make_unique<QQuickWindow>();
        window->resize(1100, 720);
        window->show();
        screen = {engine.get(), window.get()};
    }

    double worst = 0;
    double worstFrame = 0;
    for (int i = 0; i < rounds; ++i) {
        const Round round = runRound(base, count, screen);
        worst = std::max(worst, round.maxGapMs);
        worstFrame = std::max(worstFrame, round.maxFrameGapMs);
        std::printf("round %d: %d items cleaned in %.0f ms; longest main-thread gap %.1f ms "
                    "(%d ticks, %d progress reports)\n",
                    i + 1, count, round.cleanupMs, round.maxGapMs, round.ticks,
                    round.progressReports);
        if (withWindow)
            std::printf("         longest time between two frames %.1f ms (%d frames)\n",
                        round.maxFrameGapMs, round.frames);
    }
    std::printf("longest main-thread gap over %d rounds: %.1f ms (target: at most 50 ms)\n", rounds,
                worst);
    if (withWindow)
        std::printf("longest time between two frames over %d rounds: %.1f ms (target: at most "
                    "50 ms)\n",
                    rounds, worstFrame);
    return worst <= 50 && worstFrame <= 50 ? 0 : 1;
}
