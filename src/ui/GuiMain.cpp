#include "GuiMain.h"

#include "ScanStore.h"
#include "ScheduleStore.h"
#include "TrayHost.h"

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
    ScheduleStore scheduleStore;

    // The tray icon and its panel; the QML side reaches the same instance as `TrayHost`. Made
    // before the engine so that it outlives it.
    TrayHost tray(nullptr);
    TrayHost::setApplicationInstance(&tray);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    tray.setEngine(&engine);
    tray.setStores(&scanStore, &scheduleStore);
    QObject::connect(&tray, &TrayHost::quitRequested, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    engine.setInitialProperties(
        {{QStringLiteral("scanStore"), QVariant::fromValue(&scanStore)},
         {QStringLiteral("scheduleStore"), QVariant::fromValue(&scheduleStore)}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Dustoria/MainWindow.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    if (auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst())) {
        tray.setMainWindow(window);
        window->show();
    }
    return app.exec();
}
