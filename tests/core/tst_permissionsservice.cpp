#include "LinuxFileSystem.h"
#include "PermissionsService.h"
#include "ProbeFileSystem.h"

#include <QtTest>

Q_DECLARE_METATYPE(PermissionStatus)

class TestPermissionsService : public QObject {
    Q_OBJECT

private slots:
    void answersFromTheProbeFile_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<PermissionStatus>("expected");
        QTest::newRow("absent, whatever the permission")
            << false << true << PermissionStatus::unknown;
        QTest::newRow("present, cannot be opened") << true << false << PermissionStatus::denied;
        QTest::newRow("present, opens and closes") << true << true << PermissionStatus::granted;
    }
    void answersFromTheProbeFile()
    {
        QFETCH(bool, exists);
        QFETCH(bool, opens);
        QFETCH(PermissionStatus, expected);
        ProbeFileSystem fs;
        fs.probeExists = exists;
        fs.probeOpens = opens;
        fs.recording = true;
        QCOMPARE(PermissionsService::checkFullDiskAccess(fs), expected);
        // Only the system-wide database is ever looked at, never a file under the home folder.
        for (const QByteArray& path : fs.asked())
            QCOMPARE(path, QByteArray("/Library/Application Support/com.apple.TCC/TCC.db"));
        QVERIFY(!fs.asked().isEmpty());
    }

    void linuxHostAnswersUnknown()
    {
        if (QFileInfo::exists(QStringLiteral("/Library")))
            QSKIP("this host has a /Library folder");
        QCOMPARE(PermissionsService::checkFullDiskAccess(host::LinuxFileSystem()),
                 PermissionStatus::unknown);
    }
};

QTEST_GUILESS_MAIN(TestPermissionsService)
#include "tst_permissionsservice.moc"
