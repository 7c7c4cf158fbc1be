#pragma once

#include "DBusNotifications.h"
#include "Desktop.h"
#include "DesktopServices.h"
#include "DevToolsStore.h"
#include "FileSystem.h"
#include "HistoryModel.h"
#include "HomeSpace.h"
#include "JournalStore.h"
#include "KeepList.h"
#include "KeptStore.h"
#include "LinuxFileSystem.h"
#include "LinuxJournalFiles.h"
#include "LinuxProcessGroups.h"
#include "LinuxTrash.h"
#include "LinuxUserSession.h"
#include "Navigation.h"
#include "PermissionState.h"
#include "PermissionsService.h"
#include "ProbeFileSystem.h"
#include "QtSettings.h"
#include "RunLock.h"
#include "ScanStore.h"
#include "ScheduleStore.h"
#include "ShellRunner.h"
#include "StartAtLogin.h"
#include "TempHome.h"
#include "TrayHost.h"
#include "WallClockTimer.h"
#include "XdgAutostart.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

// Desktop hand-offs recorded instead of performed.
class RecordingDesktop : public DesktopServices {
public:
    void openUrl(const QUrl& url) override
    {
        openedUrls.append(url.toString());
        changed();
    }
    void reveal(const QByteArray& path, std::function<void(bool shown)> done) override
    {
        revealedPaths.append(path);
        changed();
        if (done)
            done(revealWorks);
    }
    void copyText(const QString& text) override
    {
        copiedTexts.append(text);
        changed();
    }

    std::function<void()> changed = [] {};
    // Whether a file manager answers.
    bool revealWorks = true;

    QStringList openedUrls;
    QList<QByteArray> revealedPaths;
    QStringList copiedTexts;
};

// For Qt Quick tests (`import Dustoria.Test`): a temporary home (HOME points into it, the XDG
// variables are unset, settings go to its ~/.config) with fresh stores made over it (the scan
// and schedule stores, start at login over its ~/.config/autostart, the navigation, the permission
// state, a tray host), and a desktop that records what the views hand to it.
//
//     TestHome { id: home }
//     function init() { home.reset() }                 // new home, new stores
//     home.file(".cache/app/data.bin", 4096)            // a file of that logical size
//     home.scanAndWait()                                // full scan on home.scanStore
//     createTemporaryObject(rootView, this, { scanStore: home.scanStore, ... })
class TestHome : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString path READ path NOTIFY resetDone)
    Q_PROPERTY(ScanStore* scanStore READ scanStore NOTIFY resetDone)
    Q_PROPERTY(ScheduleStore* scheduleStore READ scheduleStore NOTIFY resetDone)
    // Start at login over the home's autostart folder.
    Q_PROPERTY(StartAtLogin* startAtLogin READ startAtLogin NOTIFY resetDone)
    Q_PROPERTY(Navigation* navigation READ navigation NOTIFY resetDone)
    Q_PROPERTY(JournalStore* journalStore READ journalStore NOTIFY resetDone)
    Q_PROPERTY(HistoryModel* historyModel READ historyModel NOTIFY resetDone)
    Q_PROPERTY(PermissionState* permissions READ permissions NOTIFY resetDone)
    // A tray host over the stores; Xvfb has no tray, so it starts and stays without one.
    Q_PROPERTY(TrayHost* trayHost READ trayHost NOTIFY resetDone)
    Q_PROPERTY(KeptStore* keptStore READ keptStore NOTIFY resetDone)
    Q_PROPERTY(HomeSpace* homeSpace READ homeSpace NOTIFY resetDone)
    // The user's login shell, for screens that run developer tools.
    Q_PROPERTY(ToolShell* toolShell READ toolShell CONSTANT)
    Q_PROPERTY(QStringList openedUrls READ openedUrls NOTIFY desktopChanged)
    // Revealed raw paths, percent-encoded (so non-UTF-8 bytes compare exactly).
    Q_PROPERTY(QStringList revealedPaths READ revealedPaths NOTIFY desktopChanged)
    Q_PROPERTY(QStringList copiedTexts READ copiedTexts NOTIFY desktopChanged)
    // Whether a file manager answers the desktop's hand-offs (true after reset()).
    Q_PROPERTY(bool revealWorks READ revealWorks WRITE setRevealWorks)
    // Which platform's permission the next reset() makes: "macOS" (the probe, as
    // setFullDiskAccess sets it; the default) or "linux" (derived from the scans).
    Q_PROPERTY(QString permissionsPlatform MEMBER m_permissionsPlatform)

