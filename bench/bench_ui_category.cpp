// Main-thread time of the category screen with 100 000 items in one category: opening it,
// "Select all" and "Deselect all" (target: under 100 ms each), and one toggle.
//
//     cmake --build build/release --target bench_ui_category
//     xvfb-run -a build/release/bench/bench_ui_category [items]

#include "LinuxFileSystem.h"
#include "LinuxTrash.h"
#include "ScanStore.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QUuid>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(DustoriaPlugin)

namespace {

// Runs `work`, then lets the window lay out and render one frame; returns milliseconds.
double timed(QQuickWindow& window, const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    QCoreApplication::processEvents();
    window.grabWindow(); // forces polish, sync and a render of the current state
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const CleanupCategory category = CleanupCategory::userCaches;
    const int index = int(category);

    const host::LinuxFileSystem files;
    host::LinuxTrash trash;
    ScanStore store(HostAccess{files, trash});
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
    QQmlComponent component(&engine,
                            QUrl(QStringLiteral("qrc:/qt/qml/Dustoria/CategoryDetailView.qml")));
    if (component.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    timed(window, [] {}); // first frame of the empty window

    QQuickItem* view = nullptr;
    const double open = timed(window, [&] {
        view = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("scanStore"), QVariant::fromValue(&store)},
             {QStringLiteral("category"), index}}));
        view->setParentItem(window.contentItem());
        view->setSize(QSizeF(1100, 720));
    });
    const double deselect = timed(window, [&] { store.selectAll(index, false); });
    const double select = timed(window, [&] { store.selectAll(index, true); });
    const QString firstId = store.items(category).constFirst().id.toString(QUuid::WithoutBraces);
    const double toggle = timed(window, [&] { store.toggle(index, firstId); });

    // Opening again: the screen's QML is compiled by then, as on every visit after the first.
    delete view;
    const double reopen = timed(window, [&] {
        view = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("scanStore"), QVariant::fromValue(&store)},
             {QStringLiteral("category"), index}}));
        view->setParentItem(window.contentItem());
        view->setSize(QSizeF(1100, 720));
    });
    const double frame = timed(window, [] {});

    std::printf("items %d\nopen (first, incl. QML compilation) %.1f ms\nopen again %.1f ms\n"
                "deselect all %.1f ms\nselect all %.1f ms\ntoggle one %.1f ms\n"
                "(each includes one rendered frame with read-back: %.1f ms)\n",
                count, open, reopen, deselect, select, toggle, frame);
    delete view;
    return 0;
}
