// The category screen with 100 000 items in one category: opening it (the first time and
// again), "Deselect all", "Select all", one toggle and scrolling a page. For each action it
// prints the action's own main-thread work (the call, up to the frame being asked for), the
// main-thread work up to the scene graph's synchronisation (events, polish, layout, delegates)
// and the time until the frame is on screen (frameSwapped), each measured on its own.
//
//     cmake --build build/rel --target bench_ui_category
//     xvfb-run -a -s "-screen 0 1280x800x24" build/rel/bench/bench_ui_category [items] [runs]
//         [preloaded]

#include "KeepList.h"
#include "KeptStore.h"
#include "LinuxFileSystem.h"
#include "LinuxTrash.h"
#include "QtSettings.h"
#include "ScanStore.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(DustoriaPlugin)

namespace {

struct Timing {
    double work = 0;   // the call itself
    double synced = 0; // from the start to the scene graph's synchronisation (main thread)
    double frame = 0;  // from the start to the frame swapped
};

// Runs `work`, asks for a frame and waits until it is swapped. The times are taken from the
// render loop's own signals (on the render thread when the loop is threaded), so no read-back
// of the window is part of the figure.
Timing timed(QQuickWindow& window, const std::function<void()>& work)
{
    // Let frames asked for before (animations, a previous change) pass first.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    std::atomic<bool> workDone{false};
    std::atomic<qint64> synced{-1};
    std::atomic<qint64> swapped{-1};
    QElapsedTimer timer;
    QEventLoop loop;
    // Only the first frame synchronised after the work counts: one already on its way shows
    // the state before.
    const auto onSync = QObject::connect(
        &window, &QQuickWindow::beforeSynchronizing, &window,
        [&] {
            qint64 none = -1;
            if (workDone)
                synced.compare_exchange_strong(none, timer.nsecsElapsed());
        },
        Qt::DirectConnection);
    const auto onSwap = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&] {
            qint64 none = -1;
            if (synced >= 0 && swapped.compare_exchange_strong(none, timer.nsecsElapsed()))
                QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);

    timer.start();
    work();
    Timing t;
    t.work = timer.nsecsElapsed() / 1e6;
    workDone = true;
    window.update();
    loop.exec();
    QObject::disconnect(onSync);
    QObject::disconnect(onSwap);
    t.synced = synced / 1e6;
    t.frame = swapped / 1e6;
    return t;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    // "preloaded": the screen's QML is loaded in the background before the first open, as the
    // window does once it is up.
    const bool preloaded = argc > 3 && qstrcmp(argv[3], "preloaded") == 0;
    const CleanupCategory category = CleanupCategory::userCaches;
    const int index = int(category);

