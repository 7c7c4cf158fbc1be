#include "TrayHost.h"

#include "HomeSpace.h"
#include "Navigation.h"
#include "Notifications.h"
#include "PanelPlacement.h"
#include "PermissionState.h"
#include "ScanStore.h"
#include "ScheduleStore.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMenu>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QSvgRenderer>
#include <QSystemTrayIcon>
#include <QTimer>

#include <chrono>

#ifdef __GLIBC__
#include <malloc.h>
#endif

Q_LOGGING_CATEGORY(lcWindow, "dustoria.window", QtWarningMsg)

namespace {

// A click on the tray icon while the panel is open first takes focus from the panel, which
// closes it; the click that follows must not open it again.
constexpr qint64 reopenGuardMs = 300;

} // namespace

TrayHost::TrayHost(const TrayPanelStores& stores, QObject* parent)
    : TrayHost(stores, nullptr, parent)
{
}

TrayHost::TrayHost(const TrayPanelStores& stores, host::Notifications* notifications,
                   QObject* parent)
    : QObject(parent), m_stores(stores), m_notifications(notifications)
{
    QGuiApplication::setQuitOnLastWindowClosed(true);
    // The panel and the window made here are QML objects: they go before their engine does.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            delete m_panel;
            if (!m_mainWindowUrl.isEmpty())
                delete m_mainWindow;
        });
}

TrayHost::~TrayHost()
{
    delete m_panel;
    if (!m_mainWindowUrl.isEmpty())
        delete m_mainWindow;
    delete m_trayMenu;
}

bool TrayHost::panelVisible() const
{
    return m_panel && m_panel->isVisible();
}

void TrayHost::setEngine(QQmlEngine* engine)
{
    m_engine = engine;
}

void TrayHost::setMainWindow(QWindow* window)
{
    if (m_mainWindow)
        m_mainWindow->removeEventFilter(this);
    m_mainWindow = window;
    if (window)
        window->installEventFilter(this);
}

void TrayHost::setTrayAvailable(bool available)
{
    if (available == m_trayAvailable) {
        if (available && m_tray)
            m_tray->show();
        return;
    }
    m_trayAvailable = available;
    QGuiApplication::setQuitOnLastWindowClosed(!available);
    if (available) {
        if (!m_tray) {
            m_tray = new QSystemTrayIcon(trayIcon(), this);
            m_tray->setToolTip(QStringLiteral("Dustoria"));
            m_trayMenu = new QMenu;
            addScanAction(m_trayMenu);
            m_trayMenu->addAction(QStringLiteral("Open window"), this, &TrayHost::openMainWindow);
            m_trayMenu->addSeparator();
            m_trayMenu->addAction(QStringLiteral("Quit"), this, &TrayHost::quit);
            m_tray->setContextMenu(m_trayMenu);
            connect(m_tray, &QSystemTrayIcon::activated, this,
                    [this](QSystemTrayIcon::ActivationReason reason) {
                        if (reason == QSystemTrayIcon::Trigger ||
                            reason == QSystemTrayIcon::DoubleClick)
                            togglePanel();
                    });
        }
        m_tray->show();
    } else {
        if (m_tray)
            m_tray->hide();
        // Without a tray a hidden (or closed) main window could never come back.
        if (m_mainWindow ? !m_mainWindow->isVisible() : !m_mainWindowUrl.isEmpty())
            openMainWindow();
    }
    emit trayAvailableChanged();
}

void TrayHost::addScanAction(QMenu* menu)
{
    ScanStore* store = m_stores.scanStore;
    if (!store)
        return;
    QAction* scan = menu->addAction(QStringLiteral("Scan now"), store, &ScanStore::startScan);
    scan->setObjectName(QStringLiteral("scanNowAction"));
    // One scan at a time, and none asked for while a cleanup runs (it would only wait its turn).
    const auto follow = [scan, store] {
        scan->setEnabled(!store->isScanning() && !store->isCleaning());
    };
    connect(store, &ScanStore::isScanningChanged, scan, follow);
    connect(store, &ScanStore::isCleaningChanged, scan, follow);
    follow();
}

void TrayHost::checkTray()
{
    setTrayAvailable(qobject_cast<QApplication*>(qApp) && QSystemTrayIcon::isSystemTrayAvailable());
}

void TrayHost::trayHostAppeared()
{
    setTrayAvailable(false);
    checkTray();
}

bool TrayHost::canBecomeMain(const QWindow* window)
{
    if (!window || window->transientParent())
        return false;
    const Qt::WindowType type = window->type();
    return type == Qt::Window || type == Qt::Dialog;
}

void TrayHost::setMainWindowSource(const QUrl& url, const QVariantMap& properties)
{
    m_mainWindowUrl = url;
    m_mainWindowProperties = properties;
}

