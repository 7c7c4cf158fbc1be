#include "HeldTrash.h"
#include "Notifications.h"
#include "ProbeFileSystem.h"
#include "QtSettings.h"
#include "ScanStore.h"
#include "ScheduleFakes.h"
#include "ScheduleStore.h"
#include "Symbols.h"
#include "TempHome.h"
#include "TestSuite.h"
#include "TrayHost.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QWindow>
#include <QtTest>

namespace {

// A tray host with a tray, which makes a small window of its own each time it opens one.
struct TrayWithWindow {
    TrayWithWindow()
    {
        const QString source = QFile::decodeName(home.root + "/Main.qml");
        QFile file(source);
        if (file.open(QIODevice::WriteOnly))
            file.write("import QtQuick\nWindow { width: 200; height: 100 }\n");
        host.setEngine(&engine);
        host.setMainWindowSource(QUrl::fromLocalFile(source), {});
        host.setTrayAvailable(true);
    }
    TempHome home;
    QQmlEngine engine;
    TrayHost host{{}};
};

class RecordingNotifications final : public host::Notifications {
public:
    QStringList bodies;
    void post(const QString& title, const QString& body, const QString& subtitle) override
    {
        Q_UNUSED(title);
        Q_UNUSED(subtitle);
        bodies.append(body);
    }
};

} // namespace

// The tray host's window rules on plain windows; the panel itself is covered by the Quick
// tests. Runs without a tray (Xvfb has none), availability is driven by hand.
class TestTrayHost : public QObject {
    Q_OBJECT

private slots:
    void iconFontDrawsLigatures()
    {
        QFont font(QStringLiteral("Material Icons"));
        font.setPixelSize(24);
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Material Icons"));
        // The ligature turns the name into one glyph about an em wide, not six letters.
        QVERIFY(QFontMetrics(font).horizontalAdvance(QStringLiteral("layers")) <= 26);
    }