    const QTemporaryDir settingsDir;
    const host::LinuxFileSystem files;
    host::LinuxTrash trash;
    host::QtSettings settings(settingsDir.filePath(QStringLiteral("bench.conf")));
    KeepList keepList(settings);
    ScanStore store(HostAccess{files, trash});
    KeptStore kept(keepList, store);
    ScanStore::ItemsMap map;
    QList<ScanItem>& items = map[category];
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        ScanItem item;
        item.id = QUuid::createUuid();
        item.path = "/home/user/.cache/item-" + QByteArray::number(i);
        item.size = std::int64_t(count - i) * 1000;
        item.category = category;
        items.append(item);
    }
    store.setItemsByCategory(std::move(map));

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(1100, 720);
    window.show();
    timed(window, [] {}); // first frame of the empty window
    // The main window shows the sidebar's text and symbols before any category opens: so does
    // this one, so that the first open does not pay for starting the font system (fontconfig's
    // configuration, the symbol font) as no user does.
    QQmlComponent sidebarStandIn(&engine);
    sidebarStandIn.setData("import QtQuick\nimport Dustoria\n"
                           "Column { Text { text: 'Scan disk 12.3 GB'; font.pixelSize: 13 }"
                           " SymbolIcon { name: 'trash' } }",
                           QUrl());
    std::unique_ptr<QQuickItem> shown(qobject_cast<QQuickItem*>(sidebarStandIn.create()));
    if (!shown)
        qFatal("%s", qPrintable(sidebarStandIn.errorString()));
    shown->setParentItem(window.contentItem());
    timed(window, [] {});

    QQmlComponent* component = nullptr;
    QQuickItem* view = nullptr;
    if (preloaded) {
        component = new QQmlComponent(
            &engine, QUrl(QStringLiteral("qrc:/qt/qml/Dustoria/CategoryDetailView.qml")),
            QQmlComponent::Asynchronous);
        while (component->isLoading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (component->isError())
            qFatal("%s", qPrintable(component->errorString()));
    }
    const auto open = [&] {
        if (!component) {
            component = new QQmlComponent(
                &engine, QUrl(QStringLiteral("qrc:/qt/qml/Dustoria/CategoryDetailView.qml")));
            if (component->isError())
                qFatal("%s", qPrintable(component->errorString()));
        }
        // Made in the window from the start, as the window's createObject(parent) makes a
        // screen: the frame it asks for is on its way while the rest is made.
        QObject* made = component->beginCreate(engine.rootContext());
        view = qobject_cast<QQuickItem*>(made);
        if (!view)
            qFatal("%s", qPrintable(component->errorString()));
        view->setParentItem(window.contentItem());
        component->setInitialProperties(made,
                                        {{QStringLiteral("scanStore"), QVariant::fromValue(&store)},
                                         {QStringLiteral("keptStore"), QVariant::fromValue(&kept)},
                                         {QStringLiteral("category"), index},
                                         {QStringLiteral("width"), 1100},
                                         {QStringLiteral("height"), 720}});
        component->completeCreate();
    };
    const QString firstId = store.items(category).constFirst().id.toString(QUuid::WithoutBraces);

    // Runs in the order a user would; the first open (loading the screen's QML) happens once.
    std::vector<QString> order;
    std::map<QString, std::vector<Timing>> results;
    const auto record = [&](const QString& name, const Timing& t) {
        if (results.find(name) == results.end())
            order.push_back(name);
        results[name].push_back(t);
    };
    record(preloaded ? QStringLiteral("open (first, QML preloaded)")
                     : QStringLiteral("open (first, loads the QML)"),
           timed(window, open));
    for (int run = 0; run < runs; ++run) {
        record(QStringLiteral("deselect all"),
               timed(window, [&] { store.selectAll(index, false); }));
        record(QStringLiteral("select all"), timed(window, [&] { store.selectAll(index, true); }));
        record(QStringLiteral("toggle one"), timed(window, [&] { store.toggle(index, firstId); }));
        record(QStringLiteral("toggle it back"),
               timed(window, [&] { store.toggle(index, firstId); }));
        record(QStringLiteral("frame, nothing changed"), timed(window, [] {}));
        // A page down and back up (Page Down, a fast wheel): rows that were not there come in.
        const auto scrollBy = [&](qreal dy) {
            view->setProperty("contentY", view->property("contentY").toReal() + dy);
        };
        record(QStringLiteral("scroll a page down"), timed(window, [&] { scrollBy(600); }));
        record(QStringLiteral("scroll a page up"), timed(window, [&] { scrollBy(-600); }));
        // Opening again: the screen's QML is compiled by then, as on every visit after the first.
        delete view;
        view = nullptr;
        timed(window, [] {});
        record(QStringLiteral("open again"), timed(window, open));
    }

    std::printf("items %d, medians of %d runs (ms):\n", count, runs);
    std::printf("%-28s %8s %10s %10s\n", "action", "own", "to sync", "to frame");
    for (const QString& name : order) {
        std::vector<double> work, synced, frame;
        for (const Timing& t : results[name]) {
            work.push_back(t.work);
            synced.push_back(t.synced);
            frame.push_back(t.frame);
        }
        std::printf("%-28s %8.2f %10.2f %10.2f\n", qPrintable(name), median(work), median(synced),
                    median(frame));
    }
    delete view;
    delete component;
    return 0;
}
