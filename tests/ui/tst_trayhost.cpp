#include "Notifications.h"
#include "QtSettings.h"
#include "ScheduleFakes.h"
#include "ScheduleStore.h"
#include "Symbols.h"
#include "TempHome.h"
#include "TrayHost.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QWindow>
#include <QtTest>

namespace {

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
    void symbolIsDrawnFromTheIconFont()
    {
        QFont font(QStringLiteral("Material Icons"));
        font.setPixelSize(24);
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Material Icons"));
        // The ligature turns the name into one glyph about an em wide, not six letters.
        QVERIFY(QFontMetrics(font).horizontalAdvance(QStringLiteral("layers")) <= 26);

        for (int size : {16, 22, 32}) {
            const QImage image =
                TrayHost::renderSymbol(Symbols::glyph(QStringLiteral("square.stack.3d.up")), size);
            QCOMPARE(image.size(), QSize(size, size));
            // Rounded tile: the corner stays transparent, the tile edge is opaque.
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            QCOMPARE(qAlpha(image.pixel(size / 2, 0)), 255);
            // The white glyph covers a good part of the middle and stays inside the tile.
            int white = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const QRgb p = image.pixel(x, y);
                    if (qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240)
                        ++white;
                }
            }
            QVERIFY2(white > size * size / 10, qPrintable(QString::number(white)));
            QVERIFY2(white < size * size / 2, qPrintable(QString::number(white)));
        }
        QVERIFY(!TrayHost::symbolIcon(Symbols::glyph(QStringLiteral("square.stack.3d.up")))
                     .availableSizes()
                     .isEmpty());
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
                 says ? QStringList{TrayHost::keepsRunningText()} : QStringList());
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
};

QTEST_MAIN(TestTrayHost)
#include "tst_trayhost.moc"
