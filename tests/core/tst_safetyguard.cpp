/*
 * Runs SafetyGuard's verdicts on paths through QtTest tables and single scenarios, covering both
 * the one-off check and the judge made for a folder. A table function ending in _data fills the
 * rows, and the slot of the same name runs once for each row, with a new temporary home each time.
 * The verdict depends on the HOME variable and, in some tests, on links, mounts and a user-dirs
 * file, so these are set up before the guard is asked. Most checks go through one helper, which
 * compares two ways of asking and hands back the verdict for the row to compare.
 */
#include "LinuxFileSystem.h"
#include "MountView.h"
#include "SafetyGuard.h"
#include "TempHome.h"
#include "TestSuite.h"

#include <QtTest>

// Paths in the table are written with "~" for the temporary home, so every row is judged
// against a real, current home directory.
class TestSafetyGuard : public QObject {
    Q_OBJECT

    const host::LinuxFileSystem fs;

    // isSafe, checked against the judge of the path's folder (what a scan asks), which must
    // come to the same answer.
    bool judged(const QByteArray& path) const
    {
        // The direct verdict is the one returned. The folder judge is a second opinion, so a
        // caller's comparison stays about isSafe while a disagreement is reported separately.
        const bool safe = SafetyGuard::isSafe(fs, path);
        // A slash at index 0 and no slash at all (-1) both give "/" as the folder: "/usr" is a
        // child of the root, and a relative or empty path still needs some folder to build a judge
        // for. With a trailing slash, "/h/ada/" gives "/h/ada", so the judge is then built for the
        // very folder being judged.
        const qsizetype slash = path.lastIndexOf('/');
        const QByteArray folder = slash <= 0 ? QByteArray("/") : path.left(slash);
        // qFail marks the test as failed but does not leave the function, so the verdict is still
        // returned. The message carries the path, because the reported position is this line for
        // every caller.
        if (SafetyGuard::ChildJudge(fs, folder).isSafe(path) != safe)
            QTest::qFail(("the folder's judge differs on " + path).constData(), __FILE__, __LINE__);
        return safe;
    }

private slots:
    // A "~" is replaced only at the start of a path, and the rest is passed on as written, so
    // trailing slashes and ".." reach the guard unchanged.
    void judgesPaths_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("safe");

        QTest::newRow("root") << QByteArray("/") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("relative") << QByteArray("Library/Caches/x") << false;
        QTest::newRow("home") << QByteArray("~") << false;
        QTest::newRow("home with trailing slash") << QByteArray("~/") << false;
        // Dot-dot has to be worked out before the comparison with the home: "~/Library/.." is the
        // home itself, although its text looks like something inside it.
        QTest::newRow("home through dot-dot") << QByteArray("~/Library/..") << false;
        QTest::newRow("inside caches") << QByteArray("~/Library/Caches/com.example") << true;
        QTest::newRow("inside xdg cache") << QByteArray("~/.cache/thumbnails") << true;

        QTest::newRow("system library") << QByteArray("/Library/Caches/x") << false;
        QTest::newRow("system prefix itself") << QByteArray("/usr") << false;
        // System prefixes match whole path components. "/LibraryExtra" begins with the letters of
        // "/Library" but is another folder, so a plain startsWith would wrongly refuse it.
        QTest::newRow("sibling of a prefix") << QByteArray("/LibraryExtra/x") << true;
        QTest::newRow("external volume") << QByteArray("/Volumes/Disk/cache") << false;
        QTest::newRow("private var") << QByteArray("/private/var/folders/x") << false;
        // By its text this path is under /tmp, but it comes to "/usr/lib", so the prefix check
        // must see the cleaned path.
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
        // Work folders match by whole name too: "Projects2" is not "Projects". The row before
        // shows that a trailing slash does not get round the match.
        QTest::newRow("work dir name plus digit") << QByteArray("~/Documents/Projects2") << true;
        // A folder in Documents that is not a work folder passes, while Documents itself is
        // refused in a later row because removing it would take the work folders along.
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
        // Key names such as id_rsa are looked for anywhere within a name, so prefixes and suffixes
        // added to a backup copy do not hide it. The next row fixes that this search is
        // case-sensitive.
        QTest::newRow("key name inside") << QByteArray("~/.cache/backup_id_rsa_old") << false;
        QTest::newRow("key name upper case") << QByteArray("~/.cache/BACKUP_ID_RSA_OLD") << true;
        QTest::newRow("ed25519") << QByteArray("~/.cache/id_ed25519.pub") << false;
        QTest::newRow("keychain") << QByteArray("~/Library/Caches/login.keychain-db") << false;
        QTest::newRow("node_modules") << QByteArray("~/.cache/x/node_modules") << false;
        // node_modules is also matched inside a longer name, unlike the secret folder names, where
        // ".sshfs-cache" passes although it begins with ".ssh".
        QTest::newRow("node_modules in longer name")
            << QByteArray("~/.cache/node_modules-cache") << false;
        // The byte 0xE9 alone is not valid UTF-8. Paths are handled as bytes, so such a name must
        // be judged like any other and not be refused or altered by decoding.
        QTest::newRow("undecodable name") << QByteArray("~/.cache/caf\xe9") << true;

