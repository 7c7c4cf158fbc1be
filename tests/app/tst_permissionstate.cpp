#include "LinuxFileSystem.h"
#include "PermissionState.h"
#include "PermissionsService.h"
#include "ProbeFileSystem.h"
#include "ScanResults.h"
#include "TempHome.h"
#include "TestSuite.h"

#include <QSignalSpy>
#include <QtTest>

class TestPermissionState : public QObject {
    Q_OBJECT

private slots:
    // The answer is there from the start, named for QML as the views compare it.
    void answersFromTheStart_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<QString>("name");
        QTest::newRow("granted") << true << true << "granted";
        QTest::newRow("denied") << true << false << "denied";
        QTest::newRow("no probe file: unknown") << false << false << "unknown";
    }
    void answersFromTheStart()
    {
        QFETCH(bool, present);
        QFETCH(bool, granted);
        QFETCH(QString, name);
        ProbeFileSystem fs;
        fs.probeExists = present;
        fs.probeOpens = granted;
        const PermissionState state(fs, nullptr, CatalogueProfile::macOS);
        QCOMPARE(state.property("fullDiskAccess").toString(), name);
    }

    // Coming back after the permission changed shows the new answer; an unchanged answer is
    // still announced.
    void recheckFindsTheNewAnswer()
    {
        ProbeFileSystem fs;
        PermissionState state(fs, nullptr, CatalogueProfile::macOS);
        QCOMPARE(state.fullDiskAccess(), PermissionStatus::granted);
        QCOMPARE(state.property("fullDiskAccess").toString(), QStringLiteral("granted"));
        QSignalSpy changed(&state, &PermissionState::changed);
        fs.probeOpens = false;
        state.recheck();
        QCOMPARE(state.fullDiskAccess(), PermissionStatus::denied);
        state.recheck();
        QCOMPARE(changed.count(), 2);
        QCOMPARE(state.property("fullDiskAccess").toString(), QStringLiteral("denied"));
    }

    // On Linux the answer comes from the scans: nothing scanned is unknown, a shown category
    // with a folder it could not open is denied, a category no longer shown does not count.
    void linuxAnswerFollowsTheScans_data()
    {
        QTest::addColumn<bool>("scanned");
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<bool>("shown"); // the category with the record has an entry
        QTest::addColumn<QString>("name");
        QTest::newRow("before the first scan") << false << false << false << "unknown";
        QTest::newRow("scanned, all read") << true << false << true << "granted";
        QTest::newRow("scanned, a folder unread") << true << true << true << "denied";
        QTest::newRow("unread folder of a category not shown")
            << true << true << false << "granted";
    }
    void linuxAnswerFollowsTheScans()
    {
        QFETCH(bool, scanned);
        QFETCH(bool, recorded);
        QFETCH(bool, shown);
        QFETCH(QString, name);
        TempHome home;
        const QByteArray npm = home.folder(".npm/_cacache");
        ProbeFileSystem fs;
        ScanResults results;
        PermissionState state(fs, &results, CatalogueProfile::linuxDesktop);
        QCOMPARE(state.property("platform").toString(), QStringLiteral("linux"));
        QSignalSpy changed(&state, &PermissionState::changed);
        if (recorded)
            results.setUnreadable(CleanupCategory::userCaches, {npm});
        if (scanned) {
            ScanResults::ItemsMap map{{CleanupCategory::logs, {}}};
            if (shown)
                map[CleanupCategory::userCaches] = {};
            results.replace(map);
        }
        QCOMPARE(state.property("fullDiskAccess").toString(), name);
        const bool listed = recorded && shown;
        QCOMPARE(state.property("unreadableFolders").toStringList(),
                 listed ? QStringList{QFile::decodeName(npm)} : QStringList{});
        QCOMPARE(state.unreadablePath(0), listed ? npm : QByteArray());
        QCOMPARE(state.unreadablePath(1), QByteArray());
        QCOMPARE(changed.isEmpty(), !scanned && !recorded);
        // A change of selection alone is not announced.
        changed.clear();
        results.selectAllEverywhere(false);
        QVERIFY(changed.isEmpty());
    }

    // "Check again" tries the recorded folders, without a scan: those that open now, or are
    // gone, are forgotten; the others stay, in every category that holds them.
    void linuxRecheckTriesTheRecordedFolders_data()
    {
        QTest::addColumn<QList<QByteArray>>("stillClosed");
        QTest::addColumn<QString>("name");
        QTest::newRow("all given back") << QList<QByteArray>{} << "granted";
        QTest::newRow("one still closed") << QList<QByteArray>{".npm/_cacache"} << "denied";
        QTest::newRow("both still closed")
            << QList<QByteArray>{".npm/_cacache", ".cache/locked"} << "denied";
    }
    void linuxRecheckTriesTheRecordedFolders()
    {
        QFETCH(QList<QByteArray>, stillClosed);
        QFETCH(QString, name);
        TempHome home;
        const QByteArray npm = home.folder(".npm/_cacache");
        const QByteArray locked = home.folder(".cache/locked");
        const QByteArray gone = home.path(".cache/gone");
        ProbeFileSystem fs;
        fs.closed = {npm, locked, gone};
        ScanResults results;
        results.replace({{CleanupCategory::userCaches, {}}, {CleanupCategory::logs, {}}});
        PermissionState state(fs, &results, CatalogueProfile::linuxDesktop);
        results.setUnreadable(CleanupCategory::userCaches, {npm, locked, gone});
        results.setUnreadable(CleanupCategory::logs, {locked});
        QCOMPARE(state.property("fullDiskAccess").toString(), QStringLiteral("denied"));
        QCOMPARE(state.unreadablePaths(), (QList<QByteArray>{npm, locked, gone}));

        fs.closed.clear();
        QList<QByteArray> expected;
        for (const QByteArray& rel : stillClosed) {
            fs.closed.insert(home.path(rel));
            expected.append(home.path(rel));
        }
        QSignalSpy changed(&state, &PermissionState::changed);
        state.recheck();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(state.property("fullDiskAccess").toString(), name);
        QCOMPARE(state.unreadablePaths(), expected);
        QCOMPARE(results.unreadable(CleanupCategory::userCaches), expected);
        QCOMPARE(results.unreadable(CleanupCategory::logs), stillClosed.contains(".cache/locked")
                                                                ? QList<QByteArray>{locked}
                                                                : QList<QByteArray>{});
        // Asked again with nothing changed, the answer is still announced.
        state.recheck();
        QCOMPARE(changed.count(), 2);
    }

    // A Flatpak sandbox without the home is denied from the start, with the command that
    // grants it; the macOS probe is not consulted on Linux.
    void linuxSandboxWithoutHomeIsDenied()
    {
        TempHome home;
        ProbeFileSystem fs;
        fs.sandbox = true;
        fs.homeHidden = true;
        ScanResults results;
        PermissionState state(fs, &results, CatalogueProfile::linuxDesktop);
        QVERIFY(state.property("sandboxed").toBool());
        QCOMPARE(state.property("fullDiskAccess").toString(), QStringLiteral("denied"));
        QVERIFY(state.property("sandboxGrantCommand")
                    .toString()
                    .startsWith(QStringLiteral("flatpak override --user --filesystem=home ")));
        fs.homeHidden = false;
        state.recheck();
        QVERIFY(!state.property("sandboxed").toBool());
        QCOMPARE(state.property("fullDiskAccess").toString(), QStringLiteral("unknown"));
    }

    // The command to copy is the one the core makes for the recorded folders.
    void linuxOffersTheTakeBackCommand()
    {
        TempHome home;
        const QByteArray npm = home.folder(".npm/_cacache");
        ProbeFileSystem fs;
        ScanResults results;
        PermissionState state(fs, &results, CatalogueProfile::linuxDesktop);
        results.replace({{CleanupCategory::userCaches, {}}});
        results.setUnreadable(CleanupCategory::userCaches, {npm});
        QCOMPARE(state.takeBackCommand(), PermissionsService::takeBackCommand(fs, {npm}));
        QCOMPARE(state.property("takeBackCommand").toString().isEmpty(), ::geteuid() != 0);
    }
};

DUSTORIA_GUILESS_TEST(TestPermissionState)
#include "tst_permissionstate.moc"
