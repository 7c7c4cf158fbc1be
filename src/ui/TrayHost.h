#pragma once

#include <QElapsedTimer>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QRect>
#include <QtQml/qqmlregistration.h>

class QMenu;
class QQmlEngine;
class QJSEngine;
class QSystemTrayIcon;
class QWindow;

namespace host {
class TrayPresence;
}

// The tray side of the application: the tray icon, the drop-down panel window and the rules
// that tie them to the main window. Without a tray (no indicator host, or Xvfb) the panel is
// still reachable from the main window and the application behaves as a plain windowed one:
// closing the main window quits. With a tray, closing only hides the main window.
class TrayHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool trayAvailable READ trayAvailable NOTIFY trayAvailableChanged)
    Q_PROPERTY(bool panelVisible READ panelVisible NOTIFY panelVisibleChanged)
    Q_PROPERTY(QQuickWindow* panelWindow READ panelWindow NOTIFY panelVisibleChanged)

public:
    // `watchTray` false leaves the desktop's tray alone (tests drive availability by hand).
    explicit TrayHost(QQmlEngine* engine, bool watchTray = true, QObject* parent = nullptr);
    ~TrayHost() override;

    // The instance the application made before loading its QML, or a tray-less one owned by
    // the engine (the Quick tests).
    static TrayHost* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);
    static void setApplicationInstance(TrayHost* host);

    bool trayAvailable() const { return m_trayAvailable; }
    bool panelVisible() const;
    QQuickWindow* panelWindow() const { return m_panel; }

    // The engine that makes the panel from QML.
    void setEngine(QQmlEngine* engine);
    // The shared stores the panel shows (the panel is made on first use).
    Q_INVOKABLE void setStores(QObject* scanStore, QObject* scheduleStore);
    // The main window whose close is watched; openMainWindow() finds windows by itself.
    void setMainWindow(QWindow* window);
    // Follows the desktop: shows or drops the tray icon, and never leaves the process without
    // a visible way back when the tray goes away.
    void setTrayAvailable(bool available);

    // Brings the main window forward: the first top-level window that can be a main window
    // (not the panel, not a tool or popup) is shown, raised and activated. Creates none.
    Q_INVOKABLE void openMainWindow();
    // Opens the panel next to the tray icon, or next to `anchor` (global coordinates) when
    // given, or closes it when open.
    Q_INVOKABLE void togglePanel(QRect anchor = {});
    Q_INVOKABLE void hidePanel();
    // Called by the panel when it loses focus.
    Q_INVOKABLE void panelDeactivated();
    Q_INVOKABLE void quit();

    // The tray icon: the symbol drawn white on the brand-gradient tile, at the usual tray sizes,
    // so it reads on light and dark panels alike.
    static QIcon symbolIcon(const QString& ligature);
    static QImage renderSymbol(const QString& ligature, int size);

signals:
    void trayAvailableChanged();
    void panelVisibleChanged();
    // Quit, from the panel, its shortcut or the tray menu; the application connects it to its
    // event loop.
    void quitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ensurePanel();
    void showPanelAt(const QRect& anchor);
    static bool canBecomeMain(const QWindow* window);

    QPointer<QQmlEngine> m_engine;
    QPointer<QQuickWindow> m_panel;
    QPointer<QWindow> m_mainWindow;
    QPointer<QObject> m_scanStore;
    QPointer<QObject> m_scheduleStore;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_trayMenu = nullptr;
    host::TrayPresence* m_presence = nullptr;
    bool m_trayAvailable = false;
    QElapsedTimer m_sinceAutoHide;
};