        // From here on the rows cover folders that hold something protected. Removing a parent
        // removes its contents, so "~/.local/share" is refused because of the keyrings folder
        // below it, though its own name is harmless.
        QTest::newRow("above the home") << QByteArray("~/..") << false;
        QTest::newRow("documents holds work folders") << QByteArray("~/Documents") << false;
        QTest::newRow("desktop holds work folders") << QByteArray("~/Desktop/") << false;
        QTest::newRow("ssh folder itself") << QByteArray("~/.ssh") << false;
        QTest::newRow("gnupg folder itself") << QByteArray("~/.gnupg") << false;
        QTest::newRow("aws folder itself") << QByteArray("~/.aws") << false;
        QTest::newRow("password store itself") << QByteArray("~/.password-store") << false;
        QTest::newRow("keyrings itself") << QByteArray("~/.local/share/keyrings") << false;
        QTest::newRow("folder holding the keyrings") << QByteArray("~/.local/share") << false;
        QTest::newRow("secret folder anywhere") << QByteArray("~/.cache/backup/.ssh") << false;
        QTest::newRow("secret name inside a longer name")
            << QByteArray("~/.cache/.sshfs-cache") << true;
    }
    void judgesPaths()
    {
        QFETCH(QByteArray, path);
        QFETCH(bool, safe);
        // The temporary home must exist before the path is expanded, since its root is what
        // replaces the "~". For "~/.cache/x" the mid(1) keeps "/.cache/x", and a bare "~" becomes
        // the root with nothing added.
        TempHome home;
        if (path.startsWith('~'))
            path = home.root + path.mid(1);
        QCOMPARE(judged(path), safe);
    }

    void rootFolderIsAllowedWhenItIsTheHome()
    {
        TempHome home;
        // HOME is set after the TempHome is made, so /root is the home the guard finds. The same
        // kind of path is refused in the table above, where the home is elsewhere.
        qputenv("HOME", "/root");
        QVERIFY(SafetyGuard::isSafe(fs, "/root/.cache/pip"));
        // Lifting the system rule for /root leaves the other rules in force: the home itself and
        // its work folders stay refused.
        QVERIFY(!SafetyGuard::isSafe(fs, "/root"));
        QVERIFY(!SafetyGuard::isSafe(fs, "/root/Documents/Work/x"));
    }

    void homeIsAskedOnEveryCall()
    {
        TempHome first;
        // The same path is asked about twice with nothing changed but HOME. It is first a cache
        // inside the home and then the home itself, so a guard that remembered the first home
        // would still say yes the second time.
        const QByteArray cache = first.path(".cache/x");
        QVERIFY(SafetyGuard::isSafe(fs, cache));
        qputenv("HOME", first.path(".cache/x"));
        QVERIFY(!SafetyGuard::isSafe(fs, cache));
    }

    void workPathsFollowTheHome()
    {
        TempHome home;
        const QList<QByteArray> paths = SafetyGuard::workPaths(fs);
        // Eight work folder names under two parents make 16 paths. The loop relies on their order:
        // indexes 0 to 7 lie in Documents and 8 to 15 in Desktop.
        QCOMPARE(paths.size(), 16);
        for (int i = 0; i < paths.size(); ++i) {
            const QByteArray folder = i < 8 ? "/Documents/" : "/Desktop/";
            QVERIFY2(paths[i].startsWith(home.root + folder), paths[i].constData());
            // What is left after the parent must be one plain name, so each work folder is a
            // direct child of Documents or Desktop.
            QVERIFY(!paths[i].mid(home.root.size() + folder.size()).contains('/'));
            QVERIFY(!SafetyGuard::isSafe(fs, paths[i] + "/anything"));
        }
        // A set drops repeats, so a size of 16 shows that no path is listed twice, which the count
        // alone would not reveal.
        QCOMPARE(QSet<QByteArray>(paths.begin(), paths.end()).size(), 16);
    }
    // A home below a system location (image-based desktops put it at /var/home/USER) is the
    // user's own: the system prefixes do not reach strictly into it, and only into a home at
    // least two levels deep that is not itself a system location. Every other rule still holds.
    void homeBelowASystemLocation_data()
    {
        // Here the home is a column of its own and the paths are absolute, so "~" is not used. The
        // test creates none of these folders.
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("safe");
        QTest::newRow("/var/home: cache")
            << QByteArray("/var/home/ada") << QByteArray("/var/home/ada/.cache/x") << true;
        QTest::newRow("/var/home: the home")
            << QByteArray("/var/home/ada") << QByteArray("/var/home/ada") << false;
        QTest::newRow("/var/home: above the home")
            << QByteArray("/var/home/ada") << QByteArray("/var/home") << false;
        QTest::newRow("/var/home: another home")
            << QByteArray("/var/home/ada") << QByteArray("/var/home/bob/.cache/x") << false;
        QTest::newRow("/var/home: the system's own /var")
            << QByteArray("/var/home/ada") << QByteArray("/var/cache/apt/archives") << false;
        QTest::newRow("/var/home: work folder")
            << QByteArray("/var/home/ada") << QByteArray("/var/home/ada/Documents/Code/x") << false;
        QTest::newRow("/var/home: secrets")
            << QByteArray("/var/home/ada") << QByteArray("/var/home/ada/.ssh") << false;
        QTest::newRow("/var/home: dependency folder")
            << QByteArray("/var/home/ada") << QByteArray("/var/home/ada/.cache/node_modules")
            << false;
        // This is the shallowest home that gets the exemption: "/var/ada" has exactly two levels.
        // A home of "/var", one level deep, does not get it in a later row.
        QTest::newRow("two levels: /var/ada")
            << QByteArray("/var/ada") << QByteArray("/var/ada/.cache/x") << true;
        QTest::newRow("/opt") << QByteArray("/opt/users/ada")
                              << QByteArray("/opt/users/ada/.cache/x") << true;
        QTest::newRow("/srv") << QByteArray("/srv/ada") << QByteArray("/srv/ada/.cache/x") << true;
        QTest::newRow("/mnt") << QByteArray("/mnt/data/ada") << QByteArray("/mnt/data/ada/.cache/x")
                              << true;
        QTest::newRow("/media") << QByteArray("/media/ada") << QByteArray("/media/ada/.cache/x")
                                << true;
        QTest::newRow("/mnt: beside the home")
            << QByteArray("/mnt/data/ada") << QByteArray("/mnt/data/shared/x") << false;
        QTest::newRow("home is a prefix itself")
            << QByteArray("/var") << QByteArray("/var/.cache/x") << false;
        // Every absolute path lies below "/", so an exemption for such a home would switch off the
        // system prefixes altogether.
        QTest::newRow("home is the root folder")
            << QByteArray("/") << QByteArray("/var/cache/x") << false;
        QTest::newRow("ordinary home, system path")
            << QByteArray("/home/ada") << QByteArray("/var/home/ada/.cache/x") << false;
    }
    void homeBelowASystemLocation()
    {
        QFETCH(QByteArray, home);
        QFETCH(QByteArray, path);
        QFETCH(bool, safe);
        TempHome temp;
        // This replaces the temporary home as HOME, and must come after the TempHome is made and
        // before the guard is asked.
        qputenv("HOME", home);
        QCOMPARE(judged(path), safe);
    }

    // The guard judges where an item really lies: the links of its folders are resolved (the
    // item itself is judged as the link it may be).
    void judgesTheRealLocation()
    {
        TempHome home;
        home.file("Documents/Projects/app/main.c", 4);
        home.file("elsewhere/cache/x", 4);
        home.file("keys/authorized_keys", 4);
        home.folder(".local/share");
        // The target is relative, so it is resolved from the folder that holds the link: Downloads
        // leads to Documents/Projects in the same home.
        QCOMPARE(::symlink("Documents/Projects", home.path("Downloads").constData()), 0);
        QCOMPARE(
            ::symlink(home.path("elsewhere/cache").constData(), home.path(".cache").constData()),
            0);
        // symlink does not check its target, so this link can be made before the .ssh folder is
        // filled by the next line.
        QCOMPARE(::symlink(home.path(".ssh").constData(), home.path("ssh-link").constData()), 0);
        home.file(".ssh/config", 4);
        QCOMPARE(
            ::symlink(home.path(".ssh").constData(), home.path(".local/share/Trash").constData()),
            0);

        // Each path looks harmless or ordinary by name, and the verdict comes from where its
        // folder leads: Downloads/app is really Documents/Projects/app, a work folder's content,
        // while .cache/x is really elsewhere/cache/x, which nothing protects.
        QVERIFY(!judged(home.path("Downloads/app")));
        QVERIFY(judged(home.path(".cache/x")));
        QVERIFY(!judged(home.path("ssh-link/config")));
        QVERIFY(!judged(home.path(".local/share/Trash/config")));
        // The link itself is an entry of its own folder: moving it moves only the link.
        QVERIFY(judged(home.path("ssh-link")));
    }

    // A home reached through a link (/home -> /var/home on image-based desktops): the real
    // location lies below /var, and is judged against the real home. In a private mount view
    // with a tmpfs on /mnt.
    void homeReachedThroughALink()
    {
        // The private view has to be in place before the mount below, which covers whatever lies
        // in /mnt.
        PRIVATE_MOUNT_VIEW();
        TempHome temp;
        QVERIFY(MountView::mountTmpfs("/mnt"));
        TempHome::mkdirs("/mnt/home/ada/.cache/x");
        TempHome::mkdirs("/mnt/home/bob/.cache/x");
        // After this, home/ada in the temporary folder and /mnt/home/ada are the same folder under
        // two names, one of them below a system prefix.
        QCOMPARE(::symlink("/mnt/home", temp.path("home").constData()), 0);
        qputenv("HOME", temp.path("home/ada"));
        QVERIFY(judged(temp.path("home/ada/.cache/x")));
        // Once resolved, this path is /mnt/home/bob/.cache/x. It is outside the real home, so the
        // system prefix /mnt applies, even though the path as written is not below /mnt.
        QVERIFY(!judged(temp.path("home/bob/.cache/x")));
        QVERIFY(!judged(temp.path("home/ada")));
        // The second half names the home by its real path, and the answers must match those given
        // through the link.
        qputenv("HOME", "/mnt/home/ada");
        QVERIFY(judged("/mnt/home/ada/.cache/x"));
        QVERIFY(!judged("/mnt/home/bob/.cache/x"));
    }

    // A folder whose every child would be offered: not the home or above it, not a personal
    // or work folder or one that holds such a folder. Personal folders come from the
    // desktop's user-dirs file where it sets them.
    void judgesRootFolders_data()
    {
        // The downloadsRole column says whether the folder is asked about as the downloads folder
        // or with no role given.
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<bool>("downloadsRole");
        QTest::addColumn<bool>("safe");
        QTest::newRow("a cache") << QByteArray("~/.cache") << false << true;
        QTest::newRow("root folder") << QByteArray("/") << false << false;
        QTest::newRow("the home") << QByteArray("~") << false << false;
        QTest::newRow("above the home") << QByteArray("~/..") << false << false;
        QTest::newRow("documents") << QByteArray("~/Documents") << false << false;
        // The user-dirs file written by the test puts the pictures in "~/media/pictures", so
        // "~/media" is refused as the parent of a personal folder.
        QTest::newRow("holds the pictures") << QByteArray("~/media") << false << false;
        QTest::newRow("a work folder") << QByteArray("~/Desktop/Code") << false << false;
        // A root folder is resolved completely, its last component included, because its children
        // are what would be offered. This differs from isSafe, which judges a link as an entry of
        // its own folder.
        QTest::newRow("a link to the home") << QByteArray("~/home-link") << false << false;
        // The same folder gets opposite answers: the user-dirs file makes "~/dl" the downloads
        // folder, and only the matching role lifts the refusal of a personal folder.
        QTest::newRow("downloads for old downloads") << QByteArray("~/dl") << true << true;
        QTest::newRow("downloads for anything else") << QByteArray("~/dl") << false << false;
        QTest::newRow("inside a personal folder")
            << QByteArray("~/Documents/cache") << false << true;
    }
    void judgesRootFolders()
    {
        QFETCH(QByteArray, folder);
        QFETCH(bool, downloadsRole);
        QFETCH(bool, safe);
        TempHome home;
        // Creating the empty file first also provides the .config folder. Opening a QFile for
        // writing creates a missing file but not its parent folders.
        home.file(".config/user-dirs.dirs", 0);
        QFile dirs(QFile::decodeName(home.path(".config/user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("# written by xdg-user-dirs-update\n"
                   "XDG_PICTURES_DIR=\"$HOME/media/pictures\"\n"
                   "XDG_DOWNLOAD_DIR=\"$HOME/dl\"\n");
        // Closing flushes the buffered text, so the guard finds the complete file when it is asked
        // below.
        dirs.close();
        QCOMPARE(::symlink(home.root.constData(), home.path("home-link").constData()), 0);
        if (folder.startsWith('~'))
            folder = home.root + folder.mid(1);
        QCOMPARE(SafetyGuard::isSafeRoot(
                     fs, folder,
                     downloadsRole ? std::optional(host::PersonalFolder::downloads) : std::nullopt),
                 safe);
    }
};

DUSTORIA_GUILESS_TEST(TestSafetyGuard)
#include "tst_safetyguard.moc"