void TrayHost::openMainWindow()
{
    QWindow* main = nullptr;
    if (!m_mainWindowUrl.isEmpty()) {
        if (ensureMainWindow())
            main = m_mainWindow;
    } else {
        const auto windows = QGuiApplication::topLevelWindows();
        for (QWindow* window : windows) {
            if (window != m_panel && canBecomeMain(window)) {
                main = window;
                break;
            }
        }
    }
    if (!main)
        return;
    hidePanel();
    main->setWindowStates(main->windowStates() & ~Qt::WindowMinimized);
    main->show();
    main->raise();
    main->requestActivate();
}

bool TrayHost::ensureMainWindow()
{
    if (m_mainWindow)
        return true;
    if (!m_engine)
        return false;
    QElapsedTimer made;
    made.start();
    QQmlComponent component(m_engine, m_mainWindowUrl);
    QObject* object = component.createWithInitialProperties(m_mainWindowProperties);
    if (!object) {
        qWarning().noquote() << component.errorString();
        return false;
    }
    auto* window = qobject_cast<QWindow*>(object);
    if (!window) {
        delete object;
        return false;
    }
    setMainWindow(window);
    // Closed (to the tray, or to run on without a window): destroyed once the close is over,
    // unless it was opened again meanwhile.
    connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible)
            QMetaObject::invokeMethod(this, &TrayHost::releaseMainWindow, Qt::QueuedConnection);
    });
    if (auto* quick = qobject_cast<QQuickWindow*>(window)) {
        qCDebug(lcWindow) << "main window made in" << made.elapsed() << "ms";
        if (lcWindow().isDebugEnabled()) {
            connect(
                quick, &QQuickWindow::frameSwapped, this,
                [made] { qCDebug(lcWindow) << "first frame after" << made.elapsed() << "ms"; },
                Qt::SingleShotConnection);
        }
    }
    emit mainWindowChanged();
    return true;
}

void TrayHost::releaseMainWindow()
{
    if (m_mainWindowUrl.isEmpty() || !m_mainWindow || m_mainWindow->isVisible())
        return;
    QWindow* window = m_mainWindow;
    setMainWindow(nullptr);
    connect(window, &QObject::destroyed, this, &TrayHost::trimMemory, Qt::QueuedConnection);
    window->deleteLater();
    emit mainWindowChanged();
}

void TrayHost::releasePanel()
{
    if (!m_panel || m_panel->isVisible())
        return;
    QQuickWindow* panel = m_panel;
    m_panel = nullptr;
    connect(panel, &QObject::destroyed, this, &TrayHost::trimMemory, Qt::QueuedConnection);
    panel->deleteLater();
    emit panelVisibleChanged();
}

void TrayHost::setStartedInBackground(bool background)
{
    m_startedInBackground = background;
    if (!background)
        return;
    // Waiting in the tray from login on, the process does not need what start-up ran.
    QTimer::singleShot(std::chrono::seconds(5), this, &TrayHost::trimWhileHidden);
}

void TrayHost::trimWhileHidden()
{
    if (nothingShown())
        trimMemory();
}

void TrayHost::trimMemory()
{
    // What only the destroyed window used: its objects' script side, then the compiled
    // components no live object needs, then the C library's free pages.
    if (m_engine) {
        m_engine->collectGarbage();
        m_engine->trimComponentCache();
    }
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    // The code pages go only when nothing shown would map them again at once.
    if (nothingShown())
        emit trimmedWhileHidden();
}

void TrayHost::ensurePanel()
{
    if (m_panel || !m_engine || !m_stores.scanStore || !m_stores.scheduleStore ||
        !m_stores.navigation || !m_stores.permissions)
        return;
    QQmlComponent component(m_engine,
                            QUrl(QStringLiteral("qrc:/qt/qml/Dustoria/TrayPanelWindow.qml")));
    QObject* object = component.createWithInitialProperties(
        {{QStringLiteral("store"), QVariant::fromValue(m_stores.scanStore)},
         {QStringLiteral("schedule"), QVariant::fromValue(m_stores.scheduleStore)},
         {QStringLiteral("navigation"), QVariant::fromValue(m_stores.navigation)},
         {QStringLiteral("permissions"), QVariant::fromValue(m_stores.permissions)},
         {QStringLiteral("homeSpace"), QVariant::fromValue(m_stores.homeSpace)},
         {QStringLiteral("trayHost"), QVariant::fromValue(this)}});
    if (!object) {
        qWarning().noquote() << component.errorString();
        return;
    }
    m_panel = qobject_cast<QQuickWindow*>(object);
    if (!m_panel) {
        delete object;
        return;
    }
    connect(m_panel, &QWindow::visibleChanged, this, &TrayHost::panelVisibleChanged);
    // Hidden, it goes (after the event that hid it); the next opening makes it again.
    connect(m_panel, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible)
            QMetaObject::invokeMethod(this, &TrayHost::releasePanel, Qt::QueuedConnection);
    });
    // The panel grows and shrinks with what it shows (a scan adds rows): placed again, it
    // keeps the edge that faces the tray and stays on the screen.
    const auto follow = [this] {
        if (panelVisible())
            placePanel();
    };
    connect(m_panel, &QWindow::heightChanged, this, follow);
    connect(m_panel, &QWindow::widthChanged, this, follow);
}