    void trayIconReadsOnLightAndDarkPanels_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 22, 24, 32, 48})
            QTest::addRow("%d px", size) << size;
    }
    void trayIconReadsOnLightAndDarkPanels()
    {
        QFETCH(int, size);
        const QImage icon = TrayHost::renderTrayIcon(size);
        QCOMPARE(icon.size(), QSize(size, size));
        // No tile behind the shape: the corners show the panel.
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(icon.pixel(size - 1, 0)), 0);

        int covered = 0, light = 0, dark = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QColor c = QColor::fromRgba(icon.pixel(x, y));
                if (c.alpha() == 0)
                    continue;
                ++covered;
                // One colour family: greys only, whatever the panel.
                QVERIFY2(qAbs(c.red() - c.green()) <= 2 && qAbs(c.green() - c.blue()) <= 2,
                         qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(c.name())));
                if (c.alpha() > 200 && c.lightness() > 200)
                    ++light;
                if (c.alpha() > 150 && c.lightness() < 80)
                    ++dark;
            }
        }
        const int area = size * size;
        QVERIFY2(covered > area / 4 && covered < area * 9 / 10,
                 qPrintable(QString::number(covered)));
        // A light shape shows on a dark panel, its dark outline on a light one.
        QVERIFY2(light > area / 8, qPrintable(QString::number(light)));
        QVERIFY2(dark > area / 10, qPrintable(QString::number(dark)));

        QVERIFY(TrayHost::trayIcon().availableSizes().contains(QSize(22, 22)));
    }

    // "Scan now" in the icon's menu scans through the store, as the window's button does, and
    // is not offered while a scan or a cleanup runs.
    void scanNowFromTheTrayMenu_data()
    {
        QTest::addColumn<bool>("cleanup");
        QTest::newRow("while its scan runs") << false;
        QTest::newRow("while a cleanup runs") << true;
    }
    void scanNowFromTheTrayMenu()
    {
        QFETCH(bool, cleanup);
        TempHome home;
        const QByteArray blob = home.file(".cache/example-app/blob", 4096);
        ProbeFileSystem files;
        HeldTrash trash;
        ScanStore store(HostAccess{files, trash, CatalogueProfile::linuxDesktop});
        TrayHost host({&store});
        QVERIFY(!host.trayMenu());
        host.setTrayAvailable(true);
        QVERIFY(host.trayMenu());
        auto* scan = host.trayMenu()->findChild<QAction*>(QStringLiteral("scanNowAction"));
        QVERIFY(scan);
        QCOMPARE(scan->text(), QStringLiteral("Scan now"));
        QVERIFY(scan->isEnabled());

        if (!cleanup)
            files.hold(home.root + "/.cache");
        scan->trigger();
        QVERIFY(store.isScanning());
        if (!cleanup) {
            QVERIFY(!scan->isEnabled());
            files.release();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!store.isScanning(), 30000);
        QVERIFY(scan->isEnabled());
        const QList<ScanItem> found = store.items(CleanupCategory::userCaches);
        QCOMPARE(found.size(), 1);
        QVERIFY(found[0].path.startsWith(home.root + "/.cache/example-app"));

        if (cleanup) {
            store.selectAllEverywhere(true);
            const QFuture<CleanupResult> cleaning = store.cleanSelection();
            QVERIFY(store.isCleaning());
            QTRY_VERIFY(trash.entered.load());
            QVERIFY(!scan->isEnabled());
            trash.released = true;
            QTRY_VERIFY_WITH_TIMEOUT(cleaning.isFinished(), 30000);
            QVERIFY(!store.isCleaning());
            QVERIFY(scan->isEnabled());
            QVERIFY(!QFile::exists(QFile::decodeName(blob)));
        }
        host.setTrayAvailable(false);
    }

    void openMainWindowRaisesTheMainWindowAndCreatesNone()
    {
        TrayHost host({});
        QWindow tool;
        tool.setFlags(Qt::Tool | Qt::FramelessWindowHint);
        tool.resize(100, 100);
        tool.show();

        // Only a tool window: nothing can become main, nothing is created.
        const auto before = QGuiApplication::topLevelWindows().size();
        host.openMainWindow();
        QCOMPARE(QGuiApplication::topLevelWindows().size(), before);

        QWindow main;
        main.resize(200, 200);
        QVERIFY(!main.isVisible());
        host.openMainWindow();
        QVERIFY(main.isVisible());
        QCOMPARE(QGuiApplication::topLevelWindows().size(), before + 1);
        QVERIFY(tool.isVisible());

        // A minimized main window comes back un-minimized.
        main.setWindowStates(Qt::WindowMinimized);
        host.openMainWindow();
        QVERIFY(!(main.windowStates() & Qt::WindowMinimized));
    }

    void closingTheMainWindow_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("schedule");
        QTest::addColumn<bool>("background");
        QTest::addColumn<bool>("quits");
        QTest::addColumn<bool>("says");
        QTest::newRow("without a tray the application quits")
            << false << false << false << true << false;
        QTest::newRow("with a tray it keeps running") << true << false << false << false << false;
        QTest::newRow("with a tray and a schedule, to the tray without a word")
            << true << true << false << false << false;
        QTest::newRow("without a tray, a schedule on keeps it running")
            << false << true << false << false << true;
        QTest::newRow("without a tray, started in the background")
            << false << false << true << false << true;
    }
    // Closed twice (shown again in between): the notice is said once per run.
    void closingTheMainWindow()
    {
        QFETCH(bool, tray);
        QFETCH(bool, schedule);
        QFETCH(bool, background);
        QFETCH(bool, quits);
        QFETCH(bool, says);
        TempHome home;
        host::QtSettings settings;
        RecordingNotifications notifications;
        FakeWallClock clock;
        FakeRunLocks locks;
        ScheduleStore scheduleStore(settings, notifications, clock, locks);
        ScheduleConfig config = scheduleStore.config();
        config.enabled = schedule;
        scheduleStore.applyConfig(config);

        TrayHost host({nullptr, &scheduleStore, nullptr, nullptr}, &notifications);
        host.setStartedInBackground(background);
        if (tray) {
            host.setTrayAvailable(true);
        }
        QCOMPARE(QGuiApplication::quitOnLastWindowClosed(), !tray);
        QSignalSpy quit(&host, &TrayHost::quitRequested);
        QWindow main;
        main.resize(200, 200);
        host.setMainWindow(&main);
        for (int round = 0; round < 2; ++round) {
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            main.close();
            QVERIFY(!main.isVisible());
            QCoreApplication::processEvents();
            QCOMPARE(quit.size(), quits ? 1 : 0);
            // Qt itself quits on the last window only where the rules say so.
            QCOMPARE(QGuiApplication::quitOnLastWindowClosed(), quits);
            if (quits)
                break;
        }
        QCOMPARE(notifications.bodies,
                 says ? QStringList{TrayHost::keepsRunningText(schedule)} : QStringList());
        host.setTrayAvailable(false);
        QGuiApplication::setQuitOnLastWindowClosed(true);
    }

    void trayVanishingBringsTheHiddenWindowBack()
    {
        TrayHost host({});
        host.setTrayAvailable(true);
        QSignalSpy changed(&host, &TrayHost::trayAvailableChanged);
        QWindow main;
        main.resize(200, 200);
        host.setMainWindow(&main);
        QVERIFY(!main.isVisible()); // closed to the tray

        host.setTrayAvailable(false);
        QCOMPARE(changed.size(), 1);
        QVERIFY(main.isVisible());
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());

        // The main window is gone altogether: no crash, and no window is made up.
        const auto before = QGuiApplication::topLevelWindows().size();
        {
            QWindow doomed;
            host.setMainWindow(&doomed);
        }
        host.setTrayAvailable(true);
        host.setTrayAvailable(false);
        QCOMPARE(QGuiApplication::topLevelWindows().size(), before);
    }

    // The window the tray host makes exists only while it is up: closed, it is destroyed (not
    // only hidden); opened, a new one is made and shown. When the tray goes while it is closed,
    // it is made and shown, else nothing would bring it back.
    void madeMainWindowLivesOnlyWhileShown()
    {
        TrayWithWindow tray;
        TrayHost& host = tray.host;
        QVERIFY(!host.mainWindow());
        // Each closing frees what only the window used (its code pages go with that).
        QSignalSpy trimmed(&host, &TrayHost::trimmedWhileHidden);

        for (int round = 0; round < 3; ++round) {
            host.openMainWindow();
            const QPointer<QQuickWindow> window = host.mainWindow();
            QVERIFY(window);
            QVERIFY(window->isVisible());
            // Opened again while up: the same window.
            host.openMainWindow();
            QCOMPARE(host.mainWindow(), window.data());

            window->close();
            QTRY_VERIFY(!window);
            QVERIFY(!host.mainWindow());
            QTRY_COMPARE(trimmed.size(), round + 1);
        }

        host.setTrayAvailable(false);
        QVERIFY(host.mainWindow());
        QVERIFY(host.mainWindow()->isVisible());
    }

    // Work done unseen (start-up, a scheduled run) is followed by a trim, as a closed window
    // is; never while the window is up.
    void trimsOnlyWhileNothingIsShown_data()
    {
        QTest::addColumn<bool>("windowUp");
        QTest::newRow("waiting in the tray") << false;
        QTest::newRow("window up") << true;
    }
    void trimsOnlyWhileNothingIsShown()
    {
        QFETCH(bool, windowUp);
        TrayWithWindow tray;
        TrayHost& host = tray.host;
        QSignalSpy trimmed(&host, &TrayHost::trimmedWhileHidden);
        if (windowUp)
            host.openMainWindow();
        host.trimWhileHidden();
        QCOMPARE(trimmed.size(), windowUp ? 0 : 1);
    }

    // Started at login, the process frees what start-up used once it has settled.
    void startedInTheBackgroundTrimsOnceSettled()
    {
        TrayHost host({});
        QSignalSpy trimmed(&host, &TrayHost::trimmedWhileHidden);
        host.setStartedInBackground(true);
        QCOMPARE(trimmed.size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(trimmed.size(), 1, 8000);
    }
};

DUSTORIA_TEST(TestTrayHost)
#include "tst_trayhost.moc"
