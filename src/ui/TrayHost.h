#pragma once

#include <QElapsedTimer>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QRect>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QMenu;
class QQmlEngine;
class QSystemTrayIcon;
class QWindow;

namespace host {
class Notifications;
}

class Navigation;
class HomeSpace;
class PermissionState;
class ScanStore;
class ScheduleStore;

// What the tray panel shows and where it leads; the objects outlive the tray host.
struct TrayPanelStores {
    ScanStore* scanStore = nullptr;
    ScheduleStore* scheduleStore = nullptr;
    Navigation* navigation = nullptr;
    PermissionState* permissions = nullptr;
    // The home's disk for the panel's bar; none: no bar.
    HomeSpace* homeSpace = nullptr;
};

// The tray side of the application: the tray icon, the drop-down panel window and the rules
// that tie them to the main window. With a tray, closing only hides the main window. Without a
// tray (no indicator host, or Xvfb) the panel is still reachable from the main window; closing
// the main window quits, unless the schedule is on or the application was started in the
// background: then it keeps running without a window (launching it again shows the window) and
// says so once per run.
//
// The panel, and the main window when the tray host makes it (setMainWindowSource), exist only
// while shown: hidden, they are destroyed with their scenes and the memory goes back to the
// system, so a process waiting all day in the tray holds little more than its stores. What the
// user left (the screen, the selection, a pending report) lives in the stores, not in them.
//
// Made once by the application and handed to the views that open the panel or the window.
class TrayHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The tray is made once by the application.")
    Q_PROPERTY(bool trayAvailable READ trayAvailable NOTIFY trayAvailableChanged)
    Q_PROPERTY(bool panelVisible READ panelVisible NOTIFY panelVisibleChanged)
    Q_PROPERTY(QQuickWindow* panelWindow READ panelWindow NOTIFY panelVisibleChanged)
    // The main window while it exists (null once it was closed, when the tray host makes it).
    Q_PROPERTY(QQuickWindow* mainWindow READ mainWindow NOTIFY mainWindowChanged)

public:
    // Starts without a tray: checkTray() asks the desktop (tests drive availability by hand).
    // Without all the stores the panel is never made.
    explicit TrayHost(const TrayPanelStores& stores, QObject* parent = nullptr);
    // With the desktop's notifications, where it says once that it keeps running without a
    // window (not owned; it outlives the tray host).
    TrayHost(const TrayPanelStores& stores, host::Notifications* notifications,
             QObject* parent = nullptr);
    ~TrayHost() override;

    bool trayAvailable() const { return m_trayAvailable; }
    bool panelVisible() const;
    QQuickWindow* panelWindow() const { return m_panel; }
    QQuickWindow* mainWindow() const { return qobject_cast<QQuickWindow*>(m_mainWindow); }

    // The engine that makes the panel from QML (on first use).
    void setEngine(QQmlEngine* engine);
    // The main window whose close is watched; openMainWindow() finds windows by itself.
    void setMainWindow(QWindow* window);
    // From now on the main window is made from `url` in the engine, with `properties` as its
    // initial properties, each time it opens, and destroyed each time it closes.
    void setMainWindowSource(const QUrl& url, const QVariantMap& properties);
    // Follows the desktop: shows or drops the tray icon, and never leaves the process without
    // a visible way back when the tray goes away.
    void setTrayAvailable(bool available);
    // Asks the desktop whether it has a tray now.
    void checkTray();
    // Started with --background: closing the window never quits, tray or not.
    // Started at login: once start-up has settled, its memory is trimmed as after a window.
    void setStartedInBackground(bool background);
    // After work done unseen (a scheduled run): frees what only it used, as after a window.
    // Nothing while the window or the panel is up.
    void trimWhileHidden();
    // The words said, once, when the window closes and the application keeps running: for the
    // schedule, or because it was started in the background.
    static QString keepsRunningText(bool forSchedule);
    // The desktop's tray host came (back) onto the bus, after a shell restart: the icon
    // registers again with it.
    void trayHostAppeared();

    // Brings the main window forward: the one made from the source (made again if it was
    // closed), else the first top-level window that can be a main window (not the panel, not a
    // tool or popup), is shown, raised and activated.
    Q_INVOKABLE void openMainWindow();
    // Opens the panel next to the tray icon, or next to `anchor` (global coordinates) when
    // given, or closes it when open.
    Q_INVOKABLE void togglePanel(QRect anchor = {});
    Q_INVOKABLE void hidePanel();
    // Called by the panel when it loses focus.
    Q_INVOKABLE void panelDeactivated();
    Q_INVOKABLE void quit();

    // The tray icon: the installed symbolic icon, at the usual tray sizes. Qt cannot tell the
    // panel's colour (the application palette is the window's, not the panel's), so the shape
    // is drawn near-white inside a dark outline, which reads on light and dark panels alike.
    static QIcon trayIcon();
    static QImage renderTrayIcon(int size);
    // The tray icon's context menu, once there has been a tray (null before).
    QMenu* trayMenu() const { return m_trayMenu; }

signals:
    void trayAvailableChanged();
    void panelVisibleChanged();
    void mainWindowChanged();
    // Quit, from the panel, its shortcut or the tray menu; the application connects it to its
    // event loop.
    void quitRequested();
    // What a closed window or panel (or start-up, or a scheduled run) used has been freed, and
    // neither is shown now: the application hands back the code pages they ran.
    void trimmedWhileHidden();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addScanAction(QMenu* menu);
    void ensurePanel();
    bool ensureMainWindow();
    // Destroys the panel or the made main window once it is hidden, then hands the memory back.
    void releasePanel();
    void releaseMainWindow();
    void trimMemory();
    // Neither the window nor the panel exists (both are destroyed when they close).
    bool nothingShown() const { return !m_mainWindow && !m_panel; }
    void showPanelAt(const QRect& anchor);
    void placePanel();
    static bool canBecomeMain(const QWindow* window);
    // Without a tray: whether closing the main window leaves the application running.
    bool keepsRunningWithoutWindow() const;

    QPointer<QQmlEngine> m_engine;
    QPointer<QQuickWindow> m_panel;
    QPointer<QWindow> m_mainWindow;
    // Where the main window is made from (empty: it is not the tray host's).
    QUrl m_mainWindowUrl;
    QVariantMap m_mainWindowProperties;
    // Where the panel was opened for (null: the desktop did not say).
    QRect m_panelAnchor;
    TrayPanelStores m_stores;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_trayMenu = nullptr;
    bool m_trayAvailable = false;
    host::Notifications* m_notifications = nullptr;
    bool m_startedInBackground = false;
    bool m_saidKeepsRunning = false;
    QElapsedTimer m_sinceAutoHide;
};