public:
    explicit TestHome(QObject* parent = nullptr);
    ~TestHome() override;

    // Once in its engine: the engine's Desktop hands off to the recorder.
    void classBegin() override {}
    void componentComplete() override;

    QString path() const;
    ScanStore* scanStore() const { return m_scanStore; }
    ScheduleStore* scheduleStore() const { return m_scheduleStore; }
    StartAtLogin* startAtLogin() const { return m_startAtLogin; }
    Navigation* navigation() const { return m_navigation; }
    JournalStore* journalStore() const { return m_journalStore; }
    HistoryModel* historyModel() const { return m_historyModel; }
    PermissionState* permissions() const { return m_permissions; }
    TrayHost* trayHost() const { return m_trayHost; }
    KeptStore* keptStore() const { return m_keptStore; }
    HomeSpace* homeSpace() const { return m_homeSpace; }
    ToolShell* toolShell() { return &m_toolShell; }
    QStringList openedUrls() const { return m_desktop.openedUrls; }
    QStringList revealedPaths() const;
    QStringList copiedTexts() const { return m_desktop.copiedTexts; }
    bool revealWorks() const { return m_desktop.revealWorks; }
    void setRevealWorks(bool works) { m_desktop.revealWorks = works; }

    // Throws the old home and stores away and makes new ones.
    Q_INVOKABLE void reset();
    // The initial properties of the main window and of RootView: this home's stores, with
    // `overrides` (a fixture's own store) in their place.
    Q_INVOKABLE QVariantMap windowProperties(const QVariantMap& overrides = {});
    // From now on the tray host makes the main window (with windowProperties(overrides)) each
    // time it opens and destroys it each time it closes, as the application's does.
    Q_INVOKABLE void makeWindowOnOpen(const QVariantMap& overrides = {});
    // Keeps a guarded pointer to `object`: watchedGone() tells whether it was destroyed since
    // (QML sees no `destroyed` signal).
    Q_INVOKABLE void watch(QObject* object) { m_watched = object; }
    Q_INVOKABLE bool watchedGone() const { return m_watched.isNull(); }
    // Creates a file of `size` logical bytes (sparse, so large sizes cost no disk) and its
    // folders, last modified `ageDays` days ago. `relative` is percent-decoded first: "%FF" is
    // the raw byte 0xFF.
    Q_INVOKABLE QString file(const QString& relative, double size = 1, double ageDays = 0);
    // Creates a file (and its folders) holding `text` in UTF-8.
    Q_INVOKABLE void writeText(const QString& relative, const QString& text);
    Q_INVOKABLE QString folder(const QString& relative);
    // Creates `count` files "<folder>/item-0000"... with sizes first, first - step, ... (>= 1).
    Q_INVOKABLE void files(const QString& folder, int count, double first, double step = 1);
    // Records a finished cleanup from the window `daysAgo` days ago that moved `moved` bytes (one
    // item, not in the Trash in fact) and deleted `erased` bytes for good (one item when above
    // 0), leaving `freeAfter` bytes free (-1: not measured); returns its id. The journal store
    // reads it on its next reload.
    Q_INVOKABLE QString recordCleanup(double moved, double erased, double freeAfter,
                                      double daysAgo);
    // Whether a home-relative path (percent-decoded) exists.
    Q_INVOKABLE bool exists(const QString& relative) const;
    // Runs a full scan of the scan store and returns when it has finished (false on timeout).
    Q_INVOKABLE bool scanAndWait(int timeoutMs = 30000);
    // From now on a scan stops before listing the home-relative folder, until
    // releaseListing() (or the next reset()).
    Q_INVOKABLE void holdListing(const QString& relative);
    Q_INVOKABLE void releaseListing();
    Q_INVOKABLE void clearDesktop();
    // An environment variable of the test run ("" when unset), e.g. where to save screenshots.
    Q_INVOKABLE static QString environment(const QString& name)
    {
        return qEnvironmentVariable(name.toLocal8Bit().constData());
    }
    // What the disk-access probe finds from now on ("granted", "denied", "unknown"), then
    // re-runs it as the window does on activation (unless `refresh` is
    // false: then only the next probe sees it).
    Q_INVOKABLE void setFullDiskAccess(const QString& status, bool refresh = true);
    // Records home-relative folders (percent-decoded) as those the latest scan of User Caches
    // could not open.
    Q_INVOKABLE void recordUnreadable(const QStringList& relatives);

signals:
    void resetDone();
    void desktopChanged();

private:
    void destroyStores();
    QByteArray absolute(const QString& relative) const;

    std::unique_ptr<TempHome> m_home;
    QString m_permissionsPlatform = QStringLiteral("macOS");
    QPointer<ScanStore> m_scanStore;
    QPointer<ScheduleStore> m_scheduleStore;
    QPointer<StartAtLogin> m_startAtLogin;
    QPointer<Navigation> m_navigation;
    QPointer<JournalStore> m_journalStore;
    QPointer<HistoryModel> m_historyModel;
    QPointer<PermissionState> m_permissions;
    QPointer<TrayHost> m_trayHost;
    QPointer<KeptStore> m_keptStore;
    QPointer<HomeSpace> m_homeSpace;
    std::unique_ptr<KeepList> m_keepList;
    QPointer<QQmlEngine> m_engine;
    QPointer<QObject> m_watched;
    RecordingDesktop m_desktop;
    QPointer<Desktop> m_desktopSingleton;
    host::LinuxFileSystem m_linuxFileSystem;
    host::LinuxTrash m_trash;
    // In the test home's state folder: follows HOME.
    host::LinuxJournalFiles m_journals;
    std::unique_ptr<ProbeFileSystem> m_fileSystem;
    std::unique_ptr<host::QtSettings> m_settings;
    host::DBusNotifications m_notifications;
    host::LinuxWallClock m_clock;
    host::LinuxRunLocks m_locks;
    host::XdgAutostart m_loginItems{QStringLiteral("io.github.dustoria.Dustoria"),
                                    QStringLiteral("/usr/bin/dustoria")};
    host::LinuxUserSession m_session;
    ShellRunner m_shell{m_session, std::make_shared<host::LinuxProcessGroups>()};
    ToolShell m_toolShell{m_shell};
};
