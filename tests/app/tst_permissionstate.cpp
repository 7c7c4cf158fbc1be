#include "PermissionState.h"
#include "ProbeFileSystem.h"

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
        const PermissionState state(fs);
        QCOMPARE(state.property("fullDiskAccess").toString(), name);
    }

    // Coming back after the permission changed shows the new answer; an unchanged answer is
    // still announced.
    void recheckFindsTheNewAnswer()
    {
        ProbeFileSystem fs;
        PermissionState state(fs);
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
};

QTEST_GUILESS_MAIN(TestPermissionState)
#include "tst_permissionstate.moc"
