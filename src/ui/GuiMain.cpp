#include "GuiMain.h"

#include "CodePages.h"
#include "DBusNotifications.h"
#include "Desktop.h"
#include "DevToolsStore.h"
#include "FirstFrameProbe.h"
#include "GraphicsDevices.h"
#include "HistoryModel.h"
#include "HomeSpace.h"
#include "JournalStore.h"
#include "KeepList.h"
#include "KeptStore.h"
#include "LinuxDesktopServices.h"
#include "LinuxFileSystem.h"
#include "LinuxJournalFiles.h"
#include "LinuxProcessGroups.h"
#include "LinuxTrash.h"
#include "LinuxUserSession.h"
#include "Navigation.h"
#include "PermissionState.h"
#include "PermissionsService.h"
#include "QtSettings.h"
#include "Rendering.h"
#include "RunLock.h"
#include "ScanStore.h"
#include "ScheduleStore.h"
#include "SessionInstance.h"
#include "ShellRunner.h"
#include "StartAtLogin.h"
#include "SupportLink.h"
#include "TrayHost.h"
#include "TrayPresence.h"
#include "WallClockTimer.h"
#include "XdgAutostart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcessEnvironment>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTextStream>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(DustoriaPlugin)

Q_LOGGING_CATEGORY(lcMemory, "dustoria.memory", QtWarningMsg)

int runGui(int& argc, char** argv)
{
    // Qt would keep compiled shaders in the cache folder every Qt program shares
    // (~/.cache/qtshadercache-*), which User Caches offers: a cleaner must not refill what it
    // offers to clean. Compiling them again at start costs little.
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Dustoria"));
    QApplication::setApplicationName(QStringLiteral("Dustoria"));
    QApplication::setApplicationDisplayName(QStringLiteral("Dustoria"));
    // Wayland compositors and docks match the window to its desktop entry by this id.
    const QString applicationId = QLatin1String(PermissionsService::applicationId);
    QGuiApplication::setDesktopFileName(applicationId);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    Rendering::choose(QProcessEnvironment::systemEnvironment(), host::hasGraphicsDevice());

    // One window per session: a later launch shows the running one and ends here, before it
    // makes any store (so only the running instance keeps the schedule's timer).
    host::SessionInstance instance(applicationId);
    switch (instance.claim()) {
    case host::AppInstance::Claim::handedOver:
        return 0;
    case host::AppInstance::Claim::alreadyRunning:
        QTextStream(stdout) << "Dustoria is already running\n";
        return 0;
    case host::AppInstance::Claim::first:
        break;
    }

    // The window's composition root: the host's services and the stores, made once and shared
    // by every view until the process ends.
    const host::LinuxFileSystem files;
    host::LinuxTrash trash;
    const host::LinuxUserSession session;
    host::QtSettings settings;
    host::DBusNotifications notifications;
    const ShellRunner shell(session, std::make_shared<host::LinuxProcessGroups>());
    ToolShell toolShell(shell);
    LinuxDesktopServices desktop;
    KeepList keepList(settings);
    host::LinuxJournalFiles journals;
    ScanStore scanStore(HostAccess{files, trash, Catalogue::hostProfile, &keepList}, journals);
    JournalStore journalStore(scanStore, journals);
    HistoryModel historyModel(journalStore);
    PermissionState permissions(files, scanStore.results());
    Navigation navigation(scanStore);
    KeptStore keptStore(keepList, scanStore);
    HomeSpace homeSpace(files, settings, notifications);
    homeSpace.follow(scanStore);
    host::LinuxWallClock clock;
    host::LinuxRunLocks locks;
    ScheduleStore scheduleStore(settings, notifications, clock, locks);
    host::XdgAutostart loginItems(applicationId, QCoreApplication::applicationFilePath());
    StartAtLogin startAtLogin(loginItems);

    // The tray icon and its panel, following the desktop's tray host. Made before the engine
    // so that it outlives it.
    TrayHost tray({&scanStore, &scheduleStore, &navigation, &permissions, &homeSpace},
                  &notifications);
    // Started at login: in the tray where there is one, else with no window at all until
    // Dustoria is launched again.
    const bool background = QCoreApplication::arguments().contains(QStringLiteral("--background"));
    tray.setStartedInBackground(background);
    host::TrayPresence trayPresence;
    QObject::connect(&trayPresence, &host::TrayPresence::appeared, &tray,
                     &TrayHost::trayHostAppeared);
    QObject::connect(&trayPresence, &host::TrayPresence::vanished, &tray,
                     [&tray] { tray.setTrayAvailable(false); });
    tray.checkTray();

    // The pages of code a closed window ran stay in the page cache, not in this process: the
    // next opening maps them again.
    QObject::connect(&tray, &TrayHost::trimmedWhileHidden, &tray, [] {
        QElapsedTimer took;
        took.start();
        const std::int64_t released = host::releaseCodePages();
        qCDebug(lcMemory) << "code pages handed back:" << released / 1024
                          << "KiB of address space, in" << took.elapsed() << "ms";
    });

    // A scheduled run while nothing is shown leaves its code and freed memory behind.
    QObject::connect(&scheduleStore, &ScheduleStore::runFinished, &tray,
                     &TrayHost::trimWhileHidden);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    new SupportLink(settings, engine); // owned by the engine, whose views read it
    tray.setEngine(&engine);
    QObject::connect(&tray, &TrayHost::quitRequested, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // The window is made when it opens and destroyed when it closes (the tray host does both):
    // waiting in the tray, the process keeps the stores and not the scene.
    tray.setMainWindowSource(
        QUrl(QStringLiteral("qrc:/qt/qml/Dustoria/MainWindow.qml")),
        {{QStringLiteral("scanStore"), QVariant::fromValue(&scanStore)},
         {QStringLiteral("scheduleStore"), QVariant::fromValue(&scheduleStore)},
         {QStringLiteral("startAtLogin"), QVariant::fromValue(&startAtLogin)},
         {QStringLiteral("toolShell"), QVariant::fromValue(&toolShell)},
         {QStringLiteral("navigation"), QVariant::fromValue(&navigation)},
         {QStringLiteral("permissions"), QVariant::fromValue(&permissions)},
         {QStringLiteral("trayHost"), QVariant::fromValue(&tray)},
         {QStringLiteral("keptStore"), QVariant::fromValue(&keptStore)},
         {QStringLiteral("journalStore"), QVariant::fromValue(&journalStore)},
         {QStringLiteral("historyModel"), QVariant::fromValue(&historyModel)},
         {QStringLiteral("homeSpace"), QVariant::fromValue(&homeSpace)}});
    // The engine's Desktop exists once a window imported the module; hand-offs come from the
    // user's actions, all after that.
    QObject::connect(&tray, &TrayHost::mainWindowChanged, &engine, [&engine, &desktop] {
        if (Desktop* hand = Desktop::of(engine))
            hand->setServices(&desktop);
    });
    // Start-up is measured to the first window's first frame only.
    QObject::connect(&tray, &TrayHost::mainWindowChanged, &engine,
                     [&tray, probed = false]() mutable {
                         if (!probed && tray.mainWindow()) {
                             probed = true;
                             probeFirstFrame(tray.mainWindow());
                         }
                     });
    if (background) {
        // Unseen, the schedule is tied to the scans here; the window ties it again each time
        // it is shown.
        scheduleStore.attach(&scanStore);
    } else {
        tray.openMainWindow();
        if (!tray.mainWindow())
            return 1;
    }
    instance.onActivate([&tray] { tray.openMainWindow(); });
    return app.exec();
}
