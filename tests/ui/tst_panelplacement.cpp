/*
 * Checks where a tray panel is put on screen, given the icon's rectangle, the panel's size and the
 * part of the screen left free by the bar. One table pairs such inputs with the exact corner
 * expected; another gives the edge the tray is on and compares two placements of different
 * heights. Both pass plain rectangles to panelPosition and trayEdge, so no window or real screen
 * is involved. The expected numbers follow from centring on the icon, a gap of 4 pixels and a
 * clamp to the free area.
 */
#include "PanelPlacement.h"
#include "TestSuite.h"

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

        // Centred means 950 + 24/2 - 320/2 = 802. The icon ends at 4 + 24 = 28, and the gap of 4
        // gives 32, which is also the first free row.
        QTest::newRow("top bar, middle: below, centred on the icon")
            << QRect(950, 4, 24, 24) << panel << underTopBar << QPoint(802, 32);
        // Centring would give 1890 + 12 - 160 = 1742, but the last x that fits is 1920 - 320 =
        // 1600.
        QTest::newRow("top bar, right corner: kept on screen")
            << QRect(1890, 4, 24, 24) << panel << underTopBar << QPoint(1600, 32);
        QTest::newRow("top bar, left corner: kept on screen")
            << QRect(2, 4, 24, 24) << panel << underTopBar << QPoint(0, 32);
        // Above the icon, y is 1052 - 4 - 500 = 548, so the panel ends exactly where the free area
        // does. x is held at 1600, since centring gives 1652.
        QTest::newRow("bottom bar: above the icon")
            << QRect(1800, 1052, 24, 24) << panel << aboveBottomBar << QPoint(1600, 548);
        // Here nothing clamps y, so the gap shows by itself: 100 + 24 + 4 = 128.
        QTest::newRow("icon inside the usable area: a gap below it")
            << QRect(950, 100, 24, 24) << panel << underTopBar << QPoint(802, 128);
        // The clamp has to use the screen's own left edge: the limit is 1920 + 1280 - 320 = 2880,
        // not an offset counted from zero.
        QTest::newRow("second screen to the right")
            << QRect(1920 + 1270, 4, 24, 24) << panel << QRect(1920, 32, 1280, 992)
            << QPoint(1920 + 960, 32);
        // Fitting the bottom would put y at 1048 - 1500 = -452; the top edge wins, and y is 0.
        QTest::newRow("panel taller than the screen: top stays visible")
            << QRect(1800, 1052, 24, 24) << QSize(320, 1500) << aboveBottomBar << QPoint(1600, 0);
        // A null rectangle stands for an unknown position. The panel then keeps the gap from both
        // edges: x = 1920 - 320 - 4 = 1596 and y = 32 + 4 = 36.
        QTest::newRow("unknown icon position: top-right corner")
            << QRect() << panel << underTopBar << QPoint(1596, 36);

        QTest::newRow("bottom bar, right corner: above the icon, kept on screen")
            << QRect(1894, 1052, 24, 24) << panel << aboveBottomBar << QPoint(1600, 548);
        QTest::newRow("bottom bar, left corner: above the icon, kept on screen")
            << QRect(0, 1052, 24, 24) << panel << aboveBottomBar << QPoint(0, 548);
        // A desktop that reserves no strip for its bar (no window manager): the half of the
        // screen the icon is in decides.
        const QRect whole(0, 0, 1920, 1080);
        QTest::newRow("unreserved top bar: below the icon")
            << QRect(950, 2, 24, 24) << panel << whole << QPoint(802, 30);
        // With no strip to go by, the icon's place below the middle row, 540, puts the panel over
        // it: 1054 - 4 - 500 = 550.
        QTest::newRow("unreserved bottom bar: above the icon")
            << QRect(950, 1054, 24, 24) << panel << whole << QPoint(802, 550);
        QTest::newRow("top bar, panel taller than the screen: top stays visible")
            << QRect(950, 4, 24, 24) << QSize(320, 1500) << underTopBar << QPoint(802, 32);
        // Bars at the sides: beside the icon, level with it, kept on screen.
        const QRect rightOfLeftBar(48, 0, 1872, 1080);
        const QRect leftOfRightBar(0, 0, 1872, 1080);
        // The gap alone would give 12 + 24 + 4 = 40, which is still inside the bar, so x is raised
        // to 48. y is the icon's top, not its centre.
        QTest::newRow("left bar: to the right of the icon")
            << QRect(12, 300, 24, 24) << panel << rightOfLeftBar << QPoint(48, 300);
        // Level with the icon, the panel would run past the bottom, so y drops from 1050 to 1080 -
        // 500 = 580.
        QTest::newRow("left bar, bottom corner: raised onto the screen")
            << QRect(12, 1050, 24, 24) << panel << rightOfLeftBar << QPoint(48, 580);
        // 1884 - 4 - 320 = 1560 would reach 8 pixels into the bar; the free area allows 1872 - 320
        // = 1552.
        QTest::newRow("right bar: to the left of the icon")
            << QRect(1884, 40, 24, 24) << panel << leftOfRightBar << QPoint(1552, 40);
        QTest::newRow("right bar, panel taller than the screen: top stays visible")
            << QRect(1884, 40, 24, 24) << QSize(320, 1500) << leftOfRightBar << QPoint(1552, 0);
    }
    void placement()
    {
        QFETCH(QRect, anchor);
        QFETCH(QSize, panel);
        QFETCH(QRect, available);
        QFETCH(QPoint, position);
        const QPoint actual = panelPosition(anchor, panel, available);
        QCOMPARE(actual, position);
        // A panel taller than the free area cannot be contained in it, and keeping its top visible
        // can take it over the icon: 1500 pixels from y = 0 cover an icon at 1052. Those rows
        // check only the position. The null anchor passes the overlap check, as a null rectangle
        // intersects nothing.
        if (panel.height() <= available.height()) {
            QVERIFY(available.contains(QRect(actual, panel)));
            // Never over the icon itself.
            QVERIFY(!QRect(actual, panel).intersects(anchor));
        }
    }

    // The panel grows after a scan and is placed again: the edge facing the tray stays where
    // it was (the top under a top bar, the bottom over a bottom bar, the near side by a side
    // bar) and the panel grows away from the tray, never over it.
    void growingKeepsTheEdgeFacingTheTray_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<int>("edge");
        QTest::newRow("top bar") << QRect(1200, 4, 24, 24) << QRect(0, 32, 1920, 1048)
                                 << int(TrayEdge::top);
        QTest::newRow("bottom bar")
            << QRect(1200, 1052, 24, 24) << QRect(0, 0, 1920, 1048) << int(TrayEdge::bottom);
        // The icon's rows lie inside the free area, so only its place in the lower half of the 800
        // rows tells the edge.
        QTest::newRow("unreserved bottom bar")
            << QRect(640, 776, 24, 24) << QRect(0, 0, 1280, 800) << int(TrayEdge::bottom);
        QTest::newRow("left bar") << QRect(12, 300, 24, 24) << QRect(48, 0, 1872, 1080)
                                  << int(TrayEdge::left);
        QTest::newRow("right bar")
            << QRect(1884, 300, 24, 24) << QRect(0, 0, 1872, 1080) << int(TrayEdge::right);
    }
    void growingKeepsTheEdgeFacingTheTray()
    {
        QFETCH(QRect, anchor);
        QFETCH(QRect, available);
        QFETCH(int, edge);
        QCOMPARE(int(trayEdge(anchor, available)), edge);
        // Only the height differs between the two placements, so a moved edge can come from
        // nothing else. Over the bottom bar y goes from 1052 - 4 - 300 = 748 to 528, while the
        // last row stays 1047.
        const QRect before(panelPosition(anchor, QSize(320, 300), available), QSize(320, 300));
        const QRect after(panelPosition(anchor, QSize(320, 520), available), QSize(320, 520));
        switch (TrayEdge(edge)) {
        case TrayEdge::top:
            QCOMPARE(after.top(), before.top());
            QVERIFY(after.top() > anchor.bottom());
            break;
        case TrayEdge::bottom:
            QCOMPARE(after.bottom(), before.bottom());
            QVERIFY(after.bottom() < anchor.top());
            break;
        // Beside a side bar the top must hold too. That needs room below the icon: 300 + 520 = 820
        // fits in 1080, so no clamp moves it.
        case TrayEdge::left:
            QCOMPARE(after.left(), before.left());
            QCOMPARE(after.top(), before.top());
            break;
        case TrayEdge::right:
            QCOMPARE(after.right(), before.right());
            QCOMPARE(after.top(), before.top());
            break;
        }
        QVERIFY(available.contains(after));
        QVERIFY(!after.intersects(anchor));
    }
};

DUSTORIA_GUILESS_TEST(TestPanelPlacement)
#include "tst_panelplacement.moc"
