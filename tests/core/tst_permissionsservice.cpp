/*
 * Tests the answers PermissionsService gives about file access and the shell commands it offers
 * the user. ProbeFileSystem stands between the service and the disk: its fields set what appears
 * to exist, who owns it and where it is mounted, so neither root rights nor a special host is
 * needed. The folders and links themselves are real and lie in a temporary home. Quoting is tested
 * first on its own, and the command test then uses shellQuoted to build the text it expects.
 */
#include "PermissionsService.h"
#include "ProbeFileSystem.h"
#include "TempHome.h"
#include "TestSuite.h"

#include <QProcess>
#include <QtTest>

#include <unistd.h>

// Lets the enum travel through a QVariant, which is how addColumn and QFETCH pass values.
Q_DECLARE_METATYPE(PermissionStatus)

class TestPermissionsService : public QObject {
    Q_OBJECT

private slots:
    void answersFromTheProbeFile_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<PermissionStatus>("expected");
        // Opening would succeed here, so an answer other than unknown would show that the file's
        // absence was not considered.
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
        // Has the probe note the paths it is asked about, which the loop below goes through.
        fs.recording = true;
        fs.probeExists = exists;
        fs.probeOpens = opens;
        QCOMPARE(PermissionsService::checkFullDiskAccess(fs), expected);
        // Only the system-wide database is ever looked at, never a file under the home folder.
        for (const QByteArray& path : fs.asked())
            QCOMPARE(path, QByteArray("/Library/Application Support/com.apple.TCC/TCC.db"));
        // Without this the loop above would also pass when no path had been asked about at all.
        QVERIFY(!fs.asked().isEmpty());
    }

    // Pasted into a shell, the quoted word is the path, byte for byte, whatever it holds.
    void shellQuotingKeepsEveryByte_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QByteArray>("quoted");
        QTest::newRow("plain") << QByteArray("/home/u/.npm") << QByteArray("'/home/u/.npm'");
        QTest::newRow("space") << QByteArray("/home/u/my cache")
                               << QByteArray("'/home/u/my cache'");
        // Nothing can be escaped inside single quotes. The quoted part therefore ends, an escaped
        // quote follows, and a new part begins: it's becomes 'it'\''s'.
        QTest::newRow("quote") << QByteArray("/home/u/it's") << QByteArray(R"('/home/u/it'\''s')");
        QTest::newRow("two quotes") << QByteArray("''") << QByteArray(R"(''\'''\''')");
        QTest::newRow("expansions stay literal")
            << QByteArray("/h/$(rm -rf ~)`x`$HOME\\*") << QByteArray("'/h/$(rm -rf ~)`x`$HOME\\*'");
        QTest::newRow("line break") << QByteArray("/h/a\nb") << QByteArray("'/h/a\nb'");
        // Quoting does not stop a leading dash from being read as an option; the command below
        // relies on "--" for that.
        QTest::newRow("leading dash") << QByteArray("-rf") << QByteArray("'-rf'");
    }
    void shellQuotingKeepsEveryByte()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QByteArray, quoted);
        QCOMPARE(PermissionsService::shellQuoted(raw), quoted);
        // The shell agrees: printf prints the very bytes back.
        QProcess sh;
        // The program and its arguments are passed directly, so the quoted word is interpreted by
        // this one shell and by nothing before it.
        sh.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QString::fromUtf8("printf %s " + quoted)});
        QVERIFY(sh.waitForFinished());
        QCOMPARE(sh.readAllStandardOutput(), raw);
    }

    // Only root-owned folders inside the home, on its file system and not mounted there, go
    // into the command; a link is never followed out of the home.
    void takeBackCommandNamesOnlySafeFolders_data()
    {
        QTest::addColumn<QList<QByteArray>>("folders");  // home-relative, "/..." as is
        QTest::addColumn<QList<QByteArray>>("expected"); // home-relative, in command order
        const QByteArray npm = ".npm/_cacache";
        const QList<QByteArray> none;
        QTest::newRow("left by sudo") << QList<QByteArray>{npm} << QList<QByteArray>{npm};
        QTest::newRow("two, order kept")
            << QList<QByteArray>{".cache/it's", npm} << QList<QByteArray>{".cache/it's", npm};
        QTest::newRow("the user's own") << QList<QByteArray>{".cache/mine"} << none;
        // This folder is owned by root and inside the home, so the mount alone is what rules it
        // out. A recursive chown would otherwise change another volume.
        QTest::newRow("a mount point") << QList<QByteArray>{".cache/mounted"} << none;
        // An unsuitable folder is dropped by itself, and the rest of the list still goes through.
        QTest::newRow("another file system")
            << QList<QByteArray>{".cache/elsewhere", npm} << QList<QByteArray>{npm};
        // Both the link and its target count as owned by root, so the refusal has to come from its
        // being a link.
        QTest::newRow("a link to a root folder") << QList<QByteArray>{".cache/link"} << none;
        QTest::newRow("the home itself") << QList<QByteArray>{""} << none;
        QTest::newRow("outside the home") << QList<QByteArray>{"/"} << none;
        // The text begins with the home's path but leads to its parent, so comparing prefixes is
        // not enough.
        QTest::newRow("through dot-dot") << QList<QByteArray>{".cache/../.."} << none;
        // The command is returned as a QString, which cannot carry a lone 0xE9 byte unchanged.
        // Pasted, it would name a different folder.
        QTest::newRow("name not in UTF-8")
            << QList<QByteArray>{".cache/caf\xe9", npm} << QList<QByteArray>{npm};
        QTest::newRow("none") << none << none;
    }
    void takeBackCommandNamesOnlySafeFolders()
    {
        QFETCH(QList<QByteArray>, folders);
        QFETCH(QList<QByteArray>, expected);
        TempHome home;
        ProbeFileSystem fs;
        fs.owners = true;
        // The folders are really created but belong to whoever runs the test; root's ownership
        // exists in the probe alone.
        for (const char* rel : {".npm/_cacache", ".cache/it's", ".cache/mounted",
                                ".cache/elsewhere", ".cache/caf\xe9"})
            fs.rootOwned.insert(home.folder(rel));
        home.folder(".cache/mine");
        // The home and the root are marked as owned by root too, so that their rows fail because
        // of where they are and not because of their owner.
        fs.rootOwned.insert(home.root);
        fs.rootOwned.insert("/");
        fs.mounted.insert(home.path(".cache/mounted"));
        fs.otherDevice.insert(home.path(".cache/elsewhere"));
        QVERIFY(::symlink(home.path(".npm/_cacache").constData(),
                          home.path(".cache/link").constData()) == 0);
        fs.rootOwned.insert(home.path(".cache/link"));
        // An empty name stands for the home itself, and a name with a leading slash is taken
        // unchanged.
        const auto absolute = [&](const QByteArray& rel) {
            return rel.startsWith('/') ? rel : rel.isEmpty() ? home.root : home.path(rel);
        };
        QList<QByteArray> paths;
        for (const QByteArray& rel : folders)
            paths.append(absolute(rel));
        QList<QByteArray> wanted;
        for (const QByteArray& rel : expected)
            wanted.append(absolute(rel));
        QCOMPARE(PermissionsService::takeBackCandidates(fs, paths), wanted);

        // The unfiltered paths are passed, so the command has to make the same selection as
        // takeBackCandidates by itself.
        const QString command = PermissionsService::takeBackCommand(fs, paths);
        // With no folder left there must be no command, not a chown without operands.
        if (wanted.isEmpty()) {
            QVERIFY(command.isEmpty());
            return;
        }
        // The user's shell expands $USER before sudo starts, so it names the user and not root.
        // The colon with nothing after it also sets the user's login group, and "--" ends the
        // options.
        QByteArray words = "sudo chown -R \"$USER\": --";
        for (const QByteArray& path : wanted)
            words += ' ' + PermissionsService::shellQuoted(path);
        QCOMPARE(command, QString::fromUtf8(words));
    }

    // Inside Flatpak without the home, nothing can be scanned; given the home, or outside a
    // sandbox, nothing is said.
    void sandboxWithoutHome_data()
    {
        QTest::addColumn<bool>("sandbox");
        QTest::addColumn<bool>("homeHidden");
        QTest::addColumn<bool>("expected");
        QTest::newRow("sandbox without the home") << true << true << true;
        QTest::newRow("sandbox given the home") << true << false << false;
        // A home that cannot be seen counts only inside a sandbox; elsewhere this message would
        // blame the wrong thing.
        QTest::newRow("no sandbox") << false << true << false;
    }
    void sandboxWithoutHome()
    {
        QFETCH(bool, sandbox);
        QFETCH(bool, homeHidden);
        QFETCH(bool, expected);
        TempHome home;
        ProbeFileSystem fs;
        fs.owners = true;
        fs.sandbox = sandbox;
        fs.homeHidden = homeHidden;
        QCOMPARE(PermissionsService::sandboxedWithoutHome(fs), expected);
        // The command takes no file system, so it is the same text in all three rows.
        QCOMPARE(PermissionsService::sandboxGrantCommand(),
                 QStringLiteral("flatpak override --user --filesystem=home "
                                "io.github.dustoria.Dustoria"));
    }

    void linuxHostAnswersUnknown()
    {
        // Where such a folder exists, the database might be there too and the answer could be
        // something other than unknown.
        if (QFileInfo::exists(QStringLiteral("/Library")))
            QSKIP("this host has a /Library folder");
        // Uses the real file system instead of the probe, so the absence of the file is genuine.
        QCOMPARE(PermissionsService::checkFullDiskAccess(host::LinuxFileSystem()),
                 PermissionStatus::unknown);
    }
};

DUSTORIA_GUILESS_TEST(TestPermissionsService)
#include "tst_permissionsservice.moc"
