/*
 * Checks which screen Navigation selects for a given name and when it raises the cleanup report.
 * Selection goes through the property system, as QML would do it, and is read back as a name and a
 * category number. The report is driven by ScanStore: a cleanup finishes, and Navigation reacts
 * according to the flag that cleanup was started with. Signal counts matter as much as values
 * here, because views act on each announcement.
 */
#include "LinuxHost.h"
#include "Navigation.h"
#include "ScanStore.h"
#include "TempHome.h"
#include "TestSuite.h"
#include "WaitFor.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Plain ints, because selectedCategory is compared as an int and a test column must match its type
// exactly.
constexpr int userCaches = int(CleanupCategory::userCaches);
constexpr int pip = int(CleanupCategory::pipCache);

} // namespace

// The host is shared by all the tests of the class, while each test, and each data row, makes its
// own store and navigation, so no selection carries over.
class TestNavigation : public QObject {
    Q_OBJECT

    LinuxHost machine;

private slots:
    // QML names the screens; a name that denotes none leaves the screen as it was, and only a
    // real change is announced (views slide a new screen in on every announcement).
    void selectionByName_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("announced");
        QTest::newRow("category title") << "overview"
                                        << "User Caches"
                                        << "User Caches" << userCaches << 1;
        // Screens that are not a category give -1 as the selected category.
        QTest::newRow("dev tools") << "overview"
                                   << "devTools"
                                   << "devTools" << -1 << 1;
        QTest::newRow("schedule") << "permissions"
                                  << "schedule"
                                  << "schedule" << -1 << 1;
        QTest::newRow("permissions") << "overview"
                                     << "permissions"
                                     << "permissions" << -1 << 1;
        QTest::newRow("kept") << "User Caches"
                              << "kept"
                              << "kept" << -1 << 1;
        QTest::newRow("history") << "kept"
                                 << "history"
                                 << "history" << -1 << 1;
        QTest::newRow("back to the overview") << "pip Cache"
                                              << "overview"
                                              << "overview" << -1 << 1;
        // Names are matched with their case: "user caches" is not "User Caches" and denotes no
        // screen.
        QTest::newRow("unknown keeps overview") << "overview"
                                                << "user caches"
                                                << "overview" << -1 << 0;
        // A rejected name must leave the category number alone too, not just the name.
        QTest::newRow("unknown keeps a category") << "pip Cache"
                                                  << "settings"
                                                  << "pip Cache" << pip << 0;
        QTest::newRow("another category") << "User Caches"
                                          << "pip Cache"
                                          << "pip Cache" << pip << 1;
        QTest::newRow("same category again") << "pip Cache"
                                             << "pip Cache"
                                             << "pip Cache" << pip << 0;
        QTest::newRow("same screen again") << "schedule"
                                           << "schedule"
                                           << "schedule" << -1 << 0;
    }
    void selectionByName()
    {
        QFETCH(QString, from);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QFETCH(int, category);
        QFETCH(int, announced);
        ScanStore store(machine.access);
        Navigation navigation(store);
        // The starting screen is set before the spy exists, so this change is not part of the
        // announced count.
        QVERIFY(navigation.setProperty("selection", from));
        QSignalSpy changed(&navigation, &Navigation::selectionChanged);
        // True means the property exists and took a string, even when the name is then ignored;
        // the comparisons below tell whether the screen changed.
        QVERIFY(navigation.setProperty("selection", name));
        QCOMPARE(navigation.property("selection").toString(), expected);
        QCOMPARE(navigation.property("selectedCategory").toInt(), category);
        QCOMPARE(changed.count(), announced);
    }

    // The report comes up for the cleanups that ask for it (the window's), not for the others
    // (a scheduled run's), and a later report raises it again once dismissed.
    void reportFollowsTheCleanupsThatAskForIt()
    {
        TempHome home;
        ScanStore store(machine.access);
        Navigation navigation(store);
        QSignalSpy shown(&navigation, &Navigation::showCompletionChanged);

        // Nothing is selected for cleaning, yet the run still leaves a result. That shows the
        // report stays down because of the false flag and not for want of something to report.
        waitFor(store.clean({}, {}, false));
        QVERIFY(store.lastResult().has_value());
        QVERIFY(!navigation.showCompletion());
        QCOMPARE(shown.count(), 0);

        waitFor(store.clean({}, {}, true));
        QVERIFY(navigation.showCompletion());
        QCOMPARE(shown.count(), 1);

        // Dismissing the report is a change as well, so the count goes from 1 to 2, and the next
        // cleanup that asks for a report makes it 3.
        navigation.setShowCompletion(false);
        QCOMPARE(shown.count(), 2);
        waitFor(store.clean({}, {}, true));
        QVERIFY(navigation.showCompletion());
        QCOMPARE(shown.count(), 3);

        // The screen is not the report's business.
        QCOMPARE(navigation.selection(), QStringLiteral("overview"));
    }
};

DUSTORIA_GUILESS_TEST(TestNavigation)
#include "tst_navigation.moc"
