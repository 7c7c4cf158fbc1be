#pragma once

#include "DBusNotifications.h"
#include "Desktop.h"
#include "DesktopServices.h"
#include "DevToolsStore.h"
#include "FileSystem.h"
#include "LinuxFileSystem.h"
#include "LinuxProcessGroups.h"
#include "LinuxTrash.h"
#include "LinuxUserSession.h"
#include "Navigation.h"
#include "PermissionState.h"
#include "PermissionsService.h"
#include "QtSettings.h"
#include "ScanStore.h"
#include "ScheduleStore.h"
#include "ShellRunner.h"
#include "TempHome.h"
#include "TrayHost.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QWaitCondition>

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
    void reveal(const QByteArray& path) override
    {
        revealedPaths.append(path);
        changed();
    }
    void copyText(const QString& text) override
    {
        copiedTexts.append(text);
        changed();
    }

    std::function<void()> changed = [] {};

    QStringList openedUrls;
    QList<QByteArray> revealedPaths;
    QStringList copiedTexts;
};

// The host's file system, except that the disk-access probe file answers as told, and that a
// listing of the held folder waits until it is let go (a scan can be looked at under way).
class ProbeFileSystem : public host::FileSystem {
public:
    explicit ProbeFileSystem(const host::FileSystem& base) : m_base(base) {}
    QString status = QStringLiteral("unknown");

    void hold(const QByteArray& dir)
    {
        QMutexLocker lock(&m_holdMutex);
        m_held = dir;
    }
    void release()
    {
        QMutexLocker lock(&m_holdMutex);
        m_held.clear();
        m_released.wakeAll();
    }

    QByteArray homeDirectory() const override { return m_base.homeDirectory(); }
    QByteArray userDirectory(host::UserDirectory which) const override
    {
        return m_base.userDirectory(which);
    }
    QByteArray personalFolder(host::PersonalFolder which) const override
    {
        return m_base.personalFolder(which);
    }
    QList<QByteArray> mountPoints() const override { return m_base.mountPoints(); }
    QByteArray realPath(const QByteArray& path) const override { return m_base.realPath(path); }
    std::optional<host::FileStatus> fileStatus(const QByteArray& path, bool follow) const override
    {
        return m_base.fileStatus(path, follow);
    }
    std::vector<host::TreeMeasure> measureTrees(const std::vector<QByteArray>& paths,
                                                const host::WalkRules& rules) const override
    {
        return m_base.measureTrees(paths, rules);
    }
    QByteArray standardize(const QByteArray& path) const override
    {
        return m_base.standardize(path);
    }
    host::FileKind kind(const QByteArray& path, bool followLinks) const override
    {
        if (isProbe(path))
            return status == QLatin1String("unknown") ? host::FileKind::none
                                                      : host::FileKind::regular;
        return m_base.kind(path, followLinks);
    }
    bool list(const QByteArray& dir, std::vector<QByteArray>& children) const override
    {
        {
            QMutexLocker lock(&m_holdMutex);
            while (!m_held.isEmpty() && dir == m_held)
                m_released.wait(&m_holdMutex);
        }
        return m_base.list(dir, children);
    }
    std::int64_t treeSize(const QByteArray& path) const override { return m_base.treeSize(path); }
    // Forwarded too, so that scans here measure in parallel as the users' scans do.
    std::vector<std::int64_t> treeSizes(const std::vector<QByteArray>& paths) const override
    {
        return m_base.treeSizes(paths);
    }
    std::optional<std::int64_t> modificationTimeMs(const QByteArray& path) const override
    {
        return m_base.modificationTimeMs(path);
    }
    bool canOpenForReading(const QByteArray& path) const override
    {
        if (isProbe(path))
            return status == QLatin1String("granted");
        return m_base.canOpenForReading(path);
    }

private:
    static bool isProbe(const QByteArray& path) { return path == PermissionsService::probeFile; }
    const host::FileSystem& m_base;
    mutable QMutex m_holdMutex;
    mutable QWaitCondition m_released;
    QByteArray m_held;
};

// For Qt Quick tests (`import Dustoria.Test`): a temporary home (HOME points into it, the XDG
// variables are unset, settings go to its ~/.config) with fresh stores made over it (the scan
// and schedule stores, the navigation, the permission state, a tray host), and a desktop that
// records what the views hand to it.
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
    Q_PROPERTY(Navigation* navigation READ navigation NOTIFY resetDone)
    Q_PROPERTY(PermissionState* permissions READ permissions NOTIFY resetDone)
    // A tray host over the stores; Xvfb has no tray, so it starts and stays without one.
    Q_PROPERTY(TrayHost* trayHost READ trayHost NOTIFY resetDone)
    // The user's login shell, for screens that run developer tools.
    Q_PROPERTY(ToolShell* toolShell READ toolShell CONSTANT)
    Q_PROPERTY(QStringList openedUrls READ openedUrls NOTIFY desktopChanged)
    // Revealed raw paths, percent-encoded (so non-UTF-8 bytes compare exactly).
    Q_PROPERTY(QStringList revealedPaths READ revealedPaths NOTIFY desktopChanged)
    Q_PROPERTY(QStringList copiedTexts READ copiedTexts NOTIFY desktopChanged)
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
    Navigation* navigation() const { return m_navigation; }
    PermissionState* permissions() const { return m_permissions; }
    TrayHost* trayHost() const { return m_trayHost; }
    ToolShell* toolShell() { return &m_toolShell; }
    QStringList openedUrls() const { return m_desktop.openedUrls; }
    QStringList revealedPaths() const;
    QStringList copiedTexts() const { return m_desktop.copiedTexts; }

    // Throws the old home and stores away and makes new ones.
    Q_INVOKABLE void reset();
    // Creates a file of `size` logical bytes (sparse, so large sizes cost no disk) and its
    // folders, last modified `ageDays` days ago. `relative` is percent-decoded first: "%FF" is
    // the raw byte 0xFF.
    Q_INVOKABLE QString file(const QString& relative, double size = 1, double ageDays = 0);
    Q_INVOKABLE QString folder(const QString& relative);
    // Creates `count` files "<folder>/item-0000"... with sizes first, first - step, ... (>= 1).
    Q_INVOKABLE void files(const QString& folder, int count, double first, double step = 1);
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
    QPointer<Navigation> m_navigation;
    QPointer<PermissionState> m_permissions;
    QPointer<TrayHost> m_trayHost;
    QPointer<QQmlEngine> m_engine;
    RecordingDesktop m_desktop;
    QPointer<Desktop> m_desktopSingleton;
    host::LinuxFileSystem m_linuxFileSystem;
    host::LinuxTrash m_trash;
    std::unique_ptr<ProbeFileSystem> m_fileSystem;
    std::unique_ptr<host::QtSettings> m_settings;
    host::DBusNotifications m_notifications;
    host::LinuxUserSession m_session;
    ShellRunner m_shell{m_session, std::make_shared<host::LinuxProcessGroups>()};
    ToolShell m_toolShell{m_shell};
};
