#include "PanelPlacement.h"

#include <QtTest>

class TestPanelPlacement : public QObject {
    Q_OBJECT

private slots:
    void placement_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QSize>("panel");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("position");

        // A 1920 × 1080 screen with a 32-pixel bar at the top or at the bottom.
        const QRect underTopBar(0, 32, 1920, 1048);
        const QRect aboveBottomBar(0, 0, 1920, 1048);
        const QSize panel(320, 500);

        QTest::newRow("top bar, middle: below, centred on the icon")
            << QRect(950, 4, 24, 24) << panel << underTopBar << QPoint(802, 32);
        QTest::newRow("top bar, right corner: kept on screen")
            << QRect(1890, 4, 24, 24) << panel << underTopBar << QPoint(1600, 32);
        QTest::newRow("top bar, left corner: kept on screen")
            << QRect(2, 4, 24, 24) << panel << underTopBar << QPoint(0, 32);
        QTest::newRow("bottom bar: above the icon")
            << QRect(1800, 1052, 24, 24) << panel << aboveBottomBar << QPoint(1600, 548);
        QTest::newRow("icon inside the usable area: a gap below it")
            << QRect(950, 100, 24, 24) << panel << underTopBar << QPoint(802, 128);
        QTest::newRow("second screen to the right")
            << QRect(1920 + 1270, 4, 24, 24) << panel << QRect(1920, 32, 1280, 992)
            << QPoint(1920 + 960, 32);
        QTest::newRow("panel taller than the screen: top stays visible")
            << QRect(1800, 1052, 24, 24) << QSize(320, 1500) << aboveBottomBar << QPoint(1600, 0);
        QTest::newRow("unknown icon position: top-right corner")
            << QRect() << panel << underTopBar << QPoint(1596, 36);
    }
    void placement()
    {
        QFETCH(QRect, anchor);
        QFETCH(QSize, panel);
        QFETCH(QRect, available);
        QFETCH(QPoint, position);
        const QPoint actual = panelPosition(anchor, panel, available);
        QCOMPARE(actual, position);
        if (panel.height() <= available.height()) {
            QVERIFY(available.contains(QRect(actual, panel)));
            // Never over the icon itself.
            QVERIFY(!QRect(actual, panel).intersects(anchor));
        }
    }
};

QTEST_GUILESS_MAIN(TestPanelPlacement)
#include "tst_panelplacement.moc"