void TrayHost::togglePanel(QRect anchor)
{
    if (panelVisible()) {
        hidePanel();
        return;
    }
    if (m_sinceAutoHide.isValid() && m_sinceAutoHide.elapsed() < reopenGuardMs) {
        m_sinceAutoHide.invalidate();
        return;
    }
    if (anchor.isNull() && m_trayAvailable && m_tray) {
        anchor = m_tray->geometry();
        // Status-notifier trays do not tell where the icon is; the click was on it.
        if (anchor.isEmpty())
            anchor = QRect(QCursor::pos(), QSize(1, 1));
    }
    showPanelAt(anchor);
}

void TrayHost::showPanelAt(const QRect& anchor)
{
    ensurePanel();
    if (!m_panel)
        return;
    QScreen* screen = nullptr;
    if (!anchor.isNull())
        screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        m_panel->setScreen(screen);
    m_panelAnchor = anchor;
    placePanel();
    m_panel->show();
    m_panel->raise();
    m_panel->requestActivate();
}

void TrayHost::placePanel()
{
    if (QScreen* screen = m_panel ? m_panel->screen() : nullptr)
        m_panel->setPosition(
            panelPosition(m_panelAnchor, m_panel->size(), screen->availableGeometry()));
}

void TrayHost::hidePanel()
{
    if (m_panel && m_panel->isVisible())
        m_panel->hide();
}

void TrayHost::panelDeactivated()
{
    if (!panelVisible())
        return;
    m_sinceAutoHide.start();
    hidePanel();
}

void TrayHost::quit()
{
    hidePanel();
    emit quitRequested();
}

QString TrayHost::keepsRunningText(bool forSchedule)
{
    return forSchedule ? QStringLiteral("Dustoria keeps running to run your schedule. Open it "
                                        "again from the applications menu.")
                       : QStringLiteral("Dustoria keeps running in the background. Open it again "
                                        "from the applications menu.");
}

bool TrayHost::keepsRunningWithoutWindow() const
{
    return m_startedInBackground ||
           (m_stores.scheduleStore && m_stores.scheduleStore->config().enabled);
}

bool TrayHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_mainWindow && event->type() == QEvent::Close && !m_trayAvailable) {
        if (keepsRunningWithoutWindow()) {
            // Decided before the window goes, so its closing is not taken for the last one.
            QGuiApplication::setQuitOnLastWindowClosed(false);
            if (!m_saidKeepsRunning && m_notifications) {
                m_saidKeepsRunning = true;
                const bool scheduleOn =
                    m_stores.scheduleStore && m_stores.scheduleStore->config().enabled;
                m_notifications->post(QStringLiteral("Dustoria"), keepsRunningText(scheduleOn),
                                      QString());
            }
        } else {
            // No tray to live in and nothing to wait for: closing the window ends the
            // application, even while the panel stand-in is open.
            QGuiApplication::setQuitOnLastWindowClosed(true);
            QMetaObject::invokeMethod(this, &TrayHost::quit, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

QImage TrayHost::renderTrayIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/icons/io.github.dustoria.Dustoria-symbolic.svg"));
    if (!svg.isValid())
        return image;

    // The shape alone (its alpha), inset so that the outline around it stays inside the icon.
    const int outline = qMax(1, qRound(size / 20.0));
    QImage shape(size, size, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, QRectF(outline, outline, size - 2 * outline, size - 2 * outline));
    }
    const auto tinted = [&shape](const QColor& colour) {
        QImage result = shape;
        QPainter painter(&result);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(result.rect(), colour);
        return result;
    };

    QPainter painter(&image);
    // The outline: the shape in the dark colour, spread by `outline` pixels every way. It also
    // fills the thin gaps between the layers, which keeps them apart on a light panel.
    const QImage dark = tinted(QColor(0x20, 0x20, 0x20, 230));
    for (int dy = -outline; dy <= outline; ++dy) {
        for (int dx = -outline; dx <= outline; ++dx) {
            if (dx != 0 || dy != 0)
                painter.drawImage(dx, dy, dark);
        }
    }
    painter.drawImage(0, 0, tinted(QColor(0xf2, 0xf2, 0xf2)));
    return image;
}

QIcon TrayHost::trayIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128})
        icon.addPixmap(QPixmap::fromImage(renderTrayIcon(size)));
    return icon;
}
