#include "LinuxFileSystem.h"
#include "PermissionState.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The host's file services with a probe file that opens or not as the test says.
class ProbeFileSystem final : public host::FileSystem {
public:
    // Whether the probe file exists, and whether it opens.
    bool present = true;
    bool granted = true;
    QByteArray homeDirectory() const override { return real.homeDirectory(); }
    QByteArray userDirectory(host::UserDirectory w) const override { return real.userDirectory(w); }
    QByteArray personalFolder(host::PersonalFolder w) const override
    {
        return real.personalFolder(w);
    }
    QList<QByteArray> mountPoints() const override { return real.mountPoints(); }
    QByteArray realPath(const QByteArray& p) const override { return real.realPath(p); }
    std::optional<host::FileStatus> fileStatus(const QByteArray& p, bool follow) const override
    {
        return real.fileStatus(p, follow);
    }
    std::vector<host::TreeMeasure> measureTrees(const std::vector<QByteArray>& p,
                                                const host::WalkRules& rules) const override
    {
        return real.measureTrees(p, rules);
    }
    QByteArray standardize(const QByteArray& p) const override { return real.standardize(p); }
    host::FileKind kind(const QByteArray& p, bool follow) const override
    {
        if (p.startsWith("/Library/"))
            return present ? host::FileKind::regular : host::FileKind::none;
        return real.kind(p, follow);
    }
    bool list(const QByteArray& d, std::vector<QByteArray>& c) const override
    {
        return real.list(d, c);
    }
    std::int64_t treeSize(const QByteArray& p) const override { return real.treeSize(p); }
    std::optional<std::int64_t> modificationTimeMs(const QByteArray& p) const override
    {
        return real.modificationTimeMs(p);
    }
    bool canOpenForReading(const QByteArray& p) const override
    {
        return p.startsWith("/Library/") ? present && granted : real.canOpenForReading(p);
    }

private:
    host::LinuxFileSystem real;
};

} // namespace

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
        fs.present = present;
        fs.granted = granted;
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
        fs.granted = false;
        state.recheck();
        QCOMPARE(state.fullDiskAccess(), PermissionStatus::denied);
        state.recheck();
        QCOMPARE(changed.count(), 2);
        QCOMPARE(state.property("fullDiskAccess").toString(), QStringLiteral("denied"));
    }
};

QTEST_GUILESS_MAIN(TestPermissionState)
#include "tst_permissionstate.moc"
