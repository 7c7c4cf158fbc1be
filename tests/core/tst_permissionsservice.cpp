#include "LinuxFileSystem.h"
#include "PermissionsService.h"

#include <QtTest>

Q_DECLARE_METATYPE(PermissionStatus)

namespace {

// The host's file services, except that the probe file exists, opens or not as the test says.
class ProbeFileSystem final : public host::FileSystem {
public:
    bool exists = false;
    bool opens = false;
    mutable QList<QByteArray> asked;

    QByteArray homeDirectory() const override { return real.homeDirectory(); }
    QByteArray userDirectory(host::UserDirectory which) const override
    {
        return real.userDirectory(which);
    }
    QByteArray personalFolder(host::PersonalFolder which) const override
    {
        return real.personalFolder(which);
    }
    QList<QByteArray> mountPoints() const override { return real.mountPoints(); }
    QByteArray realPath(const QByteArray& path) const override { return real.realPath(path); }
    std::optional<host::FileStatus> fileStatus(const QByteArray& path, bool follow) const override
    {
        return real.fileStatus(path, follow);
    }
    std::vector<host::TreeMeasure> measureTrees(const std::vector<QByteArray>& paths,
                                                const host::WalkRules& rules) const override
    {
        return real.measureTrees(paths, rules);
    }
    QByteArray standardize(const QByteArray& path) const override { return real.standardize(path); }
    host::FileKind kind(const QByteArray& path, bool) const override
    {
        asked.append(path);
        return exists ? host::FileKind::regular : host::FileKind::none;
    }
    bool list(const QByteArray& dir, std::vector<QByteArray>& children) const override
    {
        return real.list(dir, children);
    }
    std::int64_t treeSize(const QByteArray& path) const override { return real.treeSize(path); }
    std::optional<std::int64_t> modificationTimeMs(const QByteArray& path) const override
    {
        return real.modificationTimeMs(path);
    }
    bool canOpenForReading(const QByteArray& path) const override
    {
        asked.append(path);
        return opens;
    }

private:
    host::LinuxFileSystem real;
};

} // namespace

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
        fs.exists = exists;
        fs.opens = opens;
        QCOMPARE(PermissionsService::checkFullDiskAccess(fs), expected);
        // Only the system-wide database is ever looked at, never a file under the home folder.
        for (const QByteArray& path : fs.asked)
            QCOMPARE(path, QByteArray("/Library/Application Support/com.apple.TCC/TCC.db"));
        QVERIFY(!fs.asked.isEmpty());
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
