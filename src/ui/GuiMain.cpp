#include "GuiMain.h"

#include "ScanStore.h"
#include "ScreenshotTour.h"
#ifdef DUSTORIA_HAVE_SCHEDULESTORE
#include "ScheduleStore.h"
#endif

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(DustoriaPlugin)

int runGui(int& argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Dustoria"));
    QApplication::setApplicationName(QStringLiteral("Dustoria"));
    QApplication::setApplicationDisplayName(QStringLiteral("Dustoria"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    // Made once, shared by every view until the process ends.
    ScanStore scanStore;
#ifdef DUSTORIA_HAVE_SCHEDULESTORE
    ScheduleStore scheduleStore;
    QObject* schedule = &scheduleStore;
#else
    QObject* schedule = nullptr;
#endif

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({{QStringLiteral("scanStore"), QVariant::fromValue(&scanStore)},
                                 {QStringLiteral("scheduleStore"), QVariant::fromValue(schedule)}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Dustoria/MainWindow.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    if (auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst())) {
        window->show();
        ScreenshotTour::startIfRequested(window, &scanStore);
    }
    return app.exec();
}
