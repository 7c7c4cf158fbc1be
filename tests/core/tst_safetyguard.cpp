#include "SafetyGuard.h"
#include "TempHome.h"

#include <QtTest>

// Paths in the table are written with "~" for the temporary home, so every row is judged
// against a real, current home directory.
class TestSafetyGuard : public QObject {
    Q_OBJECT

private slots:
    void judgesPaths_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("safe");

        QTest::newRow("root") << QByteArray("/") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("relative") << QByteArray("Library/Caches/x") << false;
        QTest::newRow("home") << QByteArray("~") << false;
        QTest::newRow("home with trailing slash") << QByteArray("~/") << false;
        QTest::newRow("home through dot-dot") << QByteArray("~/Library/..") << false;
        QTest::newRow("inside caches") << QByteArray("~/Library/Caches/com.example") << true;
        QTest::newRow("inside xdg cache") << QByteArray("~/.cache/thumbnails") << true;

        QTest::newRow("system library") << QByteArray("/Library/Caches/x") << false;
        QTest::newRow("system prefix itself") << QByteArray("/usr") << false;
        QTest::newRow("sibling of a prefix") << QByteArray("/LibraryExtra/x") << true;
        QTest::newRow("external volume") << QByteArray("/Volumes/Disk/cache") << false;
        QTest::newRow("private var") << QByteArray("/private/var/folders/x") << false;
        QTest::newRow("dot-dot climbs into a prefix") << QByteArray("/tmp/../usr/lib") << false;

        QTest::newRow("linux etc") << QByteArray("/etc/fonts") << false;
        QTest::newRow("linux var") << QByteArray("/var/cache/apt") << false;
        QTest::newRow("linux proc") << QByteArray("/proc/self") << false;
        QTest::newRow("linux lib64 itself") << QByteArray("/lib64") << false;
        QTest::newRow("linux root home") << QByteArray("/root/.cache/x") << false;
        QTest::newRow("linux sibling of var") << QByteArray("/variant/x") << true;
        QTest::newRow("linux media") << QByteArray("/media/usb/photos") << false;

        QTest::newRow("work dir") << QByteArray("~/Documents/Projects") << false;
        QTest::newRow("inside work dir") << QByteArray("~/Desktop/Code/app") << false;
        QTest::newRow("work dir with trailing slash") << QByteArray("~/Desktop/Code/") << false;
        QTest::newRow("work dir name plus digit") << QByteArray("~/Documents/Projects2") << true;
        QTest::newRow("documents itself") << QByteArray("~/Documents/other") << true;

        QTest::newRow("git folder") << QByteArray("~/.cache/x/.git") << false;
        QTest::newRow("inside git") << QByteArray("~/.cache/x/.git/objects") << false;
        QTest::newRow("github folder") << QByteArray("~/.cache/.github") << false;
        QTest::newRow("gitignore") << QByteArray("~/.cache/x/.gitignore") << false;
        QTest::newRow("env local") << QByteArray("~/.cache/app/.env.local") << false;
        QTest::newRow("envrc") << QByteArray("~/.cache/app/.envrc") << false;
        QTest::newRow("ssh") << QByteArray("~/.ssh/known_hosts") << false;
        QTest::newRow("aws credentials") << QByteArray("~/.aws/credentials") << false;
        QTest::newRow("gnupg") << QByteArray("~/.gnupg/pubring.kbx") << false;
        QTest::newRow("gh hosts") << QByteArray("~/.config/gh/hosts.yml") << false;
        QTest::newRow("key name inside") << QByteArray("~/.cache/backup_id_rsa_old") << false;
        QTest::newRow("key name upper case") << QByteArray("~/.cache/BACKUP_ID_RSA_OLD") << true;
        QTest::newRow("ed25519") << QByteArray("~/.cache/id_ed25519.pub") << false;
        QTest::newRow("keychain") << QByteArray("~/Library/Caches/login.keychain-db") << false;
        QTest::newRow("node_modules") << QByteArray("~/.cache/x/node_modules") << false;
        QTest::newRow("node_modules in longer name")
            << QByteArray("~/.cache/node_modules-cache") << false;
        QTest::newRow("undecodable name") << QByteArray("~/.cache/caf\xe9") << true;
    }
    void judgesPaths()
    {
        QFETCH(QByteArray, path);
        QFETCH(bool, safe);
        TempHome home;
        if (path.startsWith('~'))
            path = home.root + path.mid(1);
        QCOMPARE(SafetyGuard::isSafe(path), safe);
    }

    void rootFolderIsAllowedWhenItIsTheHome()
    {
        TempHome home;
        qputenv("HOME", "/root");
        QVERIFY(SafetyGuard::isSafe("/root/.cache/pip"));
        QVERIFY(!SafetyGuard::isSafe("/root"));
        QVERIFY(!SafetyGuard::isSafe("/root/Documents/Work/x"));
    }

    void homeIsAskedOnEveryCall()
    {
        TempHome first;
        const QByteArray cache = first.path(".cache/x");
        QVERIFY(SafetyGuard::isSafe(cache));
        qputenv("HOME", first.path(".cache/x"));
        QVERIFY(!SafetyGuard::isSafe(cache));
    }

    void workPathsFollowTheHome()
    {
        TempHome home;
        const QList<QByteArray> paths = SafetyGuard::workPaths();
        QCOMPARE(paths.size(), 16);
        for (int i = 0; i < paths.size(); ++i) {
            const QByteArray folder = i < 8 ? "/Documents/" : "/Desktop/";
            QVERIFY2(paths[i].startsWith(home.root + folder), paths[i].constData());
            QVERIFY(!paths[i].mid(home.root.size() + folder.size()).contains('/'));
            QVERIFY(!SafetyGuard::isSafe(paths[i] + "/anything"));
        }
        QCOMPARE(QSet<QByteArray>(paths.begin(), paths.end()).size(), 16);
    }
};

QTEST_GUILESS_MAIN(TestSafetyGuard)
#include "tst_safetyguard.moc"
